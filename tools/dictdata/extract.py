"""The committed pinyin extract, data/word_pinyin.tsv.gz.

It holds what pinyin-pro (an npm package, pinned in tools/pinyin_extract)
says of the words of the Chinese word table, in a compact form: one line per
GB2312 hanzi with its reading when it stands alone, then one line per word
whose pinyin is not simply the readings of its characters standing alone.
Lines are 'word TAB syllables' (syllables separated by blanks); lines that
begin with '#' are comments. Regenerate it with tools/pinyin_extract/regenerate.py.
"""

import gzip
import io

from .sources import SourceError


def compact(pinyin_of_word):
    """Lines of the extract from {word: [syllables]} (all single characters included)."""
    singles = {w: s for w, s in pinyin_of_word.items() if len(w) == 1}
    lines = [f"{w}\t{' '.join(s)}" for w, s in sorted(singles.items())]
    for word in sorted(w for w in pinyin_of_word if len(w) > 1):
        syllables = pinyin_of_word[word]
        default = [singles[c][0] if c in singles and len(singles[c]) == 1 else None for c in word]
        if syllables != default:
            lines.append(f"{word}\t{' '.join(syllables)}")
    return lines


def write(path, header_lines, lines):
    """Write the gzip file reproducibly (no name or time stamp in the header)."""
    text = "".join(f"# {h}\n" for h in header_lines) + "".join(f"{l}\n" for l in lines)
    with open(path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as gz:
            gz.write(text.encode("utf-8"))


class PinyinExtract:
    def __init__(self, path):
        self.listed = {}
        try:
            with gzip.open(path, "rt", encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if line.startswith("#") or not line.strip():
                        continue
                    word, sep, syllables = line.rstrip("\n").partition("\t")
                    if not sep or not word:
                        raise SourceError(f"{path}:{number}: expected 'word TAB syllables'")
                    self.listed[word] = syllables.split()
        except (OSError, EOFError, UnicodeDecodeError) as e:
            raise SourceError(f"cannot read {path}: {e}") from e

    def pinyin(self, word):
        """The syllables of a word ([None] for a character the extract does not know)."""
        if word in self.listed:
            return list(self.listed[word])
        out = []
        for c in word:
            s = self.listed.get(c)
            out.append(s[0] if s and len(s) == 1 else None)
        return out

    def is_listed(self, word):
        return word in self.listed
