#!/usr/bin/env python3
"""Writes a brumo program of about N lines (default 10,000) to standard output.

The program mixes what real sources hold: declarations, functions, classes,
loops, switches, texts with interpolations, lists, maps and comments, so that
timing `brumo parse` and `brumo check` on it measures the whole front end.
"""
import sys

BLOCK = '''/// Rechnet etwas für Block {i}.
funktion rechne_{i}(a, b = 2, ...rest) {{
  nimm summe = 0
  für j = 1 bis a schritt 1 {{
    summe += j * b - (j div 3) % 7 ^ 2
    wenn summe > 1_000 und nicht fertig {{
      springe
    }} sonstwenn summe == 0.5f {{
      weiter
    }} sonst {{
      summe = summe ?? 0
    }}
  }}
  // Ein Kommentar zwischen den Anweisungen.
  gib summe
}}

klasse Konto_{i} erbt Basis {{
  funktion neu(inhaber) {{
    dies.inhaber = inhaber
    dies.stand = 0.0f
  }}
  funktion einzahlen(betrag) {{ dies.stand += betrag; gib dies }}
}}

nimm daten_{i} = {{"name": "Eintrag {{{i}}}", "werte": [1, 2, 3, ...extra], wert: 3.14}}
nimm [erster, zweiter, ...andere] = daten_{i}.werte[0..2]
prüfe daten_{i}["name"] {{
  fall "a", "b" {{ sag "Treffer {{erster + zweiter}} bei {i}" }}
  standard {{ sag "kein Treffer" }}
}}
wiederhole schlüssel, wert in daten_{i} {{
  sag schlüssel, wert, rechne_{i}(wert, 3)
}}
versuche {{
  neu Konto_{i}("Ana").einzahlen(5)
}} fange fehler {{
  sag fehler.nachricht
}}
/* Ein Block-Kommentar
   über zwei Zeilen. */
'''


def main():
    lines = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    per_block = BLOCK.count("\n")
    out = []
    for i in range((lines + per_block - 1) // per_block):
        out.append(BLOCK.format(i=i))
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
