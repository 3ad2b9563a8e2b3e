-- Text processing: a generated text of 100,000 words is split into words,
-- the words are counted in a hash table, the distinct words and the lines
-- are sorted (merge sort), a frequency report is formatted and the text is
-- wrapped to a narrower width. The same algorithm as textproc.pas/.py.
local WORDS = 100000
local TABLE_SIZE = 4096
local WIDTH = 72
local NARROW = 40
local SYLLABLES = 'ka-lo-mi-ren-to-sa-vi-nor-el-tha-qu-ix-po-dra-fen-ul-be-st-ar-on'

local seed = 1
local function nextRandom(n)
  seed = (seed * 75 + 74) % 65537
  return seed % n
end

local function makeVocabulary()
  local parts = {}
  local s = SYLLABLES
  while #s > 0 do
    local p = s:find('-', 1, true) or (#s + 1)
    parts[#parts + 1] = s:sub(1, p - 1)
    s = s:sub(p + 1)
  end
  local vocab = {}
  for i = 1, 300 do
    local w = ''
    for _ = 1, 1 + nextRandom(3) do w = w .. parts[nextRandom(#parts) + 1] end
    vocab[i] = w
  end
  return vocab
end

local function makeText(vocab)
  local lines = {}
  local line = ''
  local sentenceLeft = 0
  for _ = 1, WORDS do
    local w = vocab[nextRandom(nextRandom(300) + 1) + 1]
    if sentenceLeft == 0 then
      w = w:sub(1, 1):upper() .. w:sub(2)
      sentenceLeft = 4 + nextRandom(12)
    end
    sentenceLeft = sentenceLeft - 1
    if sentenceLeft == 0 then
      w = w .. '.'
    elseif nextRandom(9) == 0 then
      w = w .. ','
    end
    if #line + 1 + #w > WIDTH then
      lines[#lines + 1] = line
      line = w
    elseif line == '' then
      line = w
    else
      line = line .. ' ' .. w
    end
  end
  if line ~= '' then lines[#lines + 1] = line end
  return lines
end

local byte = string.byte
local function hashOf(s)
  local h = 0
  for i = 1, #s do h = (h * 31 + byte(s, i)) % 1000003 end
  return h
end

local A, Z = byte('a'), byte('z')

local function countWords(lines)
  local table_ = {}
  for i = 0, TABLE_SIZE - 1 do table_[i] = 0 end
  local entries = {}
  local total = 0
  for l = 1, #lines do
    local s = lines[l]:lower()
    local n = #s
    local i = 1
    while i <= n do
      while i <= n do
        local c = byte(s, i)
        if c >= A and c <= Z then break end
        i = i + 1
      end
      local start = i
      while i <= n do
        local c = byte(s, i)
        if not (c >= A and c <= Z) then break end
        i = i + 1
      end
      if i > start then
        local w = s:sub(start, i - 1)
        total = total + 1
        local h = hashOf(w) % TABLE_SIZE
        while true do
          local e = table_[h]
          if e == 0 then
            entries[#entries + 1] = {word = w, count = 1, firstLine = l}
            table_[h] = #entries
            break
          end
          if entries[e].word == w then
            entries[e].count = entries[e].count + 1
            break
          end
          h = (h + 1) % TABLE_SIZE
        end
      end
    end
  end
  return entries, total
end

local function mergeSort(order, before)
  local n = #order
  local tmp = {}
  local width = 1
  while width < n do
    local lo = 1
    while lo <= n do
      local mid = math.min(lo + width, n + 1)
      local hi = math.min(lo + 2 * width, n + 1)
      local i, j, k = lo, mid, lo
      while i < mid or j < hi do
        local takeJ
        if j >= hi then
          takeJ = false
        elseif i >= mid then
          takeJ = true
        else
          takeJ = before(order[j], order[i])
        end
        if takeJ then
          tmp[k] = order[j]
          j = j + 1
        else
          tmp[k] = order[i]
          i = i + 1
        end
        k = k + 1
      end
      lo = hi
    end
    for x = 1, n do order[x] = tmp[x] end
    width = width * 2
  end
end

local function padLeft(s, n)
  while #s < n do s = ' ' .. s end
  return s
end

local function padRight(s, n)
  while #s < n do s = s .. ' ' end
  return s
end

local function report(entries, order, total)
  local check = 0
  local title = 'Most frequent words'
  local line = padLeft(title, (WIDTH + #title) // 2)
  check = (check * 7 + hashOf(line)) % 1000003
  for r = 1, math.min(25, #order) do
    local e = entries[order[r]]
    line = padLeft(tostring(r), 3) .. '. ' .. padRight(e.word, 14) .. padLeft(tostring(e.count), 6) ..
           padLeft(tostring(e.count * 1000 // total), 5) .. ' per mille, first on line ' .. tostring(e.firstLine)
    check = (check * 7 + hashOf(line)) % 1000003
  end
  return check
end

local function wrap(lines)
  local check, count = 0, 0
  local out = ''
  for l = 1, #lines do
    local text = lines[l]
    local i, n = 1, #text
    while i <= n do
      local p = text:find(' ', i, true) or (n + 1)
      local w = text:sub(i, p - 1)
      i = p + 1
      if out == '' then
        out = w
      elseif #out + 1 + #w > NARROW then
        check = (check * 7 + hashOf(out)) % 1000003
        count = count + 1
        out = w
      else
        out = out .. ' ' .. w
      end
    end
  end
  if out ~= '' then
    check = (check * 7 + hashOf(out)) % 1000003
    count = count + 1
  end
  return check + count
end

local vocab = makeVocabulary()
local lines = makeText(vocab)
local entries, total = countWords(lines)
local order = {}
for i = 1, #entries do order[i] = i end
mergeSort(order, function(a, b)
  if entries[a].count ~= entries[b].count then return entries[a].count > entries[b].count end
  return entries[a].word < entries[b].word
end)
local keys = {}
for i = 1, #lines do keys[i] = lines[i]:lower() end
local lineOrder = {}
for i = 1, #lines do lineOrder[i] = i end
mergeSort(lineOrder, function(a, b) return keys[a] < keys[b] end)
local check = report(entries, order, total)
check = (check + wrap(lines)) % 1000003
check = (check * 7 + hashOf(keys[lineOrder[1]]) + hashOf(keys[lineOrder[#lines]])) % 1000003
assert(#lines == 7872 and #entries == 203 and total == 100000 and check == 209719)
