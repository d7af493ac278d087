local Punkt = {}
Punkt.__index = Punkt
function Punkt.neu(x, y)
  return setmetatable({x = x, y = y}, Punkt)
end
function Punkt:verschiebe(dx)
  self.x = self.x + dx
  return self
end
function Punkt:summe()
  return self.x + self.y
end
local gesamt = 0
for i = 1, 4500000 do
  local p = Punkt.neu(i, 1)
  p:verschiebe(2)
  gesamt = gesamt + p:summe()
end
print(gesamt)
