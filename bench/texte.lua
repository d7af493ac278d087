local t = ""
for i = 1, 100000 do
  t = t .. "x"
end
local teile = {}
for i = 1, 3000000 do
  teile[#teile + 1] = "n" .. i .. ";"
end
print(#t, #teile, teile[3000000])
