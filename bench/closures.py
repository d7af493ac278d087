def addierer(k):
    def f(x):
        return x + k
    return f
def zaehler():
    n = 0
    def f():
        nonlocal n
        n += 1
        return n
    return f
summe = 0
for i in range(1, 2250001):
    f = addierer(i)
    summe += f(1)
z = zaehler()
plus3 = addierer(3)
for i in range(1, 5600001):
    summe = plus3(summe) - z() + i
print(summe, z())
