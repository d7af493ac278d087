# Money amounts over 2,400,000 items: sums, products and divisions in one
# currency, as exact Decimal amounts.
from decimal import Decimal

summe = Decimal("0")
steuer = Decimal("0")
anteile = Decimal("0")
preis = Decimal("1.25")
aufschlag = Decimal("0.05")
satz = Decimal("0.19")


def zeige(betrag):
    text = str(betrag)
    stellen = len(text.split(".")[1]) if "." in text else 0
    if stellen < 2:
        text = f"{betrag:.2f}"
    return text + " EUR"


for i in range(1, 2400001):
    betrag = preis * (i % 97) + aufschlag
    summe = summe + betrag
    steuer = steuer + betrag * satz
    anteile = anteile + betrag / 4
print(zeige(summe), zeige(steuer), zeige(anteile))
