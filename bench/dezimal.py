# Exact decimal arithmetic: sums, products and divisions of Decimal
# amounts over 2,400,000 items.
from decimal import Decimal

summe = Decimal("0.00")
steuer = Decimal("0.00")
anteile = Decimal("0.00")
preis = Decimal("1.25")
aufschlag = Decimal("0.05")
satz = Decimal("0.19")
for i in range(1, 2400001):
    betrag = preis * (i % 97) + aufschlag
    summe = summe + betrag
    steuer = steuer + betrag * satz
    anteile = anteile + betrag / 4
print(summe, steuer, anteile)
