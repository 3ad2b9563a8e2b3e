# Slicing, find, len and character access in loops.
s = ''
for i in range(200):
    s = s + 'alpha beta gamma delta '
n = len(s)
count = 0
vowels = 0
for j in range(100):
    i = 0
    while i < n:
        c = s[i]
        if c == 'a' or c == 'e':
            vowels += 1
        i += 1
    w = s
    while w.find(' ') >= 0:
        i = w.find(' ')
        if w[:i] == 'gamma':
            count += 1
        w = w[i + 1:]
assert count == 20000 and vowels == 100 * 200 * 8
