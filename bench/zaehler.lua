-- A counter closure made by a function, called through a parameter of
-- another function inside a loop.
local function mache(start)
  local n = start
  return function(d)
    n = n + d
    return n % 1000
  end
end
local function summiere(f, runden)
  local s = 0
  for x = 1, runden do
    s = s + f(x)
  end
  return s
end
local gesamt = 0
for k = 1, 16 do
  gesamt = gesamt + summiere(mache(k), 1000000)
end
print(gesamt)
