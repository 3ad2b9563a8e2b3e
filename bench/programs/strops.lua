-- sub, find, # and character access in loops.
local parts = {}
for i = 1, 200 do parts[#parts + 1] = 'alpha beta gamma delta ' end
local s = table.concat(parts)
local n = #s
local count, vowels = 0, 0
for j = 1, 100 do
  local i = 1
  while i <= n do
    local c = string.sub(s, i, i)
    if c == 'a' or c == 'e' then vowels = vowels + 1 end
    i = i + 1
  end
  local w = s
  while string.find(w, ' ', 1, true) do
    i = string.find(w, ' ', 1, true)
    if string.sub(w, 1, i - 1) == 'gamma' then count = count + 1 end
    w = string.sub(w, i + 1, #w)
  end
end
assert(count == 20000 and vowels == 100 * 200 * 8)
