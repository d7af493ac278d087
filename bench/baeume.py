# Binary trees: many short-lived trees and one that lives throughout.
class Knoten:
    def __init__(self, links, rechts):
        self.links = links
        self.rechts = rechts

def baue(tiefe):
    if tiefe == 0:
        return Knoten(None, None)
    return Knoten(baue(tiefe - 1), baue(tiefe - 1))

def zaehle(k):
    if k.links is None:
        return 1
    return 1 + zaehle(k.links) + zaehle(k.rechts)

hoechste = 14
bleibend = baue(hoechste)
tiefe = 4
while tiefe <= hoechste:
    runden = 2 ** (hoechste - tiefe + 4)
    summe = 0
    for i in range(runden):
        summe += zaehle(baue(tiefe))
    print(f"{runden} Bäume der Tiefe {tiefe}: {summe}")
    tiefe += 2
print(f"bleibend: {zaehle(bleibend)}")
