local s = 0
for i = 1, 20000000 do s = (s + i) & 0xFFFFFFFF end
