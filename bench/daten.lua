-- The same work as daten.brm with Lua's own functions (money in doubles).
math.randomseed(1)
local summe = 0
for i = 1, 800000 do summe = summe + math.random(1, 100) end
local s = 0.0
for i = 1, 800000 do s = s + math.sin(i) * math.sqrt(i) end
local text = ""
for i = 1, 200000 do text = os.date("!%d.%m.%Y %H:%M", i * 3600) end
local zurueck = 0
for i = 1, 80000 do
  local d, m, y, h, mi = string.match("05.03.2024 14:07", "(%d+)%.(%d+)%.(%d+) (%d+):(%d+)")
  zurueck = os.time({year = tonumber(y), month = tonumber(m), day = tonumber(d), hour = tonumber(h), min = tonumber(mi)})
end
local betrag = 0
for i = 1, 200000 do betrag = betrag + i * 1.19 end
local aus = ""
for i = 1, 80000 do
  local int = tostring(i * 1000)
  aus = int:reverse():gsub("(%d%d%d)", "%1."):reverse():gsub("^%.", "") .. ",00 EUR"
end
print(summe, text, zurueck, betrag, aus)
