t = ""
for i in range(1, 100001):
    t += "x"
teile = []
for i in range(1, 3000001):
    teile.append(f"n{i};")
print(len(t), len(teile), teile[2999999])
