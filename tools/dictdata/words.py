"""The Chinese and English word tables."""

import re
import unicodedata

from .pinyin import is_syllable, normalise_syllable

MAX_WORD_CHARS = 5


def select_chinese(jieba_words, hanzi):
    """{word: frequency} for the jieba words of 1 to 5 characters, all of them GB2312 hanzi."""
    return {w: f for w, f in jieba_words.items()
            if 1 <= len(w) <= MAX_WORD_CHARS and all(c in hanzi for c in w)}


def rime_word_readings(rime_rows):
    """{word: [syllables]}: rime's reading of each word of two or more characters it
    lists with one Mandarin syllable a character; of several, the heaviest (the
    first listed among equals)."""
    best = {}
    for text, syllables, weight in rime_rows:
        if len(text) < 2 or len(syllables) != len(text):
            continue
        spelled = [normalise_syllable(s) for s in syllables]
        if not all(is_syllable(s) for s in spelled):
            continue
        if text not in best or weight > best[text][1]:
            best[text] = (spelled, weight)
    return {w: s for w, (s, _) in best.items()}


def word_pinyin(word, extract, first_reading, rime_words=None):
    """(syllables, repaired, source): rime's reading where it lists the word, else the
    extract's pinyin with every syllable that is not a Mandarin syllable, or missing,
    replaced by the character's first table reading. source: 'rime' or 'extract'."""
    if rime_words and word in rime_words:
        return list(rime_words[word]), 0, "rime"
    syllables = extract.pinyin(word)
    if len(syllables) != len(word):
        syllables = [None] * len(word)
    out, repaired = [], 0
    for c, s in zip(word, syllables):
        s = normalise_syllable(s) if s is not None else None
        if s is None or not is_syllable(s):
            s = first_reading.get(c, "")
            repaired += 1
        out.append(s)
    return out, repaired, "extract"


def chinese_table(selected, extract, first_reading, scale, rime_words=None):
    """Rows (word, pinyin, freq, letter) sorted by length, frequency (highest first), word;
    the number of words whose pinyin needed repair; and the words whose reading came
    from rime although the extract reads them otherwise: [(word, extract, rime)]."""
    fmax = {}
    for w, f in selected.items():
        fmax[len(w)] = max(fmax.get(len(w), 1), f)
    rows, repaired, overruled = [], 0, []
    for w in sorted(selected, key=lambda w: (len(w), -selected[w], w)):
        syllables, fixed, source = word_pinyin(w, extract, first_reading, rime_words)
        repaired += 1 if fixed else 0
        if source == "rime":
            theirs, _, _ = word_pinyin(w, extract, first_reading)
            if theirs != syllables:
                overruled.append((w, " ".join(theirs), " ".join(syllables)))
        f = selected[w]
        rows.append((w, " ".join(syllables), f, scale.letter(f, fmax[len(w)])))
    return rows, repaired, overruled


_ENGLISH_WORD = re.compile(r"[A-Z](?:[A-Z']*[A-Z])?")
UNRANKED = 99
# Ranks of words that spoken English uses: the place in the order of use, from
# 1; the words it lacks follow at UNUSED_BASE + their commonness level.
UNUSED_BASE = 1_000_000


def ascii_fold(word):
    """'Ångström' -> 'Angstrom'; characters without an ASCII base letter stay."""
    return "".join(c for c in unicodedata.normalize("NFD", word) if not unicodedata.combining(c))


def english_table(words, levels, use_counts=None):
    """Rows (WORD, rank) sorted by rank, then word. Words are folded to ASCII and
    upper-cased; a word keeps inner apostrophes, and anything else but the letters
    A-Z leaves it out. The rank orders the words by use: a word that use_counts
    ({WORD: count}) holds ranks by its count, commonest first, from 1; every other
    word ranks after all of those, by the smallest SCOWL size level of its forms
    (10 most common ... 80, UNRANKED when no list has it), as UNUSED_BASE + level."""
    levels_of = {}
    for word in words:
        upper = ascii_fold(word).upper()
        if not _ENGLISH_WORD.fullmatch(upper):
            continue
        level = levels.get(word, UNRANKED)
        if level < levels_of.get(upper, UNRANKED + 1):
            levels_of[upper] = level
    use_counts = use_counts or {}
    used = sorted((w for w in levels_of if use_counts.get(w, 0) > 0),
                  key=lambda w: (-use_counts[w], levels_of[w], w))
    ranks = {w: UNUSED_BASE + level for w, level in levels_of.items()}
    for place, w in enumerate(used, 1):
        ranks[w] = place
    return sorted(ranks.items(), key=lambda item: (item[1], item[0]))
