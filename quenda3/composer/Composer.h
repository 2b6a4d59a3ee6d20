// The composition as the pages see it: the text composed so far, whether its
// candidate and word bars are shown, and the steps a page takes on it. What
// the composition keeps is private to StrokeComposer (StrokeComposer.h),
// which the frame holds and hands to the pages through PageHost::Composing.
//
// What differs from page to page comes in with the stroke, and what the
// window is to show and type after it goes back as the stroke's answer
// (ComposedPinyin): the composer asks nothing of the window while it takes a
// stroke. Its one call to the window, through ComposerHost (the frame),
// blanks the caption when the composition ends.
#pragma once

#include "quenda3/stroke/StrokeState.h"
#include "quenda3/stroke/TextTypes.h"

namespace korvane {

// The bytes of a candidate bar line and of a word bar line on the page a
// stroke was made on.
struct LineLimits {
  int candidates = 44;
  int words = 44;
  bool operator==(const LineLimits&) const = default;
};

// What a stroke hands to the composer: its path and start key (the builder
// rewrites StrokeCode, StartKey and KeyRunLengths as it goes), the fine unit
// the path was sampled in and the row it was released on; and what its page
// asks of the composition: the lines its bars are packed to, and whether it
// types a stroke's syllables as letters at once.
struct ComposerStroke {
  StrokeState& stroke;
  StrokeResultState& result;
  int fineUnitX;
  int releaseRow;
  LineLimits limits{};
  bool typesSyllables = false;
};

// What a pinyin stroke leaves for the window, once the composer has taken
// it: on a page that types syllables at once, the letters to type (nothing
// stays composed) and no caption: the window shows its kept caption again;
// otherwise the caption to keep and show, the composition with its pinyin
// spelled out.
struct [[nodiscard]] ComposedPinyin {
  CString letters;
  CString caption;
  bool operator==(const ComposedPinyin&) const = default;
};

class ComposerHost {
 public:
  // Shows `text` as the window's caption, without keeping it.
  virtual void ShowWindowCaption(const CString& text) = 0;

 protected:
  ~ComposerHost() = default;
};

class Composer {
 public:
  virtual ~Composer() = default;

  // ---------------------------------------------------------------------
  // Strokes in. A pinyin stroke joins the composition as syllables and
  // gathers their candidates into the candidate bar (or, where the page
  // types syllables at once, leaves them as letters to type); an English
  // stroke adds its letters and ranks the words of the word bar.
  virtual ComposedPinyin BuildPinyinCandidates(const ComposerStroke& stroke) = 0;
  virtual void LookupEnglish(const ComposerStroke& stroke) = 0;

  // ---------------------------------------------------------------------
  // The text and its editing.
  virtual const CString& Text() const = 0;
  // The text with its pinyin spelled out in full (the caption, Enter).
  virtual CString SpelledText() const = 0;
  // The line composed on the standard keyboard replaces the text.
  virtual void SetText(CString text) = 0;
  virtual void ClearText() = 0;
  // Ends the composition: text, bars and picks go, and what the gathering
  // found; the window's caption is blanked.
  virtual void Reset() = 0;
  // Backspace takes the last syllable back (the whole composition when it
  // has one) and marks the composition edited.
  virtual void TakeBackSyllable() = 0;
  // A press on a pinyin page starts a step that is not an edit.
  virtual void ClearEdited() = 0;

  // ---------------------------------------------------------------------
  // The bars on row 0.
  virtual bool HasCandidates() const = 0;
  virtual bool CandidateBarShown() const = 0;
  // Shows the candidate bar when it has lines; hides it.
  virtual void ShowCandidateBar() = 0;
  virtual void HideCandidateBar() = 0;
  virtual bool HasWords() const = 0;
  virtual bool WordBarShown() const = 0;
  // Shows or hides the word bar when it has lines (an empty one stays as it
  // was).
  virtual void ShowWordBar(bool shown) = 0;
};

}  // namespace korvane
