#!/usr/bin/env python3
"""Writes the data files of the json and csv benchmarks into a folder:
daten.json (about 20 MB) and daten.csv (about 50 MB).

    python3 bench/formate_gen.py FOLDER
"""
import json
import os
import random
import sys

folder = sys.argv[1]
rnd = random.Random(7)
words = ["Apfel", "Birne", "Grüße", "Straße", "Zoë", "x\"y", "a,b", "Köln", "€uro", "line\nbreak"]

records = []
size = 0
i = 0
while size < 20_000_000:
    r = {
        "id": i,
        "name": "Kunde %d %s" % (i, rnd.choice(words)),
        "aktiv": rnd.random() < 0.5,
        "preis": round(rnd.random() * 1000, 2),
        "gewicht": rnd.random() * 1e3,
        "tags": [rnd.choice(words) for _ in range(rnd.randint(0, 4))],
        "adresse": {"plz": "%05d" % rnd.randint(0, 99999), "ort": rnd.choice(words), "nr": rnd.randint(1, 300)},
        "notiz": None,
    }
    records.append(r)
    size += len(json.dumps(r, ensure_ascii=False)) + 1
    i += 1
with open(os.path.join(folder, "daten.json"), "w", encoding="utf-8") as f:
    json.dump(records, f, ensure_ascii=False)

with open(os.path.join(folder, "daten.csv"), "w", encoding="utf-8", newline="") as f:
    written = 0
    row = 0
    f.write("id,name,ort,preis,menge,notiz\n")
    while written < 50_000_000:
        line = '%d,Kunde %d,%s,%.2f,%d,"%s"\n' % (
            row, row, rnd.choice(["Köln", "Berlin", "München"]), rnd.random() * 1000,
            rnd.randint(0, 1000), rnd.choice(["", "eilig", "sagt \"\"hallo\"\"", "a,b"]))
        f.write(line)
        written += len(line.encode())
        row += 1
