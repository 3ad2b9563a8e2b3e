local s = ''
local total = 0
for i = 1, 2000000 do
  s = s .. 'x'
  if #s >= 1000 then total = total + #s; s = '' end
end
