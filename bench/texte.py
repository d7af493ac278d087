t = ""
for i in range(1, 30001):
    t += "x"
teile = []
for i in range(1, 200001):
    teile.append(f"n{i};")
print(len(t), len(teile), teile[199999])
