local t = ""
for i = 1, 200000 do
  t = t .. "x"
end
local teile = {}
for i = 1, 6000000 do
  teile[#teile + 1] = "n" .. i .. ";"
end
print(#t, #teile, teile[6000000])
