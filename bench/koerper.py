# Float work over object fields: bodies with seven float fields pulled
# towards the origin, math.sqrt in the inner loop.
import math


class Koerper:
    def __init__(self, x, y, z, vx, vy, vz, m):
        self.x = x
        self.y = y
        self.z = z
        self.vx = vx
        self.vy = vy
        self.vz = vz
        self.m = m


koerper = []
for i in range(1, 101):
    f = float(i)
    koerper.append(Koerper(f, 0.5 * f, -0.25 * f, 0.0, 0.1, 0.0, 1.0 + f / 100.0))
dt = 0.001
for runde in range(30000):
    for k in koerper:
        r = math.sqrt(k.x * k.x + k.y * k.y + k.z * k.z) + 0.1
        a = k.m * dt / (r * r * r)
        k.vx = k.vx - k.x * a
        k.vy = k.vy - k.y * a
        k.vz = k.vz - k.z * a
        k.x = k.x + k.vx * dt
        k.y = k.y + k.vy * dt
        k.z = k.z + k.vz * dt
e = 0.0
for k in koerper:
    e = e + 0.5 * k.m * (k.vx * k.vx + k.vy * k.vy + k.vz * k.vz)
print(round(e * 1000000.0))
