# A sorted list of strings: append, sort and a binary-search lookup.
import bisect
found = 0
for j in range(10):
    lst = []
    for i in range(1, 5001):
        lst.append('item' + str((i * 7919) % 5003))
    lst.sort()
    for i in range(1, 2001):
        s = 'item' + str(i)
        k = bisect.bisect_left(lst, s)
        if k < len(lst) and lst[k] == s:
            found += 1
assert found > 0
