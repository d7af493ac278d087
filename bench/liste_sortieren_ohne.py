# The data of liste_sortieren.py without the two sorts.
zahlen = []
x = 12345
for i in range(1000000):
    x = (x * 1103515245 + 12345) % 2147483648
    zahlen.append(x)
texte = []
for i in range(100000):
    x = (x * 1103515245 + 12345) % 2147483648
    texte.append("t" + str(x))
print(zahlen[0], zahlen[999999], texte[0], texte[99999])
