class Punkt:
    def __init__(self, x, y):
        self.x = x
        self.y = y
    def verschiebe(self, dx):
        self.x = self.x + dx
        return self
    def summe(self):
        return self.x + self.y
gesamt = 0
for i in range(1, 4500001):
    p = Punkt(i, 1)
    p.verschiebe(2)
    gesamt += p.summe()
print(gesamt)
