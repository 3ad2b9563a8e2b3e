-- Nested loops over a static and a dynamic array (a 100x100 matrix each).
local a, b = {}, {}
for i = 0, 99 do
  for j = 0, 99 do
    a[i * 100 + j] = i + j
    b[i * 100 + j] = i - j
  end
end
local s = 0
for k = 1, 40 do
  for i = 0, 99 do
    for j = 0, 99 do
      a[i * 100 + j] = a[i * 100 + j] + b[j * 100 + i]
      s = s + (a[i * 100 + j] & 1023)
    end
  end
end
assert(s >= 0)
