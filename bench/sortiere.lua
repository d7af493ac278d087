-- Appends a million pseudo-random integers to a table and sorts it in place.
local zahlen = {}
local x = 12345
for i = 1, 1000000 do
  x = (x * 1103515245 + 12345) % 2147483648
  zahlen[#zahlen + 1] = x
end
table.sort(zahlen)
print(zahlen[1], zahlen[500000], zahlen[1000000])
