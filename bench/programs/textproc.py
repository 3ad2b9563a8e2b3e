# Text processing: a generated text of 100,000 words is split into words,
# the words are counted in a hash table, the distinct words and the lines
# are sorted (merge sort), a frequency report is formatted and the text is
# wrapped to a narrower width. The same algorithm as textproc.pas/.lua.
WORDS = 100000
TABLE_SIZE = 4096
WIDTH = 72
NARROW = 40
SYLLABLES = 'ka-lo-mi-ren-to-sa-vi-nor-el-tha-qu-ix-po-dra-fen-ul-be-st-ar-on'

seed = 1


def next_random(n):
    global seed
    seed = (seed * 75 + 74) % 65537
    return seed % n


def make_vocabulary():
    parts = []
    s = SYLLABLES
    while len(s) > 0:
        p = s.find('-') + 1
        if p == 0:
            p = len(s) + 1
        parts.append(s[:p - 1])
        s = s[p:]
    vocab = []
    for _ in range(300):
        w = ''
        for _ in range(1 + next_random(3)):
            w = w + parts[next_random(len(parts))]
        vocab.append(w)
    return vocab


def make_text(vocab):
    lines = []
    line = ''
    sentence_left = 0
    for _ in range(WORDS):
        w = vocab[next_random(next_random(300) + 1)]
        if sentence_left == 0:
            w = w[:1].upper() + w[1:]
            sentence_left = 4 + next_random(12)
        sentence_left -= 1
        if sentence_left == 0:
            w = w + '.'
        elif next_random(9) == 0:
            w = w + ','
        if len(line) + 1 + len(w) > WIDTH:
            lines.append(line)
            line = w
        elif line == '':
            line = w
        else:
            line = line + ' ' + w
    if line != '':
        lines.append(line)
    return lines


def hash_of(s):
    h = 0
    for c in s:
        h = (h * 31 + ord(c)) % 1000003
    return h


class Entry:
    __slots__ = ('word', 'count', 'first_line')

    def __init__(self, word, line_no):
        self.word = word
        self.count = 1
        self.first_line = line_no


def count_words(lines):
    table = [0] * TABLE_SIZE
    entries = []
    total = 0
    for l, text in enumerate(lines):
        s = text.lower()
        n = len(s)
        i = 0
        while i < n:
            while i < n:
                c = s[i]
                if 'a' <= c <= 'z':
                    break
                i += 1
            start = i
            while i < n:
                c = s[i]
                if not ('a' <= c <= 'z'):
                    break
                i += 1
            if i > start:
                w = s[start:i]
                total += 1
                h = hash_of(w) % TABLE_SIZE
                while True:
                    e = table[h]
                    if e == 0:
                        entries.append(Entry(w, l + 1))
                        table[h] = len(entries)
                        break
                    if entries[e - 1].word == w:
                        entries[e - 1].count += 1
                        break
                    h = (h + 1) % TABLE_SIZE
    return entries, total


def merge_sort(order, before):
    n = len(order)
    tmp = [0] * n
    width = 1
    while width < n:
        lo = 0
        while lo < n:
            mid = min(lo + width, n)
            hi = min(lo + 2 * width, n)
            i, j, k = lo, mid, lo
            while i < mid or j < hi:
                if j >= hi:
                    take_j = False
                elif i >= mid:
                    take_j = True
                else:
                    take_j = before(order[j], order[i])
                if take_j:
                    tmp[k] = order[j]
                    j += 1
                else:
                    tmp[k] = order[i]
                    i += 1
                k += 1
            lo = hi
        order[:] = tmp
        width *= 2


def pad_left(s, n):
    while len(s) < n:
        s = ' ' + s
    return s


def pad_right(s, n):
    while len(s) < n:
        s = s + ' '
    return s


def report(entries, order, total):
    check = 0
    title = 'Most frequent words'
    line = pad_left(title, (WIDTH + len(title)) // 2)
    check = (check * 7 + hash_of(line)) % 1000003
    for r in range(min(25, len(order))):
        e = entries[order[r]]
        line = (pad_left(str(r + 1), 3) + '. ' + pad_right(e.word, 14) + pad_left(str(e.count), 6) +
                pad_left(str(e.count * 1000 // total), 5) + ' per mille, first on line ' + str(e.first_line))
        check = (check * 7 + hash_of(line)) % 1000003
    return check


def wrap(lines):
    check = 0
    count = 0
    out = ''
    for text in lines:
        i = 0
        n = len(text)
        while i < n:
            p = text.find(' ', i)
            if p < 0:
                p = n
            w = text[i:p]
            i = p + 1
            if out == '':
                out = w
            elif len(out) + 1 + len(w) > NARROW:
                check = (check * 7 + hash_of(out)) % 1000003
                count += 1
                out = w
            else:
                out = out + ' ' + w
    if out != '':
        check = (check * 7 + hash_of(out)) % 1000003
        count += 1
    return check + count


def main():
    vocab = make_vocabulary()
    lines = make_text(vocab)
    entries, total = count_words(lines)
    order = list(range(len(entries)))
    merge_sort(order, lambda a, b: entries[a].count > entries[b].count if entries[a].count != entries[b].count
               else entries[a].word < entries[b].word)
    keys = [s.lower() for s in lines]
    line_order = list(range(len(lines)))
    merge_sort(line_order, lambda a, b: keys[a] < keys[b])
    check = report(entries, order, total)
    check = (check + wrap(lines)) % 1000003
    check = (check * 7 + hash_of(keys[line_order[0]]) + hash_of(keys[line_order[-1]])) % 1000003
    return len(lines), len(entries), total, check


result = main()
assert result == (7872, 203, 100000, 209719), result
