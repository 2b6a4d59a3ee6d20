"""Figures that describe the built tables: agreement of the word pinyin with
independent sources, and coverage per length, initial and letter."""

import collections

INITIALS = ("zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
            "j", "q", "x", "r", "z", "c", "s", "y", "w")


def initial_of(syllable):
    """The initial of a syllable; a zero-initial syllable gives its first letter."""
    for i in INITIALS:
        if syllable.startswith(i):
            return i
    return syllable[:1]


def agreement_with_rime(word_rows, rime_rows):
    """(shared, agreeing, [(word, ours, rime)]) over the words of two or more
    characters that rime lists; a word agrees when rime lists our pinyin for it."""
    from .pinyin import normalise_syllable
    rime = collections.defaultdict(set)
    for text, syllables, _ in rime_rows:
        if len(text) > 1 and len(syllables) == len(text):
            rime[text].add(" ".join(normalise_syllable(s) for s in syllables))
    shared = agreeing = 0
    differ = []
    for word, pinyin, _, _ in word_rows:
        if len(word) > 1 and word in rime:
            shared += 1
            if pinyin in rime[word]:
                agreeing += 1
            else:
                differ.append((word, pinyin, " / ".join(sorted(rime[word]))))
    return shared, agreeing, differ


def agreement_with_single_readings(word_rows, readings_of):
    """(shared, agreeing) over the words of two or more characters whose every
    character has one reading only: the word's pinyin must be those readings."""
    shared = agreeing = 0
    for word, pinyin, _, _ in word_rows:
        if len(word) < 2:
            continue
        per_char = [readings_of.get(c, []) for c in word]
        if all(len(r) == 1 for r in per_char):
            shared += 1
            agreeing += pinyin == " ".join(r[0] for r in per_char)
    return shared, agreeing


def words_per_length(word_rows):
    return collections.Counter(len(w) for w, _, _, _ in word_rows)


def phrases_per_initial(word_rows, length=4):
    return collections.Counter(initial_of(p.split()[0]) for w, p, _, _ in word_rows if len(w) == length)


def english_per_letter(english_rows):
    return collections.Counter(w[0] for w, _ in english_rows)
