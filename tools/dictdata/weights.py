"""Frequencies as WeightLetters.

A WeightLetter stands for a decimal weight d x 10^k (d 1 to 9, k 1 to 6, and
only d = 1 for k = 6): 46 letters from 10 ("e") to 1,000,000 ("a"). The table
of letters is data/weight_letters.tsv.

A frequency becomes a weight proportional to it, scaled so that the greatest
frequency of its table (fmax) gives 1,000,000, and then rounded down to its
first significant digit. Weights below the smallest letter take the smallest
letter. The mapping never decreases as the frequency grows, so the order of
the words by weight never contradicts their order by frequency, and no weight
exceeds 1,000,000: seven digits, the width of the candidate sort key, even
after the two character weights (each below 10,000) that two-character words
gain at lookup time.
"""

import os

from .sources import read_numbered_keys

DEFAULT_TABLE = os.path.join(os.path.dirname(__file__), "..", "..", "data", "weight_letters.tsv")
TOP_WEIGHT = 1_000_000
SORT_KEY_DIGITS = 7


def read_letters(path=DEFAULT_TABLE):
    """{letter: value} from the letter table."""
    return read_numbered_keys(path)


class WeightScale:
    def __init__(self, letters):
        if not letters:
            raise ValueError("the letter table is empty")
        self.letter_of = {v: k for k, v in letters.items()}
        if len(self.letter_of) != len(letters):
            raise ValueError("two letters share one value")
        self.smallest = min(self.letter_of)
        self.largest = max(self.letter_of)
        # Every weight that letter() can ask for needs its letter.
        missing = [d * 10 ** k for k in range(1, 7) for d in range(1, 10)
                   if self.smallest <= d * 10 ** k <= self.largest and d * 10 ** k not in self.letter_of]
        if missing:
            raise ValueError("the letter table has no letter for the weights "
                             + ", ".join(str(w) for w in missing))

    @staticmethod
    def weight(freq, fmax):
        """The decimal weight of a frequency in a table whose greatest frequency is fmax."""
        if fmax <= 0:
            raise ValueError("fmax must be positive")
        scaled = min(max(freq, 0) * TOP_WEIGHT // fmax, TOP_WEIGHT)
        if scaled < 10:
            return 10
        unit = 10 ** (len(str(scaled)) - 1)
        return scaled // unit * unit

    def letter(self, freq, fmax):
        value = min(max(self.weight(freq, fmax), self.smallest), self.largest)
        return self.letter_of[value]
