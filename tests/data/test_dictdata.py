"""Tests of the dictionary data tools (tools/dictdata)."""

import gzip
import os
import tempfile
import unittest

from dictdata import extract, frequency, gb2312, hanzi, outputs, pinyin, sources, weights, words

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")


class WeightLetterMapping(unittest.TestCase):
    scale = weights.WeightScale(weights.read_letters(os.path.join(DATA, "weight_letters.tsv")))

    def test_never_decreases_as_the_frequency_grows(self):
        letters = weights.read_letters(os.path.join(DATA, "weight_letters.tsv"))
        for fmax in (1, 7, 1000, 142747, 883634, 4828294):
            previous = 0
            for freq in sorted(set(list(range(0, 2000)) + [fmax * k // 997 for k in range(998)])):
                value = letters[self.scale.letter(freq, fmax)]
                self.assertGreaterEqual(value, previous, (freq, fmax))
                previous = value

    def test_ends_of_the_scale(self):
        letters = weights.read_letters(os.path.join(DATA, "weight_letters.tsv"))
        self.assertEqual(self.scale.letter(883634, 883634), "a")
        self.assertEqual(self.scale.letter(10 * 883634, 883634), "a")  # above fmax: capped
        self.assertEqual(self.scale.letter(0, 883634), "e")
        self.assertEqual(self.scale.letter(1, 883634), "e")
        self.assertEqual(self.scale.letter(-5, 100), "e")
        self.assertEqual(letters[self.scale.letter(883634 - 1, 883634)], 900000)
        for freq in range(0, 200):
            self.assertLess(len(str(letters[self.scale.letter(freq * 4441, 883634)] + 2 * 7935)),
                            weights.SORT_KEY_DIGITS + 1)

    def test_weight_is_the_scaled_frequency_rounded_down_to_one_digit(self):
        self.assertEqual(weights.WeightScale.weight(5, 10), 500000)
        self.assertEqual(weights.WeightScale.weight(123, 1000), 100000)
        self.assertEqual(weights.WeightScale.weight(299, 1000), 200000)
        self.assertEqual(weights.WeightScale.weight(3, 100000), 30)
        with self.assertRaises(ValueError):
            weights.WeightScale.weight(1, 0)

    def test_a_letter_table_with_a_gap_is_refused_with_the_missing_weight(self):
        letters = weights.read_letters(os.path.join(DATA, "weight_letters.tsv"))
        del letters[next(k for k, v in letters.items() if v == 4000)]
        with self.assertRaisesRegex(ValueError, r"\b4000\b"):
            weights.WeightScale(letters)
        with self.assertRaises(ValueError):
            weights.WeightScale({})


class Spelling(unittest.TestCase):
    def test_toneless(self):
        cases = {"lǜ": "lv", "nüè": "nue", "lüè": "lue", "Zhōng": "zhong", "ê̄": "e", "jù": "ju", "a": "a", " ǎi ": "ai"}
        for given, wanted in cases.items():
            self.assertEqual(pinyin.toneless(given), wanted, given)

    def test_lue_and_nue_have_one_spelling_as_the_composer_writes_them(self):
        for given, wanted in {"lve": "lue", "nüe": "nue", "lue": "lue", "jue": "jue", "lv": "lv"}.items():
            self.assertEqual(pinyin.normalise_syllable(given), wanted, given)
        self.assertTrue(pinyin.is_syllable("lue"))
        self.assertFalse(pinyin.is_syllable("lve"))

    def test_syllables(self):
        self.assertEqual(len(pinyin.SYLLABLES), len(set(pinyin.SYLLABLES)))
        self.assertTrue(400 <= len(pinyin.SYLLABLES) <= 420, len(pinyin.SYLLABLES))
        for s in ("a", "zhuang", "lue", "nv", "er", "shei"):
            self.assertTrue(pinyin.is_syllable(s), s)
        for s in ("ng", "m", "hm", "zh", "lve", "jv", "", "Zhong"):
            self.assertFalse(pinyin.is_syllable(s), s)


class UnihanValues(unittest.TestCase):
    def test_pronunciation_forms(self):
        self.assertEqual(sources.unihan_pronunciations("0121.040:cháng 1456.020:zhǎng"), ["cháng", "zhǎng"])
        self.assertEqual(sources.unihan_pronunciations("zhǎng(1879) cháng(1179)"), ["zhǎng", "cháng"])
        self.assertEqual(sources.unihan_pronunciations("10346.040:bō,bāo,pū"), ["bō", "bāo", "pū"])
        self.assertEqual(sources.unihan_pronunciations("ā"), ["ā"])


class CharacterReadings(unittest.TestCase):
    unihan = {
        "剥": {"kXHC1983": "0037.070:bāo 0082.030:bō", "kMandarin": "bō"},
        "不": {"kXHC1983": "0091.010:bù", "kMandarin": "bù"},
        "嗯": {"kXHC1983": "0811.010:ń 0826.010:ńg", "kMandarin": "ń"},
        "罕": {"kXHC1983": "0490.010:hǎn", "kMandarin": "hǎn"},
        "略": {"kXHC1983": "0761.070:lüè", "kMandarin": "lüè"},
        "沓": {"kTGHZ2013": "1:tà 2:dá", "kMandarin": "tà"},
    }
    rime = hanzi.rime_char_weights([
        ("剥", ["bao"], 12), ("剥", ["bo"], 503), ("不", ["bu"], 590643), ("不", ["dun"], 3),
        ("嗯", ["n"], 31982), ("嗯", ["en"], 31982), ("嗯", ["ng"], 31982), ("略", ["lue"], 9000),
        ("剥削", ["bo", "xue"], 99)])

    def readings(self, char):
        return hanzi.char_readings(char, self.unihan, self.rime)

    def test_ordered_by_rime_weight(self):
        self.assertEqual(self.readings("剥"), ["bo", "bao"])

    def test_rime_readings_unknown_to_the_dictionaries_are_dropped(self):
        self.assertEqual(self.readings("不"), ["bu"])

    def test_character_rime_lacks_keeps_its_mandarin_reading(self):
        self.assertEqual(self.readings("罕"), ["han"])
        self.assertEqual(self.readings("沓"), ["ta"])

    def test_interjection_takes_rime_syllables(self):
        self.assertEqual(self.readings("嗯"), ["en"])

    def test_umlaut_spellings_meet(self):
        self.assertEqual(self.readings("略"), ["lue"])


class CharacterWeights(unittest.TestCase):
    def test_fit_hits_its_two_targets(self):
        freqs = [(6000 - k) * 1000 + 7 for k in range(6000)] + [0] * 763  # distinct: no ties
        a, p = hanzi.fit_power_law(freqs)
        values = sorted((int(a * f ** p + 1e-9) if f else 0 for f in freqs), reverse=True)
        self.assertGreaterEqual(values[hanzi.TOP_COUNT - 1], 999)
        self.assertLess(values[hanzi.TOP_COUNT], 1000)
        self.assertEqual(sum(1 for v in values if v == 0), hanzi.ZERO_COUNT)

    def test_fit_refuses_too_few_frequencies(self):
        with self.assertRaises(ValueError):
            hanzi.fit_power_law([5] * 10)

    def test_fixed_values_radical_rows_cap_and_empty_positions(self):
        positions = gb2312.hanzi_positions()
        freq = {c: 1000 - i // 7 if i < 3600 else 0 for i, c in enumerate(positions) if c}
        freq[positions[gb2312.LEVEL1_END]] = 10 ** 6
        built = hanzi.build_weights(positions, freq, {"的": 7935})
        self.assertEqual(built[positions.index("的")], "7935")
        self.assertEqual(built[gb2312.LEVEL1_END], str(hanzi.RADICAL_ROWS_CAP))
        self.assertEqual([i for i, v in enumerate(built) if v == ""], list(range(3755, 3760)))


class PinyinExtract(unittest.TestCase):
    def test_compact_round_trip(self):
        full = {"银": ["yin"], "行": ["xing"], "走": ["zou"], "银行": ["yin", "hang"], "行走": ["xing", "zou"]}
        lines = extract.compact(full)
        self.assertEqual(lines, ["行\txing", "走\tzou", "银\tyin", "银行\tyin hang"])
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "x.tsv.gz")
            extract.write(path, ["test"], lines)
            with open(path, "rb") as f:
                first = f.read()
            extract.write(path, ["test"], lines)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), first)  # no time stamp
            e = extract.PinyinExtract(path)
        for word, syllables in full.items():
            self.assertEqual(e.pinyin(word), syllables)
        self.assertEqual(e.pinyin("行银"), ["xing", "yin"])
        self.assertEqual(e.pinyin("走x"), ["zou", None])

    def test_malformed_extract_is_reported(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "bad.tsv.gz")
            with gzip.open(path, "wt", encoding="utf-8") as f:
                f.write("银行 yin hang\n")
            with self.assertRaises(sources.SourceError):
                extract.PinyinExtract(path)
            with self.assertRaises(sources.SourceError):
                extract.PinyinExtract(os.path.join(d, "missing.gz"))

    def test_committed_extract_covers_every_hanzi_in_mandarin_syllables(self):
        e = extract.PinyinExtract(os.path.join(DATA, "word_pinyin.tsv.gz"))
        hanzi_chars = gb2312.hanzi_set()
        self.assertEqual(len(hanzi_chars), 6763)
        self.assertTrue(all(len(e.listed.get(c, [])) == 1 for c in hanzi_chars))
        outside = {}
        for word, syllables in e.listed.items():
            self.assertEqual(len(syllables), len(word), word)
            self.assertTrue(all(c in hanzi_chars for c in word), word)
            for s in syllables:
                if not pinyin.is_syllable(s):
                    outside[word] = s
        # pinyin-pro's readings of interjections (n, ng, hm...) are the only exceptions.
        self.assertLessEqual(len(outside), 10, outside)


class WordTables(unittest.TestCase):
    def test_chinese_selection_and_repair(self):
        selected = words.select_chinese({"银行": 5, "银行卡": 3, "AT&T": 3, "一二三四五六": 1, "嗯": 7},
                                        {"银", "行", "卡", "一", "二", "三", "四", "五", "六", "嗯"})
        self.assertEqual(selected, {"银行": 5, "银行卡": 3, "嗯": 7})

        class Extract:
            def pinyin(self, word):
                return {"嗯": ["ng"], "银行": ["yin", "hang"]}.get(word, [None] * len(word))
        scale = weights.WeightScale(weights.read_letters(os.path.join(DATA, "weight_letters.tsv")))
        rows, repaired, overruled = words.chinese_table(
            selected, Extract(), {"嗯": "en", "卡": "ka", "银": "yin", "行": "xing"}, scale)
        self.assertEqual(rows, [("嗯", "en", 7, "a"), ("银行", "yin hang", 5, "a"), ("银行卡", "yin xing ka", 3, "a")])
        self.assertEqual(repaired, 2)
        self.assertEqual(overruled, [])

    def test_rime_reads_the_words_it_lists(self):
        class Extract:
            def pinyin(self, word):
                return {"秘书长": ["mi", "shu", "chang"], "侵略者": ["qin", "lve", "zhe"]}.get(word, [None] * len(word))
        rime = words.rime_word_readings([
            ("秘书长", ["mi", "shu", "zhang"], 1689), ("秘书长", ["mi", "shu", "chang"], 3),
            ("行", ["xing"], 9), ("嗯嗯", ["ng", "ng"], 5), ("银行", ["yin"], 5)])
        self.assertEqual(rime, {"秘书长": ["mi", "shu", "zhang"]})
        scale = weights.WeightScale(weights.read_letters(os.path.join(DATA, "weight_letters.tsv")))
        rows, repaired, overruled = words.chinese_table({"秘书长": 9, "侵略者": 8}, Extract(), {}, scale, rime)
        self.assertEqual([(w, p) for w, p, _, _ in rows], [("秘书长", "mi shu zhang"), ("侵略者", "qin lue zhe")])
        self.assertEqual(repaired, 0)
        self.assertEqual(overruled, [("秘书长", "mi shu chang", "mi shu zhang")])

    def test_english_folding_apostrophes_and_ranks(self):
        levels = {"the": 10, "The": 35, "don't": 10, "éclair": 60, "eclair": 70, "x-ray": 10, "Ann's": 50}
        rows = words.english_table(["the", "The", "don't", "éclair", "eclair", "x-ray", "Ann's", "'tis", "ok"], levels)
        base = words.UNUSED_BASE
        self.assertEqual(rows, [("DON'T", base + 10), ("THE", base + 10), ("ANN'S", base + 50),
                                ("ECLAIR", base + 60), ("OK", base + words.UNRANKED)])

    def test_english_words_in_use_come_first_by_their_counts(self):
        levels = {"that": 10, "target": 10, "and": 10, "add": 10, "zebra": 35}
        use = frequency.use_counts([("that", 700), ("And", 600), ("and", 90), ("add", 680), ("target", 5)],
                                   words.ascii_fold)
        rows = words.english_table(["target", "that", "add", "and", "zebra", "aardvark"], levels, use)
        self.assertEqual(rows, [("THAT", 1), ("AND", 2), ("ADD", 3), ("TARGET", 4),
                                ("ZEBRA", words.UNUSED_BASE + 35),
                                ("AARDVARK", words.UNUSED_BASE + words.UNRANKED)])

    def test_the_frequency_extract_is_whole_and_commonest_first(self):
        rows = frequency.read_frequency_extract(os.path.join(DATA, "en_frequency.tsv.gz"))
        self.assertEqual(len(rows), 74286)
        self.assertEqual(rows[0], ("you", 2134713))
        self.assertTrue(all(a[1] >= b[1] for a, b in zip(rows, rows[1:])))


class Outputs(unittest.TestCase):
    def test_a_table_written_again_unchanged_keeps_its_file_and_time_stamp(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "t.tsv")
            outputs.write_tsv(path, "h", [(1, 2)])
            os.utime(path, (0, 0))
            outputs.write_tsv(path, "h", [(1, 2)])
            self.assertEqual(os.stat(path).st_mtime, 0)
            outputs.write_tsv(path, "h", [(1, 3)])
            self.assertNotEqual(os.stat(path).st_mtime, 0)
            with open(path, encoding="utf-8") as f:
                self.assertEqual(f.read(), "# h\n1\t3\n")
            self.assertEqual(os.listdir(d), ["t.tsv"])


class Sources(unittest.TestCase):
    def write(self, directory, name, text):
        path = os.path.join(directory, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_readers_and_their_errors(self):
        with tempfile.TemporaryDirectory() as d:
            self.assertEqual(sources.read_jieba(self.write(d, "j.txt", "银行 5 n\n行 3\n")), {"银行": 5, "行": 3})
            with self.assertRaises(sources.SourceError):
                sources.read_jieba(self.write(d, "bad.txt", "银行 n 5\n"))
            with self.assertRaises(sources.SourceError):
                sources.read_jieba(os.path.join(d, "none.txt"))
            rime = self.write(d, "r.yaml", "---\nname: x\n...\n\n# c\n剥\tbo\t503\n银行\tyin hang\t9\n")
            self.assertEqual(sources.read_rime(rime), [("剥", ["bo"], 503), ("银行", ["yin", "hang"], 9)])
            with self.assertRaises(sources.SourceError):
                sources.read_rime(self.write(d, "e.yaml", "---\n"))
            os.mkdir(os.path.join(d, "scowl"))
            self.write(d, "scowl/english-words.10", "the\n")
            self.write(d, "scowl/english-words.35", "the\nzebra\n")
            self.write(d, "scowl/british-words.10", "colour\n")
            self.write(d, "scowl/README", "x\n")
            self.assertEqual(sources.read_scowl_levels(os.path.join(d, "scowl")), {"the": 10, "zebra": 35})


if __name__ == "__main__":
    unittest.main()
