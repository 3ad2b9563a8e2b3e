# Nested loops over a static and a dynamic array (a 100x100 matrix each).
a = [0] * 10000
b = [0] * 10000
for i in range(100):
    for j in range(100):
        a[i * 100 + j] = i + j
        b[i * 100 + j] = i - j
s = 0
for k in range(40):
    for i in range(100):
        for j in range(100):
            a[i * 100 + j] = a[i * 100 + j] + b[j * 100 + i]
            s = s + (a[i * 100 + j] & 1023)
assert s >= 0
