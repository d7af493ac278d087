-- Counts the words of a text of 700,000 words from 50,000 different ones.
local woerter = {}
local x = 7
for i = 1, 700000 do
  x = (x * 1103515245 + 12345) % 2147483648
  woerter[#woerter + 1] = "w" .. tostring(x % 50000)
end
local t = table.concat(woerter, " ")
local zaehler = {}
local n = 0
for w in string.gmatch(t, "[^ ]+") do
  local c = zaehler[w]
  if c == nil then n = n + 1; c = 0 end
  zaehler[w] = c + 1
end
print(n, zaehler["w7"] or 0)
