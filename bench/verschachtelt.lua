-- Nested counting loops at the top level (locals: Lua's fastest form).
local summe = 0
local n = 3500
for i = 1, n do
  for j = 1, n do
    summe = summe + (i * j) % 7 + (i + j) // 3
  end
end
print(summe)
