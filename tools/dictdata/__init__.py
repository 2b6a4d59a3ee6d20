"""Readers and builders for Korvane's dictionary data.

The modules turn the installed open dictionaries (jieba, Unihan, rime
pinyin-simp, SCOWL/wamerican) and the committed extracts under data/ into the
intermediate tables that the library generators read. See data/README.md for
the formats.
"""
