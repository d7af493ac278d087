import sqlite3
con = sqlite3.connect(":memory:", isolation_level=None)
con.execute("CREATE TABLE t (id INTEGER, name TEXT, wert REAL)")
con.execute("BEGIN")
for i in range(1, 100001):
    con.execute("INSERT INTO t (id, name, wert) VALUES (?, ?, ?)", (i, "zeile", 0.5))
con.execute("COMMIT")
print(con.execute("SELECT count(*) FROM t").fetchone()[0])
