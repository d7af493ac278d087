-- Index reads and writes of a large list: the sieve of Eratosthenes over
-- a table of 2,000,001 booleans, three times.
local n = 2000000
local anzahl = 0
for runde = 1, 3 do
  local prim = {}
  for k = 0, n do prim[k] = true end
  prim[0] = false
  prim[1] = false
  local i = 2
  while i * i <= n do
    if prim[i] then
      local j = i * i
      while j <= n do
        prim[j] = false
        j = j + i
      end
    end
    i = i + 1
  end
  anzahl = 0
  for k = 0, n do
    if prim[k] then anzahl = anzahl + 1 end
  end
end
print(anzahl)
