-- Floating point: a midpoint-rule integral and a damped oscillator.
local sum = 0.0
local h = 1.0 / 2000000
for i = 0, 1999999 do
  local x = (i + 0.5) * h
  sum = sum + 4.0 / (1.0 + x * x)
end
sum = sum * h
local p, v, dt = 1.0, 0.0, 0.001
for i = 1, 1000000 do
  v = v - (p * 4.0 + v * 0.1) * dt
  p = p + v * dt
end
assert(math.abs(sum - 3.14159265) <= 0.0001)
