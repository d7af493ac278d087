# Nested counting loops at the top level over top-level variables.
summe = 0
n = 3500
for i in range(1, n + 1):
    for j in range(1, n + 1):
        summe = summe + (i * j) % 7 + (i + j) // 3
print(summe)
