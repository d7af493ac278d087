local l = {}
for i = 0, 2999999 do
  l[i + 1] = i
end
local summe = 0
for runde = 1, 3 do
  for i = 0, 2999999 do
    summe = summe + l[i + 1]
    l[i + 1] = l[i + 1] + 1
  end
end
print(summe, #l)
