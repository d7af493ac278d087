l = []
for i in range(0, 3000000):
    l.append(i)
summe = 0
for runde in range(1, 4):
    for i in range(0, 3000000):
        summe += l[i]
        l[i] = l[i] + 1
print(summe, len(l))
