-- A simulation over an array of records: 2,000 particles with four
-- number fields, updated for 300 steps.
local ps = {}
for i = 0, 1999 do
  ps[i] = {x = i * 0.5, y = i * 0.25, vx = 1.0, vy = -0.5}
end
for step = 1, 300 do
  for i = 0, 1999 do
    ps[i].vy = ps[i].vy - 0.01
    ps[i].x = ps[i].x + ps[i].vx * 0.1
    ps[i].y = ps[i].y + ps[i].vy * 0.1
    if ps[i].y < 0.0 then
      ps[i].y = -ps[i].y
      ps[i].vy = -ps[i].vy * 0.9
    end
  end
end
local e = 0.0
for i = 0, 1999 do e = e + ps[i].vy * ps[i].vy end
assert(e >= 0.0)
