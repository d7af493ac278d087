# sorted() of a million pseudo-random ints and of a hundred thousand texts.
zahlen = []
x = 12345
for i in range(1000000):
    x = (x * 1103515245 + 12345) % 2147483648
    zahlen.append(x)
texte = []
for i in range(100000):
    x = (x * 1103515245 + 12345) % 2147483648
    texte.append("t" + str(x))
a = sorted(zahlen)
b = sorted(texte)
print(a[0], a[999999], b[0], b[99999])
