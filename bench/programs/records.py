# A simulation over a list of records: 2,000 particles with four float
# fields, updated for 300 steps.
class Particle:
    __slots__ = ("x", "y", "vx", "vy")

    def __init__(self, x, y, vx, vy):
        self.x, self.y, self.vx, self.vy = x, y, vx, vy

ps = [Particle(i * 0.5, i * 0.25, 1.0, -0.5) for i in range(2000)]
for step in range(300):
    for i in range(2000):
        ps[i].vy = ps[i].vy - 0.01
        ps[i].x = ps[i].x + ps[i].vx * 0.1
        ps[i].y = ps[i].y + ps[i].vy * 0.1
        if ps[i].y < 0.0:
            ps[i].y = -ps[i].y
            ps[i].vy = -ps[i].vy * 0.9
e = 0.0
for i in range(2000):
    e = e + ps[i].vy * ps[i].vy
assert e >= 0.0
