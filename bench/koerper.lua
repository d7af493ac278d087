-- Float work over object fields: bodies with seven float fields pulled
-- towards the origin, math.sqrt in the inner loop.
local koerper = {}
for i = 1, 100 do
  local f = i + 0.0
  koerper[#koerper + 1] = {x = f, y = 0.5 * f, z = -0.25 * f, vx = 0.0, vy = 0.1, vz = 0.0,
                           m = 1.0 + f / 100.0}
end
local dt = 0.001
local sqrt = math.sqrt
for runde = 1, 30000 do
  for _, k in ipairs(koerper) do
    local r = sqrt(k.x * k.x + k.y * k.y + k.z * k.z) + 0.1
    local a = k.m * dt / (r * r * r)
    k.vx = k.vx - k.x * a
    k.vy = k.vy - k.y * a
    k.vz = k.vz - k.z * a
    k.x = k.x + k.vx * dt
    k.y = k.y + k.vy * dt
    k.z = k.z + k.vz * dt
  end
end
local e = 0.0
for _, k in ipairs(koerper) do
  e = e + 0.5 * k.m * (k.vx * k.vx + k.vy * k.vy + k.vz * k.vz)
end
print(math.floor(e * 1000000.0 + 0.5))
