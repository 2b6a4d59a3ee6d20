#!/usr/bin/env python3
"""Builds data/phrase_hints.tsv, the shape-code pad's phrase-hint table.

Reads the key list (data/phrase_hint_keys.txt: one line per group of keys
sharing their first two characters, "- p5: = 1a 1j" for p5, p51a and p51j)
and the known values (data/phrase_hint_values.tsv), and writes one line for
every key: the key, its state (full, partial or none), its six hint texts
and its pick keystrokes. Keys without known values get the state none and
empty fields.

    build_table.py            rewrite data/phrase_hints.tsv
    build_table.py --check    exit 1 when the committed file is out of date
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
KEYS = ROOT / "data" / "phrase_hint_keys.txt"
VALUES = ROOT / "data" / "phrase_hint_values.tsv"
TABLE = ROOT / "data" / "phrase_hints.tsv"

HEADER = """\
# The phrase hints of the shape-code pad, built by
# tools/phrase_hints/build_table.py from phrase_hint_keys.txt and
# phrase_hint_values.tsv: do not edit. Tab-separated: key, state (full,
# partial or none: no known values), the hint texts of cells 1 to 6, and the
# pick keystrokes as slot=keys separated by blanks.
"""


def fail(message):
    sys.stderr.write(f"build_table.py: {message}\n")
    sys.exit(2)


def read_keys():
    keys = []
    for number, line in enumerate(KEYS.read_text(encoding="utf-8").splitlines(), 1):
        m = re.fullmatch(r"- ([1-9a-z]{2}): (\S+(?: \S+)*)", line)
        if not m:
            fail(f"{KEYS.name}:{number}: not a group line: {line!r}")
        group, rest = m.groups()
        for part in rest.split(" "):
            keys.append(group if part == "=" else group + part)
    if len(set(keys)) != len(keys):
        fail(f"{KEYS.name}: a key stands twice")
    return keys


def read_values(keys):
    known = set(keys)
    values = {}
    for number, line in enumerate(VALUES.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        where = f"{VALUES.name}:{number}"
        if len(fields) != 9:
            fail(f"{where}: {len(fields)} fields, expected 9")
        key, state = fields[0], fields[1]
        if key not in known:
            fail(f"{where}: {key!r} is not in the key list")
        if key in values:
            fail(f"{where}: {key!r} stands twice")
        if state not in ("full", "partial"):
            fail(f"{where}: state {state!r} is neither full nor partial")
        slots = fields[8].split(" ") if fields[8] else []
        numbers = []
        for slot in slots:
            m = re.fullmatch(r"(\d+)=(\S+)", slot)
            if not m or int(m.group(1)) > 47:
                fail(f"{where}: bad pick keystroke {slot!r}")
            numbers.append(int(m.group(1)))
        if len(set(numbers)) != len(numbers):
            fail(f"{where}: a slot is set twice")
        values[key] = fields
    return values


def build():
    keys = read_keys()
    values = read_values(keys)
    lines = [values.get(key, [key, "none"] + [""] * 7) for key in keys]
    return HEADER + "".join("\t".join(fields) + "\n" for fields in lines)


def main():
    text = build()
    if sys.argv[1:] == ["--check"]:
        if TABLE.read_text(encoding="utf-8") != text:
            sys.stderr.write(f"{TABLE} is out of date: run {pathlib.Path(__file__).name}\n")
            return 1
        return 0
    if sys.argv[1:]:
        fail("usage: build_table.py [--check]")
    TABLE.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
