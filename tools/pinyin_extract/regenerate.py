#!/usr/bin/env python3
"""Regenerates data/word_pinyin.tsv.gz with the pinned pinyin-pro.

Needs Node and the package installed from the lock file beside this script:
    (cd tools/pinyin_extract && npm ci)
    python3 tools/pinyin_extract/regenerate.py
The words asked for are those of the Chinese word table (the jieba words of
1 to 5 GB2312 hanzi) and every GB2312 hanzi by itself. With --check the
extract is rebuilt in memory and compared with the committed one.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from dictdata import extract, gb2312, sources, words  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
EXTRACT = os.path.join(ROOT, "data", "word_pinyin.tsv.gz")


def run_pinyin_pro(word_list):
    with tempfile.TemporaryFile("w+", encoding="utf-8") as f:
        f.write("\n".join(word_list) + "\n")
        f.seek(0)
        result = subprocess.run(["node", os.path.join(HERE, "extract.mjs")], stdin=f,
                                capture_output=True, text=True, encoding="utf-8", cwd=HERE)
    if result.returncode != 0:
        sys.exit(f"pinyin-pro failed: {result.stderr.strip()}")
    out = {}
    for line in result.stdout.splitlines():
        word, _, syllables = line.partition("\t")
        out[word] = syllables.split()
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare, do not write")
    parser.add_argument("--jieba", default=sources.JIEBA_DICT)
    args = parser.parse_args()

    with open(os.path.join(HERE, "package-lock.json"), encoding="utf-8") as f:
        version = json.load(f)["packages"]["node_modules/pinyin-pro"]["version"]
    hanzi = gb2312.hanzi_set()
    selected = words.select_chinese(sources.read_jieba(args.jieba), hanzi)
    asked = sorted(set(selected) | hanzi)
    lines = extract.compact(run_pinyin_pro(asked))
    header = [f"pinyin-pro {version}: toneType none, v true, type array",
              f"{len(asked)} words asked; single characters first, then the words whose "
              "pinyin differs from their characters' readings",
              "regenerate with tools/pinyin_extract/regenerate.py"]
    if args.check:
        committed = {f"{w}\t{' '.join(s)}" for w, s in extract.PinyinExtract(EXTRACT).listed.items()}
        differ = committed ^ set(lines)
        if differ:
            print(f"extract differs from pinyin-pro {version} in {len(differ)} lines, for example "
                  f"{sorted(differ)[:3]}", file=sys.stderr)
            return 1
        print(f"extract matches pinyin-pro {version} ({len(lines)} lines)")
        return 0
    extract.write(EXTRACT, header, lines)
    print(f"wrote {EXTRACT}: {len(lines)} lines, {os.path.getsize(EXTRACT)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
