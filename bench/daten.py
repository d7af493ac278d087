# The same work as daten.brm with Python's own modules.
import datetime, math, random
from decimal import Decimal

random.seed(1)
summe = 0
for i in range(1, 800001):
    summe += random.randint(1, 100)
s = 0.0
for i in range(1, 800001):
    s += math.sin(i) * math.sqrt(i)
text = ""
for i in range(1, 200001):
    text = datetime.datetime.fromtimestamp(i * 3600, datetime.timezone.utc).strftime("%d.%m.%Y %H:%M")
zurueck = 0
for i in range(1, 80001):
    zurueck = int(datetime.datetime.strptime("05.03.2024 14:07", "%d.%m.%Y %H:%M")
                  .replace(tzinfo=datetime.timezone.utc).timestamp())
betrag = Decimal(0)
for i in range(1, 200001):
    betrag = betrag + Decimal(i) * Decimal("1.19")
aus = ""
for i in range(1, 80001):
    aus = "{:,.2f} EUR".format(Decimal(i * 1000)).replace(",", "X").replace(".", ",").replace("X", ".")
print(summe, text, zurueck, betrag, aus)
