"""HanziReadingTable, CharWeightTable and the per-reading weights of characters.

Readings: the toneless readings that the modern dictionaries of Unihan give a
character (kXHC1983, kTGHZ2013, kMandarin), kept where rime pinyin-simp uses
them too and ordered by rime's per-reading weight, highest first. A character
none of whose dictionary readings rime uses keeps its kMandarin reading; one
whose dictionary readings are all outside the Mandarin syllables (interjections
such as 嗯, read n or ng) takes rime's readings that are syllables.

Weights: the frequency of a character in jieba's dictionary (the frequencies of
the words that contain it, counted once per occurrence), mapped by a power law
a * f^p, truncated to an integer. The two constants are fitted so that the
table has the shape the lookup expects: 19 values of 1000 or more and 3,184
zeros among the 6,763 characters. Characters of the rows ordered by radical
(0xD8-0xF7) never exceed 84, and the values of data/char_weight_fixed.tsv are
taken as they stand.
"""

import collections
import math

from . import gb2312
from .pinyin import is_syllable, normalise_syllable, toneless
from .sources import read_numbered_keys, unihan_pronunciations

DICTIONARY_FIELDS = ("kXHC1983", "kTGHZ2013", "kMandarin")
UNIHAN_FIELDS = DICTIONARY_FIELDS + ("kHanyuPinyin",)
TOP_COUNT, TOP_VALUE = 19, 1000
ZERO_COUNT = 3184
RADICAL_ROWS_CAP = 84


def _ordered_unique(items):
    out = []
    for item in items:
        if item not in out:
            out.append(item)
    return out


def rime_char_weights(rime_rows):
    """{char: {reading: weight}} from the single-character rows of rime."""
    table = collections.defaultdict(dict)
    for text, syllables, weight in rime_rows:
        if len(text) == 1 and len(syllables) == 1:
            reading = normalise_syllable(syllables[0])
            table[text][reading] = table[text].get(reading, 0) + weight
    return table


def char_readings(char, unihan, rime_weights):
    """The readings of one character, in the table's order."""
    fields = unihan.get(char, {})
    dictionary = _ordered_unique(
        toneless(r) for f in DICTIONARY_FIELDS if f in fields
        for r in unihan_pronunciations(fields[f]))
    dictionary = [r for r in dictionary if is_syllable(r)]
    rime = rime_weights.get(char, {})
    by_weight = sorted(rime, key=lambda r: (-rime[r], r))
    kept = [r for r in by_weight if r in dictionary]
    if kept:
        return kept
    if dictionary:
        mandarin = [toneless(r) for r in unihan_pronunciations(fields.get("kMandarin", ""))]
        first = next((r for r in mandarin if r in dictionary), dictionary[0])
        return [first]
    kept = [r for r in by_weight if is_syllable(r)]
    if kept:
        return kept
    other = [toneless(r) for f in UNIHAN_FIELDS if f in fields for r in unihan_pronunciations(fields[f])]
    other = [r for r in other if is_syllable(r)]
    return other[:1]


def build_readings(positions, unihan, rime_weights):
    """[readings list per position] (empty list for the five empty positions)."""
    return [char_readings(c, unihan, rime_weights) if c else [] for c in positions]


def char_frequencies(jieba_words):
    freq = collections.Counter()
    for word, f in jieba_words.items():
        for ch in word:
            freq[ch] += f
    return freq


def fit_power_law(freqs, top_count=TOP_COUNT, zero_count=ZERO_COUNT):
    """(a, p) with int(a * f^p) = TOP_VALUE at rank top_count and 1 at the last
    rank before the zero_count smallest frequencies."""
    ordered = sorted((f for f in freqs if f > 0), reverse=True)
    nonzero = len(freqs) - zero_count
    if len(ordered) < nonzero or nonzero <= top_count or top_count < 1:
        raise ValueError("too few characters with a frequency to fit the weights")
    f_top, f_low = ordered[top_count - 1], ordered[nonzero - 1]
    if f_top <= f_low:
        raise ValueError("frequencies too flat to fit the weights")
    p = math.log(TOP_VALUE) / math.log(f_top / f_low)
    a = TOP_VALUE / f_top ** p
    return a, p


def build_weights(positions, char_freq, fixed):
    """[weight text per position]: decimal strings, '' for the five empty positions."""
    fitted = [c for c in positions if c and c not in fixed]
    a, p = fit_power_law([char_freq.get(c, 0) for c in fitted],
                         TOP_COUNT - sum(1 for v in fixed.values() if v >= TOP_VALUE),
                         ZERO_COUNT - sum(1 for v in fixed.values() if v == 0))
    out = []
    for index, c in enumerate(positions):
        if not c:
            out.append("")
            continue
        f = char_freq.get(c, 0)
        value = int(a * f ** p + 1e-9) if f > 0 else 0
        if index >= gb2312.LEVEL1_END:
            value = min(value, RADICAL_ROWS_CAP)
        if c in fixed:
            value = fixed[c]
        out.append(str(value))
    return out


def read_fixed_weights(path):
    return read_numbered_keys(path)
