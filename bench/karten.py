m = {}
for i in range(0, 800000):
    m[f"k{i}"] = i
summe = 0
for runde in range(1, 4):
    for i in range(0, 800000):
        k = f"k{i}"
        summe += m[k]
        m[k] = m[k] + 1
print(summe, len(m))
