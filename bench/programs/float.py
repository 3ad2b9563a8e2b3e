# Floating point: a midpoint-rule integral and a damped oscillator.
s = 0.0
h = 1.0 / 2000000
for i in range(0, 2000000):
    x = (i + 0.5) * h
    s = s + 4.0 / (1.0 + x * x)
s = s * h
p, v, dt = 1.0, 0.0, 0.001
for i in range(1, 1000001):
    v = v - (p * 4.0 + v * 0.1) * dt
    p = p + v * dt
assert abs(s - 3.14159265) <= 0.0001
