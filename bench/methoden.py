class Konto:
    def __init__(self):
        self.stand = 0
        self.buchungen = 0
    def buche(self, betrag):
        self.stand = self.stand + betrag
        self.buchungen = self.buchungen + 1
        return self.stand
    def stand_holen(self):
        return self.stand
k = Konto()
summe = 0
for i in range(1, 8000001):
    k.buche(i % 7)
    summe += k.stand_holen()
print(summe, k.buchungen)
