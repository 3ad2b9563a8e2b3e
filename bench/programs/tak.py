import sys
sys.setrecursionlimit(10000)
def tak(x, y, z):
    if y < x:
        return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
    return z
assert tak(24, 16, 8) == 9
