-- Several integer operators per statement: div, mod, shifts, comparisons.
local s, t = 0, 0
for i = 1, 5000000 do
  s = (s + i * 3) % 1000003 + (i // 7) % 13
  t = t ~ ((i << 2) + (s >> 3)) & 65535
  if s > t and i % 5 ~= 0 then t = t + 1 end
end
assert(s + t >= 0)
