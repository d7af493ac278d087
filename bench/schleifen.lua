local summe = 0
for i = 1, 14000000 do
  if i % 3 == 0 then
    summe = summe + i * 2
  else
    summe = summe - 1
  end
end
local j = 0
while j < 4500000 do
  j = j + 1
end
print(summe, j)
