"""The Chinese and English word tables."""

import re
import unicodedata

from .pinyin import is_syllable

MAX_WORD_CHARS = 5


def select_chinese(jieba_words, hanzi):
    """{word: frequency} for the jieba words of 1 to 5 characters, all of them GB2312 hanzi."""
    return {w: f for w, f in jieba_words.items()
            if 1 <= len(w) <= MAX_WORD_CHARS and all(c in hanzi for c in w)}


def word_pinyin(word, extract, first_reading):
    """(syllables, repaired): the extract's pinyin with every syllable that is not a
    Mandarin syllable, or missing, replaced by the character's first table reading."""
    syllables = extract.pinyin(word)
    if len(syllables) != len(word):
        syllables = [None] * len(word)
    out, repaired = [], 0
    for c, s in zip(word, syllables):
        if s is None or not is_syllable(s):
            s = first_reading.get(c, "")
            repaired += 1
        out.append(s)
    return out, repaired


def chinese_table(selected, extract, first_reading, scale):
    """Rows (word, pinyin, freq, letter) sorted by length, frequency (highest first), word;
    and the number of words whose pinyin needed repair."""
    fmax = {}
    for w, f in selected.items():
        fmax[len(w)] = max(fmax.get(len(w), 1), f)
    rows, repaired = [], 0
    for w in sorted(selected, key=lambda w: (len(w), -selected[w], w)):
        syllables, fixed = word_pinyin(w, extract, first_reading)
        repaired += 1 if fixed else 0
        f = selected[w]
        rows.append((w, " ".join(syllables), f, scale.letter(f, fmax[len(w)])))
    return rows, repaired


_ENGLISH_WORD = re.compile(r"[A-Z](?:[A-Z']*[A-Z])?")
UNRANKED = 99


def ascii_fold(word):
    """'Ångström' -> 'Angstrom'; characters without an ASCII base letter stay."""
    return "".join(c for c in unicodedata.normalize("NFD", word) if not unicodedata.combining(c))


def english_table(words, levels):
    """Rows (WORD, rank) sorted by rank, then word. The rank is the smallest SCOWL
    size level of the word's forms (10 most common ... 80), UNRANKED when no list has it.
    Words are folded to ASCII and upper-cased; a word keeps inner apostrophes, and
    anything else but the letters A-Z leaves it out."""
    ranks = {}
    for word in words:
        upper = ascii_fold(word).upper()
        if not _ENGLISH_WORD.fullmatch(upper):
            continue
        rank = levels.get(word, UNRANKED)
        if rank < ranks.get(upper, UNRANKED + 1):
            ranks[upper] = rank
    return sorted(ranks.items(), key=lambda item: (item[1], item[0]))
