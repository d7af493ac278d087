# Index reads and writes of a large list: the sieve of Eratosthenes over
# a list of 2,000,001 booleans, three times.
n = 2000000
anzahl = 0
for runde in range(3):
    prim = [True] * (n + 1)
    prim[0] = False
    prim[1] = False
    i = 2
    while i * i <= n:
        if prim[i]:
            j = i * i
            while j <= n:
                prim[j] = False
                j += i
        i += 1
    anzahl = 0
    for k in range(n + 1):
        if prim[k]:
            anzahl += 1
print(anzahl)
