local m = {}
local n = 0
for i = 0, 799999 do
  m["k" .. i] = i
  n = n + 1
end
local summe = 0
for runde = 1, 3 do
  for i = 0, 799999 do
    local k = "k" .. i
    summe = summe + m[k]
    m[k] = m[k] + 1
  end
end
print(summe, n)
