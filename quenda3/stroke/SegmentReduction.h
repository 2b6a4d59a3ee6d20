// Syllable segment reduction: the turn marks of a piece of stroke code pick
// the letters of its syllable.
#pragma once

#include "quenda3/stroke/TextTypes.h"

namespace korvane::pinyin {

void ReduceSegment(CString& segment);
void ReduceInitialSegment(CString& segment);
// Letters of all marks in order and their count; the segment itself when
// it holds no mark.
void CollectMarkedLetters(const CString& segment, CString& letters, int& count);
// First mark at position 1 or later whose letter is 'c', 'z' or 's': the
// letter in upper case and the mark's position. False when there is none.
bool FirstMarkedRetroflex(const CString& segment, char& letter, int& markPos);
// When the segment (of at least two characters) ends with a mark: the
// mark's letter and that letter's position. False otherwise.
bool LastMarkedLetter(const CString& segment, char& letter, int& letterPos);
// The characters at even positions before the last mark, and the mark's
// position. False when there is no mark.
bool KeepPairsToLastMark(const CString& segment, CString& kept, int& markPos);

}  // namespace korvane::pinyin
