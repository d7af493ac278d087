# A counter closure made by a function, called through a parameter of
# another function inside a loop.
def mache(start):
    n = start
    def f(d):
        nonlocal n
        n = n + d
        return n % 1000
    return f

def summiere(f, runden):
    s = 0
    for x in range(1, runden + 1):
        s = s + f(x)
    return s

gesamt = 0
for k in range(1, 17):
    gesamt = gesamt + summiere(mache(k), 1000000)
print(gesamt)
