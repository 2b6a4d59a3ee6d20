"""Readers of the installed dictionary packages.

Every reader takes the path of one installed file and returns plain Python
data; none of them downloads anything. The default paths are those of the
Debian packages listed in data/sources.tsv.
"""

import bz2
import collections
import re

JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
RIME_PINYIN_SIMP = "/usr/share/rime-data/pinyin_simp.dict.yaml"
WAMERICAN_HUGE = "/usr/share/dict/american-english-huge"
SCOWL_DIR = "/usr/share/dict/scowl"


class SourceError(Exception):
    """An input file is missing or does not have the expected form."""


def _open_text(path, encoding="utf-8"):
    try:
        if path.endswith(".bz2"):
            return bz2.open(path, "rt", encoding=encoding)
        return open(path, encoding=encoding)
    except OSError as e:
        raise SourceError(f"cannot read {path}: {e.strerror}") from e


def read_numbered_keys(path):
    """{key: integer} from a committed 'key TAB integer' table ('#' starts a comment line)."""
    table = {}
    with _open_text(path) as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            parts = line.split()
            if len(parts) != 2 or not parts[1].isdigit():
                raise SourceError(f"{path}:{number}: expected 'key TAB integer'")
            table[parts[0]] = int(parts[1])
    return table


def read_jieba(path=JIEBA_DICT):
    """jieba's dict.txt: {word: frequency}. Lines are 'word frequency tag'."""
    words = {}
    with _open_text(path) as f:
        for number, line in enumerate(f, 1):
            parts = line.split()
            if not parts:
                continue
            if len(parts) < 2 or not parts[1].isdigit():
                raise SourceError(f"{path}:{number}: expected 'word frequency [tag]'")
            word, freq = parts[0], int(parts[1])
            words[word] = max(freq, words.get(word, 0))
    return words


def read_unihan_readings(path=UNIHAN_READINGS, fields=None):
    """Unihan_Readings: {char: {field: value}} for the fields asked for."""
    table = collections.defaultdict(dict)
    with _open_text(path) as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3:
                continue
            code, field, value = parts
            if fields is None or field in fields:
                table[chr(int(code[2:], 16))][field] = value
    return table


def unihan_pronunciations(value):
    """The readings named in one Unihan reading value, in their order.

    Handles the plain form of kMandarin ('ā ē'), the counted form of
    kHanyuPinlu ('zhǎng(1879) cháng(1179)') and the located form of
    kXHC1983, kTGHZ2013 and kHanyuPinyin ('0121.040:cháng 1456.020:zhǎng').
    """
    out = []
    for item in value.split():
        item = item.split(":")[-1]
        for reading in item.split(","):
            reading = re.sub(r"\(.*\)$", "", reading)
            if reading:
                out.append(reading)
    return out


def read_rime(path=RIME_PINYIN_SIMP):
    """rime pinyin_simp.dict.yaml: list of (text, [syllables], weight) in file order."""
    rows = []
    with _open_text(path) as f:
        in_body = False
        for line in f:
            line = line.rstrip("\n")
            if not in_body:
                in_body = line == "..."
                continue
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) < 2:
                continue
            weight = int(parts[2]) if len(parts) > 2 and parts[2].isdigit() else 0
            rows.append((parts[0], parts[1].split(), weight))
    if not rows:
        raise SourceError(f"{path}: no dictionary rows after the '...' line")
    return rows


def read_word_list(path=WAMERICAN_HUGE, encoding="utf-8"):
    with _open_text(path, encoding) as f:
        return [line.strip() for line in f if line.strip()]


# The SCOWL categories that wamerican-huge is made of; the number after the
# dot in a list's name is its size level (10 most common ... 95 rarest).
SCOWL_CATEGORIES = ("english-", "american-", "variant_1-", "variant_2-", "special-")


def read_scowl_levels(directory=SCOWL_DIR):
    """{word as listed: smallest SCOWL size level of a list that holds it}."""
    import os
    try:
        names = sorted(os.listdir(directory))
    except OSError as e:
        raise SourceError(f"cannot list {directory}: {e.strerror}") from e
    levels = {}
    for name in names:
        stem, _, level = name.rpartition(".")
        if not stem.startswith(SCOWL_CATEGORIES) or not level.isdigit():
            continue
        level = int(level)
        path = os.path.join(directory, name)
        try:
            listed = read_word_list(path)
        except UnicodeDecodeError:  # the lists as SCOWL itself ships them
            listed = read_word_list(path, "latin-1")
        for word in listed:
            if level < levels.get(word, 1000):
                levels[word] = level
    if not levels:
        raise SourceError(f"{directory}: no SCOWL word lists found")
    return levels
