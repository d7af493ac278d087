# Indexing every character of a long text (Python indexes code points).
t = "".join(["aé👍ß"] * 50000)
n = len(t)
treffer = 0
for i in range(n):
    if t[i] == "ß":
        treffer += 1
print(n, treffer)
