local Konto = {}
Konto.__index = Konto
function Konto.neu()
  return setmetatable({stand = 0, buchungen = 0}, Konto)
end
function Konto:buche(betrag)
  self.stand = self.stand + betrag
  self.buchungen = self.buchungen + 1
  return self.stand
end
function Konto:stand_holen()
  return self.stand
end
local k = Konto.neu()
local summe = 0
for i = 1, 8000000 do
  k:buche(i % 7)
  summe = summe + k:stand_holen()
end
print(summe, k.buchungen)
