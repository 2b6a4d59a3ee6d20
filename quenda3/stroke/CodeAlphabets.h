// The three written forms of pinyin and the translations between them: plain
// pinyin, the compact composition alphabet (C S Z for ch sh zh, G N for the
// finals ng n, V for u-umlaut) and the dictionary key alphabet.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::pinyin {

// The key position (compact letters, and for a longer key a vowel with its
// final) in the dictionary key alphabet; the rest spelled out.
void ToLibraryKey(CString& key, CString& rest);
// A piece of a dictionary key, spelled out.
void FromLibraryKey(CString& piece);
// A plain syllable in the compact alphabet.
void CompactSyllable(CString& syllable);
// A code of one or two compact characters, each spelled out in lower case
// (the compact letters, A E O R V and H lowered): the key codes of the
// composer. Pelmora's pads keep the vowels of a pair (SpellKeyCodePairVowelsKept).
void SpellKeyCodeAllLowered(CString& piece);
// 1 for one vowel letter (either case), else 0.
int IsVowelLetter(const CString& letter);

}  // namespace korvane::pinyin
