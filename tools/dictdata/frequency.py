"""The committed English frequency extract, data/en_frequency.tsv.gz: words of
spoken English with their counts, commonest first (tools/english_frequency)."""

import gzip

from .sources import SourceError


def read_frequency_extract(path):
    """[(word, count)] in the extract's order."""
    rows = []
    try:
        with gzip.open(path, "rt", encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if line.startswith("#") or not line.strip():
                    continue
                word, sep, count = line.rstrip("\n").partition("\t")
                if not sep or not word or not count.isdigit():
                    raise SourceError(f"{path}:{number}: expected 'word TAB count'")
                rows.append((word, int(count)))
    except (OSError, EOFError, UnicodeDecodeError) as e:
        raise SourceError(f"cannot read {path}: {e}") from e
    return rows


def use_counts(rows, fold):
    """{WORD: count}: the counts of the spellings that fold to one upper-case word, added."""
    counts = {}
    for word, count in rows:
        key = fold(word).upper()
        counts[key] = counts.get(key, 0) + count
    return counts
