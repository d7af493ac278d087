# Money arithmetic: a million line items priced, summed and compared, in one
# currency, with Decimal amounts and a currency check as money types do.
from decimal import Decimal


class Geld:
    __slots__ = ("betrag", "waehrung")

    def __init__(self, betrag, waehrung):
        self.betrag = betrag
        self.waehrung = waehrung

    def __add__(self, other):
        if self.waehrung != other.waehrung:
            raise ValueError("Währungen")
        return Geld(self.betrag + other.betrag, self.waehrung)

    def __mul__(self, k):
        return Geld(self.betrag * k, self.waehrung)

    def __gt__(self, other):
        if self.waehrung != other.waehrung:
            raise ValueError("Währungen")
        return self.betrag > other.betrag

    def __str__(self):
        return "%s %s" % (self.betrag.quantize(Decimal("0.01")), self.waehrung)


summe = Geld(Decimal(0), "EUR")
preis = Geld(Decimal("1.25"), "EUR")
aufschlag = Geld(Decimal("0.05"), "EUR")
grenze = Geld(Decimal(100), "EUR")
teure = 0
for i in range(1, 1000001):
    posten = preis * (i % 97) + aufschlag
    summe = summe + posten
    if posten > grenze:
        teure += 1
print(summe)
print(teure)
