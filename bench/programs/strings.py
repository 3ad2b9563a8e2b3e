s = ''
total = 0
for i in range(1, 2000001):
    s = s + 'x'
    if len(s) >= 1000:
        total += len(s)
        s = ''
