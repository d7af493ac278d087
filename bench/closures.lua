local function addierer(k)
  return function(x) return x + k end
end
local function zaehler()
  local n = 0
  return function()
    n = n + 1
    return n
  end
end
local summe = 0
for i = 1, 2250000 do
  local f = addierer(i)
  summe = summe + f(1)
end
local z = zaehler()
local plus3 = addierer(3)
for i = 1, 5600000 do
  summe = plus3(summe) - z() + i
end
print(summe, z())
