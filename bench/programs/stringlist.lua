-- A sorted list of strings: insert, sort and a binary-search lookup.
local function indexOf(list, s)
  local lo, hi = 1, #list
  while lo <= hi do
    local mid = (lo + hi) // 2
    if list[mid] < s then lo = mid + 1 elseif list[mid] > s then hi = mid - 1 else return mid end
  end
  return -1
end
local found = 0
for j = 1, 10 do
  local list = {}
  for i = 1, 5000 do list[#list + 1] = 'item' .. tostring((i * 7919) % 5003) end
  table.sort(list)
  for i = 1, 2000 do
    if indexOf(list, 'item' .. tostring(i)) >= 0 then found = found + 1 end
  end
end
assert(found > 0)
