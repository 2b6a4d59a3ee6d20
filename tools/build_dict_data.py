#!/usr/bin/env python3
"""Builds the intermediate dictionary tables from the installed packages.

Reads jieba's dict.txt, Unihan, rime pinyin-simp, wamerican-huge and the SCOWL
lists (the Debian packages of data/sources.tsv) and the committed files of
data/, and writes into the output directory:
  zh_words.tsv           Chinese words of 1-5 GB2312 hanzi: word, pinyin, frequency, letter
  zh_char_readings.tsv   every reading of every GB2312 hanzi with its weight and letter
  en_words.tsv           English words, upper case, with their rank in the order of use
  hanzi_tables.tsv       HanziReadingTable and CharWeightTable, one row per position
  HanziTableData.cpp     the same two tables as C++ constant data
  report.txt             coverage and agreement figures, input check
data/README.md describes the formats. Nothing is downloaded.
"""

import argparse
import hashlib
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from dictdata import extract, frequency, gb2312, hanzi, measures, outputs, sources, weights, words  # noqa: E402

ROOT = os.path.dirname(HERE)
DATA = os.path.join(ROOT, "data")


def sha256_of(path):
    h = hashlib.sha256()
    if os.path.isdir(path):
        for name in sorted(os.listdir(path)):
            h.update(name.encode() + b"\0")
            with open(os.path.join(path, name), "rb") as f:
                h.update(f.read())
    else:
        with open(path, "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def read_recorded_sources(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            rows.append(line.rstrip("\n").split("\t"))
    return rows


def check_sources(recorded, paths):
    """Lines for the report; a file whose checksum differs from the recorded one
    is named on stderr too (the tables then differ from the recorded build)."""
    lines = []
    for package, version, _licence, path, digest in recorded:
        path = paths.get(path, path)
        if not os.path.isabs(path):
            path = os.path.join(ROOT, path)
        if not os.path.exists(path):
            continue
        actual = sha256_of(path)
        state = "as recorded" if actual == digest else "DIFFERS from the recorded checksum"
        lines.append(f"{package} {version}: {path} {state}")
        if actual != digest:
            print(f"build_dict_data: {path} differs from the {package} {version} "
                  "recorded in data/sources.tsv; the tables are built from what is installed",
                  file=sys.stderr)
    return lines


def percent(part, whole):
    return f"{100.0 * part / whole:.2f}%" if whole else "n/a"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="output directory")
    parser.add_argument("--jieba", default=sources.JIEBA_DICT)
    parser.add_argument("--unihan", default=sources.UNIHAN_READINGS)
    parser.add_argument("--rime", default=sources.RIME_PINYIN_SIMP)
    parser.add_argument("--wordlist", default=sources.WAMERICAN_HUGE)
    parser.add_argument("--scowl", default=sources.SCOWL_DIR)
    parser.add_argument("--data", default=DATA, help="directory of the committed data files")
    args = parser.parse_args(argv)
    started = time.monotonic()
    os.makedirs(args.out, exist_ok=True)

    try:
        scale = weights.WeightScale(weights.read_letters(os.path.join(args.data, "weight_letters.tsv")))
        fixed = hanzi.read_fixed_weights(os.path.join(args.data, "char_weight_fixed.tsv"))
        pinyin_extract = extract.PinyinExtract(os.path.join(args.data, "word_pinyin.tsv.gz"))
        english_use = frequency.use_counts(
            frequency.read_frequency_extract(os.path.join(args.data, "en_frequency.tsv.gz")), words.ascii_fold)
        jieba_words = sources.read_jieba(args.jieba)
        unihan = sources.read_unihan_readings(args.unihan, hanzi.UNIHAN_FIELDS)
        rime_rows = sources.read_rime(args.rime)
        english_words = sources.read_word_list(args.wordlist)
        scowl_levels = sources.read_scowl_levels(args.scowl)
    except (sources.SourceError, OSError, ValueError) as e:  # ValueError: a malformed letter table
        print(f"build_dict_data: {e}", file=sys.stderr)
        print("build_dict_data: the dictionary packages come with scripts/install-deps.sh",
              file=sys.stderr)
        return 1

    positions = gb2312.hanzi_positions()
    hanzi_chars = {c for c in positions if c}

    # The two character tables.
    rime_weights = hanzi.rime_char_weights(rime_rows)
    readings = hanzi.build_readings(positions, unihan, rime_weights)
    char_weights = hanzi.build_weights(positions, hanzi.char_frequencies(jieba_words), fixed)
    reading_texts = ["|".join(r) for r in readings]
    outputs.write_table_source(os.path.join(args.out, "HanziTableData.cpp"), reading_texts, char_weights)
    outputs.write_tsv(
        os.path.join(args.out, "hanzi_tables.tsv"),
        "index\tGB2312 code\tcharacter\treadings (HanziReadingTable)\tweight (CharWeightTable)",
        [(i, gb2312.bytes_of(i).hex().upper(), positions[i], reading_texts[i], char_weights[i])
         for i in range(gb2312.TABLE_SIZE)])

    # Per-reading weights of single characters.
    readings_of = {c: r for c, r in zip(positions, readings) if c}
    per_reading = [(c, r, rime_weights.get(c, {}).get(r, 0)) for c in positions if c for r in readings_of[c]]
    fmax = max(w for _, _, w in per_reading)
    outputs.write_tsv(os.path.join(args.out, "zh_char_readings.tsv"),
                      "character\treading\tweight\tletter",
                      [(c, r, w, scale.letter(w, fmax)) for c, r, w in per_reading])

    # Chinese words.
    first_reading = {c: r[0] for c, r in readings_of.items() if r}
    selected = words.select_chinese(jieba_words, hanzi_chars)
    zh_rows, repaired, overruled = words.chinese_table(selected, pinyin_extract, first_reading, scale,
                                                       words.rime_word_readings(rime_rows))
    outputs.write_tsv(os.path.join(args.out, "zh_words.tsv"),
                      "word\tpinyin\tfrequency\tletter", zh_rows)

    # English words.
    en_rows = words.english_table(english_words, scowl_levels, english_use)
    outputs.write_tsv(os.path.join(args.out, "en_words.tsv"), "word\trank", en_rows)

    # Report.
    shared, agreeing, differ = measures.agreement_with_rime(zh_rows, rime_rows)
    u_shared, u_agreeing = measures.agreement_with_single_readings(zh_rows, readings_of)
    lengths = measures.words_per_length(zh_rows)
    initials = measures.phrases_per_initial(zh_rows)
    letters = measures.english_per_letter(en_rows)
    in_use = sum(1 for _, rank in en_rows if rank < words.UNUSED_BASE)
    levels = {}
    for _, rank in en_rows:
        if rank >= words.UNUSED_BASE:
            levels[rank - words.UNUSED_BASE] = levels.get(rank - words.UNUSED_BASE, 0) + 1
    weight_values = [int(w) for w in char_weights if w]
    report = [
        "Chinese words per length: " + ", ".join(f"{n}: {lengths[n]}" for n in sorted(lengths)),
        f"  total {len(zh_rows)}; words whose pinyin needed a character's own reading: {repaired}",
        "Four-character phrases per initial of the first syllable: "
        + ", ".join(f"{i}: {initials[i]}" for i in sorted(initials)),
        f"Pinyin agreement with rime word readings: {agreeing}/{shared} = {percent(agreeing, shared)}",
        f"Pinyin agreement with the readings of single-reading characters: "
        f"{u_agreeing}/{u_shared} = {percent(u_agreeing, u_shared)}",
        "English words per first letter: " + ", ".join(f"{l}: {letters[l]}" for l in sorted(letters)),
        f"  total {len(en_rows)}; ranked by use in spoken English: {in_use}; the others by "
        "commonness level: " + ", ".join(f"{l}: {levels[l]}" for l in sorted(levels)),
        f"HanziReadingTable: {sum(1 for r in readings if r)} characters with readings, "
        f"{sum(1 for r in readings if len(r) > 1)} with two or more, "
        f"longest entry {max(len(t) for t in reading_texts)} characters",
        f"CharWeightTable: {sum(1 for v in weight_values if v >= 1000)} values of 1000 or more, "
        f"{sum(1 for v in weight_values if v == 0)} zeros, "
        f"{sum(1 for v in weight_values if v <= 1)} of 0 or 1, "
        f"largest in the rows 0xD8-0xF7: {max(int(w) for w in char_weights[gb2312.LEVEL1_END:] if w)}",
    ]
    recorded = os.path.join(args.data, "sources.tsv")
    if os.path.exists(recorded):
        report += ["Inputs:"] + ["  " + l for l in check_sources(read_recorded_sources(recorded), {
            sources.JIEBA_DICT: args.jieba, sources.UNIHAN_READINGS: args.unihan,
            sources.RIME_PINYIN_SIMP: args.rime, sources.WAMERICAN_HUGE: args.wordlist,
            sources.SCOWL_DIR: args.scowl})]
    report.append(f"Built in {time.monotonic() - started:.1f} s")
    report.append("Words whose pinyin differs from rime's (ours, then rime's):")
    report += [f"  {w}\t{ours}\t{theirs}" for w, ours, theirs in differ]
    report.append(f"Words that rime reads unlike the pinyin extract, read as rime reads them "
                  f"(the extract's, then rime's): {len(overruled)}")
    report += [f"  {w}\t{theirs}\t{ours}" for w, theirs, ours in overruled]
    with open(os.path.join(args.out, "report.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(report) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
