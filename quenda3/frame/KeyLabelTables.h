// The key-label tables: the constant labels that every keyboard page draws
// and compares, 219 tables H0..H218 holding 501 GBK byte strings in all.
//
// Each table is a global constant named by its number: an array of strings
// (elements next to each other in index order, so a reader may index forward
// from a reference into the middle of an array) or a single string. The
// tables live in static storage for the whole run: every element keeps one
// address, and readers such as CMainFrame::CurrentKeyLabel hold pointers to
// elements. Equal strings in different tables are separate objects
// ("PY3" is H79, H85, H199[5], H200[0] and H203[0]).
//
// The strings are constructed in table order by the static initialiser of
// KeyLabelTables.cpp, before main runs. Their addresses are usable anywhere,
// their contents from main on: do not copy a label in another file's static
// initialiser.
//
// Labels are compared byte for byte: blanks are part of them (" j", "SP ",
// "  丑"), and the empty strings are real entries.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

using CString = std::string;  // GBK bytes

inline constexpr int KeyLabelTableCount = 219;

// The product title, H218, and the caption the main window starts with:
// ProductName, a hyphen, MakerWebAddress and "-invention & design".
inline constexpr std::string_view ProductName = "Korvane";
inline constexpr std::string_view MakerWebAddress = "www.korvane.net";

// One table as a run of strings: a single string is a run of one.
struct KeyLabelTable {
  int number;             // n of Hn
  const CString* labels;  // element 0 (the string itself for a single)
  int count;              // number of elements
  bool isArray;           // false for a plain single string

  const CString& operator[](int index) const { return labels[index]; }
  std::span<const CString> Labels() const { return {labels, static_cast<std::size_t>(count)}; }
};

// All tables, H0..H218: KeyLabelTables()[n].number == n.
std::span<const KeyLabelTable> KeyLabelTables();

// A named run of consecutive tables, first..last inclusive.
struct KeyLabelGroup {
  std::string_view name;
  int first;
  int last;

  constexpr int Count() const { return last - first + 1; }
  constexpr bool Contains(int table) const { return table >= first && table <= last; }
  std::span<const KeyLabelTable> Tables() const {
    return KeyLabelTables().subspan(static_cast<std::size_t>(first),
                                    static_cast<std::size_t>(Count()));
  }
};

// Pairs of punctuation labels.
inline constexpr KeyLabelGroup PunctuationPairLabels{"PunctuationPairLabels", 0, 3};
// The two labels of each face-switch key.
inline constexpr KeyLabelGroup FaceKeyLabels{"FaceKeyLabels", 4, 5};
// The two labels of each language-switch key.
inline constexpr KeyLabelGroup LanguageKeyLabels{"LanguageKeyLabels", 6, 9};
// The number-row keys: shifted label, then unshifted label.
inline constexpr KeyLabelGroup DigitRowLabels{"DigitRowLabels", 10, 22};
// F1..F12.
inline constexpr KeyLabelGroup FunctionKeyLabels{"FunctionKeyLabels", 23, 34};
// The punctuation keys: shifted label, then unshifted label.
inline constexpr KeyLabelGroup PunctuationKeyLabels{"PunctuationKeyLabels", 35, 42};
// The pair of labels on the symbol face of the letter pages.
inline constexpr KeyLabelGroup AlphaKeyLabels{"AlphaKeyLabels", 43, 43};
// The three letter rows in keyboard order, lower case, then upper case.
inline constexpr KeyLabelGroup LetterRowLabels{"LetterRowLabels", 44, 49};
// The named keys (Esc .. Space).
inline constexpr KeyLabelGroup SpecialKeyLabels{"SpecialKeyLabels", 50, 77};
// Page-switch keys and pop-up keys of the special pages.
inline constexpr KeyLabelGroup PageKeyLabels{"PageKeyLabels", 78, 88};
// One string per letter, row by row, each row lower case then upper case.
inline constexpr KeyLabelGroup LetterLabels{"LetterLabels", 89, 140};
// Keypad faces, row by row: H141 digits (4x5), H142 stock amounts (2x8),
// H143 navigation (4x5).
inline constexpr KeyLabelGroup KeypadLayouts{"KeypadLayouts", 141, 143};
// Five-cell rows of the ten-column letter pages.
inline constexpr KeyLabelGroup TopRowLabels{"TopRowLabels", 144, 147};
// The twenty one-letter pinyin initials.
inline constexpr KeyLabelGroup InitialLabels{"InitialLabels", 148, 148};
// zh, sh, ch in both cases, final fragments, final sets of the overlays.
inline constexpr KeyLabelGroup FinalLabels{"FinalLabels", 149, 181};
// Radical pairs of the radical page (H182-H197) and its function keys
// (H198, H199).
inline constexpr KeyLabelGroup RadicalLabels{"RadicalLabels", 182, 199};
// The page menu, in the order of pages 5, 7, 8, 6, 0, 9, 3 and 1.
inline constexpr KeyLabelGroup PageMenuLabels{"PageMenuLabels", 200, 200};
// Parts of the page menu and of the Space and Shift pop-ups.
inline constexpr KeyLabelGroup PopupRowLabels{"PopupRowLabels", 201, 209};
// Amount units, alone and followed by "+回车".
inline constexpr KeyLabelGroup AmountUnitLabels{"AmountUnitLabels", 210, 217};
// The product title.
inline constexpr KeyLabelGroup ProductTitleLabel{"ProductTitleLabel", 218, 218};

// The groups in table order; together they cover H0..H218 once.
inline constexpr KeyLabelGroup KeyLabelGroups[] = {
    PunctuationPairLabels, FaceKeyLabels,  LanguageKeyLabels, DigitRowLabels,   FunctionKeyLabels,
    PunctuationKeyLabels,  AlphaKeyLabels, LetterRowLabels,   SpecialKeyLabels, PageKeyLabels,
    LetterLabels,          KeypadLayouts,  TopRowLabels,      InitialLabels,    FinalLabels,
    RadicalLabels,         PageMenuLabels, PopupRowLabels,    AmountUnitLabels, ProductTitleLabel,
};

// The tables. Arrays carry their element counts; the rest are single strings.

// PunctuationPairLabels
extern const CString H0[2], H1[2], H2[2], H3[2];

// FaceKeyLabels
extern const CString H4[2], H5[2];

// LanguageKeyLabels
extern const CString H6[2], H7[2], H8[2], H9[2];

// DigitRowLabels
extern const CString H10[2], H11[2], H12[2], H13[2], H14[2], H15[2], H16[2], H17[2], H18[2], H19[2],
    H20[2], H21[2], H22[2];

// FunctionKeyLabels
extern const CString H23, H24, H25, H26, H27, H28, H29, H30, H31, H32, H33, H34;

// PunctuationKeyLabels
extern const CString H35[2], H36[2], H37[2], H38[2], H39[2], H40[2], H41[2], H42[2];

// AlphaKeyLabels
extern const CString H43[2];

// LetterRowLabels
extern const CString H44[10], H45[9], H46[7], H47[10], H48[9], H49[7];

// SpecialKeyLabels
extern const CString H50, H51, H52, H53, H54, H55, H56, H57, H58, H59, H60, H61, H62, H63, H64, H65,
    H66, H67, H68, H69, H70, H71, H72, H73, H74, H75, H76, H77;

// PageKeyLabels
extern const CString H78, H79, H80, H81, H82, H83, H84, H85, H86, H87, H88;

// LetterLabels
extern const CString H89, H90, H91, H92, H93, H94, H95, H96, H97, H98, H99, H100, H101, H102, H103,
    H104, H105, H106, H107, H108, H109, H110, H111, H112, H113, H114, H115, H116, H117, H118, H119,
    H120, H121, H122, H123, H124, H125, H126, H127, H128, H129, H130, H131, H132, H133, H134, H135,
    H136, H137, H138, H139, H140;

// KeypadLayouts
extern const CString H141[20], H142[16], H143[20];

// TopRowLabels
extern const CString H144[5], H145[5], H146[5], H147[5];

// InitialLabels
extern const CString H148[20];

// FinalLabels
extern const CString H149, H150, H151, H152, H153, H154, H155[2], H156[2], H157, H158, H159, H160,
    H161, H162, H163, H164, H165, H166, H167, H168, H169[1], H170[1], H171[8], H172[8], H173[4],
    H174[3], H175[8], H176[5], H177[6], H178[4], H179[2], H180[3], H181[3];

// RadicalLabels
extern const CString H182[12], H183[12], H184[12], H185[2], H186[2], H187[2], H188[2], H189[2],
    H190[2], H191[2], H192[2], H193[2], H194[2], H195[2], H196[2], H197[2], H198[6], H199[6];

// PageMenuLabels
extern const CString H200[8];

// PopupRowLabels
extern const CString H201[3], H202[3], H203[1], H204[1], H205, H206, H207[5], H208[1], H209[1];

// AmountUnitLabels
extern const CString H210, H211, H212, H213, H214, H215, H216, H217;

// ProductTitleLabel
extern const CString H218;

}  // namespace korvane
