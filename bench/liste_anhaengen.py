# A million append calls building one list.
l = []
for i in range(1, 1000001):
    l.append(i)
print(len(l))
