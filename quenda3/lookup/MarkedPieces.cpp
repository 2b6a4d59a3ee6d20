// The reduction of one marked piece of a stroke's key runs to code letters
// (the pinyin builder, composition/PinyinBuilder.cpp).
#include "common/ByteString.h"
#include "quenda3/lookup/MarkedPieces.h"
#include "quenda3/lookup/SyllableSplitting.h"
#include "quenda3/stroke/SegmentReduction.h"

namespace korvane::lookup {

void ReduceMarkedPiece(CString piece, CString& strokeText) {
  if (FindOneOf(Mid(piece, 1), "$^*#") < 0) return;  // unmarked (or empty)
  const CString first = Left(piece, 1);
  if (IsFinalCodeLetter(first)) {
    pinyin::ReduceSegment(piece);
    if (!piece.empty()) strokeText += piece + '-';
  } else if (IsInitialLetter(first)) {
    pinyin::ReduceInitialSegment(piece);
    if (piece.empty()) return;
    if (IsInitialLetter(Right(strokeText, 1))) strokeText += '-';
    strokeText += piece;
  }
}

}  // namespace korvane::lookup
