-- Binary trees: many short-lived trees and one that lives throughout.
local function baue(tiefe)
  if tiefe == 0 then return {} end
  return {links = baue(tiefe - 1), rechts = baue(tiefe - 1)}
end
local function zaehle(k)
  if k.links == nil then return 1 end
  return 1 + zaehle(k.links) + zaehle(k.rechts)
end
local hoechste = 14
local bleibend = baue(hoechste)
local tiefe = 4
while tiefe <= hoechste do
  local runden = 2 ^ (hoechste - tiefe + 4) // 1
  local summe = 0
  for i = 1, runden do
    summe = summe + zaehle(baue(tiefe))
  end
  print(string.format("%d Bäume der Tiefe %d: %d", runden, tiefe, summe))
  tiefe = tiefe + 2
end
print(string.format("bleibend: %d", zaehle(bleibend)))
