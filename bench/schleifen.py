summe = 0
for i in range(1, 14000001):
    if i % 3 == 0:
        summe += i * 2
    else:
        summe -= 1
j = 0
while j < 4500000:
    j += 1
print(summe, j)
