// The labels both stroke pads are made of: a rectangle in twips of the pad's
// client area, its colours and back style, its caption and the font the
// caption is drawn in. A pad keeps its labels in stacking order, front to
// back; its Qt view draws them back to front (pelmora/app/PadPainting.h) and
// turns the pointer into twips for the pad.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelmora/forms/Twips.h"

namespace korvane::pelmora {

// Colours are &HBBGGRR values, or system colours &H80000000 + index.
inline constexpr uint32_t kSysWindowBackground = 0x80000005;
inline constexpr uint32_t kSysMenuText = 0x80000007;
inline constexpr uint32_t kSysWindowText = 0x80000008;
inline constexpr uint32_t kSysHighlight = 0x8000000D;
inline constexpr uint32_t kSysHighlightText = 0x8000000E;
inline constexpr uint32_t kSysButtonFace = 0x8000000F;
inline constexpr uint32_t kDefaultColour = 0xFFFFFFFF;  // the platform's default
inline constexpr uint32_t kHighlightColour = 0xFFFF00;  // a touched key (cyan)
inline constexpr uint32_t kPressedColour = 0xC0C0C0;    // a held key
inline constexpr uint32_t kModeKeyColour = 0x80FF;      // the key to the other pad

// The families the pads name: the platform's own, a fixed-width one for
// the pinyin pad's letters, and 宋体 for Chinese.
enum class LabelFamily { System, Fixedsys, Song };

struct LabelFont {
  LabelFamily family = LabelFamily::Song;
  double points = 9;
  bool bold = false;
};

inline std::string FullLabelName(std::string_view name, int index) {
  std::string full(name);
  return index < 0 ? full : full + "(" + std::to_string(index) + ")";
}

struct PadLabel {
  std::string name;  // "keyinput1", "Label10", …
  int index = -1;    // its index in a control array; -1 for none
  TwipsRect rect;
  uint32_t back = 0;
  uint32_t fore = 0;
  bool opaque = false;
  std::string caption;  // UTF-8
  LabelFont font;
  bool picture = false;  // draws a picture of the pad's own and takes no pointer

  // "key0(3)" for a label of an array, else the name.
  std::string FullName() const { return FullLabelName(name, index); }
  bool Contains(double x, double y) const { return rect.Contains(x, y); }
};

// The label of the name and index; nullptr when there is none.
inline const PadLabel* FindLabel(const std::vector<PadLabel>& labels, std::string_view name,
                                 int index = -1) {
  for (const PadLabel& l : labels)
    if (l.name == name && l.index == index) return &l;
  return nullptr;
}
inline PadLabel* FindLabel(std::vector<PadLabel>& labels, std::string_view name, int index = -1) {
  return const_cast<PadLabel*>(FindLabel(std::as_const(labels), name, index));
}

// The frontmost label that holds the point and takes the pointer (labels
// front to back); nullptr for none.
inline const PadLabel* LabelAt(const std::vector<PadLabel>& labels, double x, double y) {
  for (const PadLabel& l : labels)
    if (!l.picture && l.Contains(x, y)) return &l;
  return nullptr;
}

// A release over the key that was pressed (x, y relative to it): its left,
// top and bottom edges count in, its right edge out.
inline bool ReleasedOnKey(double x, double y, double width, double height) {
  return x >= 0 && x < width && y >= 0 && y <= height;
}

// The characters of a UTF-8 text: an edit pad is cleared with a Backspace
// for each.
inline size_t CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace korvane::pelmora
