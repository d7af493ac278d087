local t = ""
for i = 1, 30000 do
  t = t .. "x"
end
local teile = {}
for i = 1, 200000 do
  teile[#teile + 1] = "n" .. i .. ";"
end
print(#t, #teile, teile[200000])
