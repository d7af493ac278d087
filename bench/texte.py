t = ""
for i in range(1, 200001):
    t += "x"
teile = []
for i in range(1, 6000001):
    teile.append(f"n{i};")
print(len(t), len(teile), teile[5999999])
