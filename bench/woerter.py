# Counts the words of a text of 700,000 words from 50,000 different ones.
woerter = []
x = 7
for i in range(700000):
    x = (x * 1103515245 + 12345) % 2147483648
    woerter.append("w" + str(x % 50000))
t = " ".join(woerter)
zaehler = {}
for w in t.split(" "):
    zaehler[w] = zaehler.get(w, 0) + 1
print(len(zaehler), zaehler.get("w7", 0))
