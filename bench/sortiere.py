# Appends a million pseudo-random ints to a list and sorts it in place.
zahlen = []
x = 12345
for i in range(1000000):
    x = (x * 1103515245 + 12345) % 2147483648
    zahlen.append(x)
zahlen.sort()
print(zahlen[0], zahlen[499999], zahlen[999999])
