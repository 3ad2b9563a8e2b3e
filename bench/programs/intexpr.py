# Several integer operators per statement: div, mod, shifts, comparisons.
s = 0
t = 0
for i in range(1, 5000001):
    s = (s + i * 3) % 1000003 + (i // 7) % 13
    t = t ^ ((i << 2) + (s >> 3)) & 65535
    if s > t and i % 5 != 0:
        t = t + 1
assert s + t >= 0
