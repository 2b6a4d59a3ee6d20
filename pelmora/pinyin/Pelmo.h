// Pelmo, the pinyin pad: a strip of keys written on with strokes (a press on
// an initial key, a drag up across the vowel block that moves next to it, a
// release), three edit keys, and the edit pad where the desktop's input
// method turns the typed pinyin into Chinese. The model works in twips (15 to
// a pixel) in the pad's client area; a thin Qt view draws the labels and
// routes the pointer to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/forms/EditPadInputMethod.h"
#include "pelmora/forms/Forms.h"
#include "pelmora/forms/PadLabel.h"
#include "pelmora/forms/PadWindow.h"
#include "pelmora/forms/Twips.h"
#include "platform/Clipboard.h"
#include "platform/InputMethodSwitch.h"

namespace korvane::pelmora {

// The pad is laid out at 15 twips to a pixel on any screen.
inline constexpr double kPadTwipsPerPixel = 15;
inline constexpr TwipsScale kPadScale(1440 / kPadTwipsPerPixel, 1440 / kPadTwipsPerPixel);
inline constexpr double kPadDesignWidth = 6570;
inline constexpr double kPadDesignHeight = 2790;

// The input method the edit pad makes current when it gets the focus, until
// the user picks another: a setting, fcitx5's pinyin engine by default.
inline constexpr char kPinyinPadSection[] = "PinyinPad";
inline constexpr char kPinyinInputMethodKey[] = "InputMethod";
inline constexpr char kDefaultPinyinInputMethod[] = "pinyin";
// The pinyin input methods that stand in where the framework cannot switch
// to the pad's own: fcitx5's (and ibus-pinyin's) and ibus-libpinyin's.
inline const std::vector<std::string> kPinyinInputMethods = {"pinyin", "libpinyin"};
// The window's title when the pad is loaded, until the caption shows the
// syllables typed (Esc and every change of the edit pad empty it).
inline constexpr char kPelmoTitle[] = "Korvane 拼音板 · 笔划设计 Korvane";

// The pinyin pad needs no more of its window than every pad does.
using PelmoWindow = PadWindow;

// The hand-over to the shape-code pad: show it, then give its edit pad a
// text. Show() is false when there is no pad to show.
class ShapeCodePadOpener {
 public:
  virtual ~ShapeCodePadOpener() = default;
  virtual bool Show() = 0;
  virtual void SetEditText(const std::string& utf8) = 0;
};

// The opener of a build without the shape-code pad: it says so once on
// stderr and shows nothing, so the pinyin pad stays where it is.
class AbsentShapeCodePad : public ShapeCodePadOpener {
 public:
  bool Show() override;
  void SetEditText(const std::string&) override {}

 private:
  bool reported_ = false;
};

// Rewrites a key code of one or two letters into pinyin letters ("Z" → "zh",
// "G" → "ng", …); in a code of two letters the vowels A E O stay as they are.
// (quenda3's composer spells every letter: SpellKeyCodeAllLowered.)
void SpellKeyCodePairVowelsKept(std::string& code);

// The state of the pinyin pad in groups, each reset as a whole by
// assignment from its defaults, so that a field added to a group is reset
// with the others: Pelmo derives from them and names their fields directly.
//   What a press on the keys starts: reset by the press.
struct PelmoStrokeState {
  std::string StrokeCode;
  std::string VowelTrack;
  std::string FunctionKeyCode;
};
//   What the stroke held until its release: reset by the release.
struct PelmoHeldState {
  std::array<std::string, 10> TrackRuns;
  bool InitialPressed = false;
  bool VowelPressed = false;
};
//   The syllables typed since the edit pad last changed: reset by Esc and
//   by a change of the edit pad.
struct PelmoTypedState {
  std::string PieceLengths;
  std::string TypedHistory;
};

class Pelmo : public PelmoStrokeState, public PelmoHeldState, public PelmoTypedState {
 public:
  using KeySender = std::function<void(const std::string& notation)>;

  Pelmo(PelmoWindow& window, KeySender sendKeysNow, Clipboard& clipboard,
        InputMethodSwitch& inputMethods, ShapeCodePadOpener& shapeCodePad,
        std::string inputMethod = kDefaultPinyinInputMethod);

  // Labels in their stacking order, front to back (the edit pad, a widget
  // of the view, lies in front of all of them).
  const std::vector<PadLabel>& Labels() const { return labels_; }
  // The label of the name and index ("key0", 3); throws std::out_of_range
  // when the pad has none.
  const PadLabel& Label(std::string_view name, int index = -1) const;
  const TwipsRect& EditPadBox() const { return text1_; }
  const std::string& Caption() const { return caption_; }

  // Form events.
  void FormLoad();
  void FormResize(double clientWidth, double clientHeight);

  // The pointer in client twips: a press goes to the frontmost label under
  // it (the edit pad first); that label then gets the moves and the release,
  // in its own coordinates, wherever the pointer goes, until the button
  // that pressed is released; other buttons pressed meanwhile are ignored.
  void PointerPress(int button, double x, double y);
  void PointerMove(int buttons, double x, double y);
  void PointerRelease(int button, double x, double y);
  // The label a press at (x, y) goes to by its full name ("Label_bk",
  // "key0(3)"); "Text1" for the edit pad, "" for none.
  std::string ControlAt(double x, double y) const;

  // keyinput1, the stroke surface.
  void Keyinput1MouseDown(int button, double x, double y);
  void Keyinput1MouseMove(int buttons, double x, double y);
  void Keyinput1MouseUp(int button, double x, double y);

  // The edit keys.
  void LabelBkMouseDown();
  void LabelBkMouseUp(double x, double y);
  void LabelEscMouseDown();
  void LabelEscMouseUp(double x, double y);
  void LabelvqMouseDown();
  void LabelvqMouseUp();

  // The edit pad.
  void Text1Change();
  void Text1GotFocus();
  void Text1LostFocus();
  // The edit pad has lost the focus.
  void Text1FocusLeft();
  // Shortly after the edit pad got the focus: makes the pad's input method
  // current again when the input method did not take the first switch (it
  // learns of a new edit pad on its own time). Not when there is no
  // framework to ask.
  void Text1SettleInputMethod();
  // Another input-method framework runs: the pad's input method is chosen
  // again for it.
  void InputMethodFrameworkChanged();

  // The composer and its helpers.
  void ComposeSyllable(std::string& track);
  void SendSyllable(const std::string& piece);

  // Form fields (and those of the state groups above).
  double VowelBlockLeft = 0;
  double VowelBlockTop = 0;
  double OriginLeft = 0;
  double OriginTop = 0;
  double AnchorX = 0;
  double AnchorY = 0;
  std::string ImeLayout;  // the input method's name
  std::string PressedLabel;

 private:
  PadLabel& At(std::string_view name, int index = -1);
  // The edit pad, in front of every label, holds the point.
  bool OnEditPad(double x, double y) const;
  void SaveWindowOrigin();
  void ResetStrokePad();
  void ResetInitialKeys();
  void PlaceVowelBlock(double x, double y);
  void HitInitialKey(int button, double x, double y);
  void HitVowelKey(int button, double x, double y);
  void HitFunctionKey(double x, double y);
  void SendFunctionKey(double x, double y);
  void TrackVowelKeys(double x, double y);
  void SetFeedbackKeys(bool shown);
  void SetCaption(const std::string& caption);
  void SendKeysNow(const std::string& keys);
  // Forgets the syllables typed since the edit pad last changed.
  void ResetTyped();

  PelmoWindow& window_;
  KeySender sendKeysNow_;
  Clipboard& clipboard_;
  InputMethodSwitch& inputMethods_;
  ShapeCodePadOpener& shapeCodePad_;
  std::string startInputMethod_;
  std::vector<PadLabel> labels_;
  TwipsRect text1_;
  std::string caption_;
  std::string captured_;  // the label that holds the pointer, "" for none
  int capturedButton_ = 0;
  double capturedLeft_ = 0, capturedTop_ = 0;
  // Keys dropped for a switch that failed leave no syllables behind, nor
  // does a framework that ended. With none typed the caption stays.
  EditPadInputMethod editPadInputMethod_{inputMethods_, ImeLayout, "the pinyin pad's input method",
                                         [this] {
                                           if (!TypedHistory.empty() || !PieceLengths.empty())
                                             ResetTyped();
                                         }};
};

// The hit cells of the strip (half-open rectangles, client twips).
struct InitialCell {
  const char* code;
  int key0;                 // index of the key label
  const char* otherButton;  // what a press with another button types
  uint32_t back;            // the key's colour at rest
};
// The initial key under (x, y), nullptr for none; the column in *column.
const InitialCell* InitialKeyAt(double x, double y, int* column = nullptr);
struct VowelCell {
  const char* caption;
  int key1;
  const char* pressCode;
  const char* trackCode;
  uint32_t back;
};
// The vowel cell under (x, y) with the block at blockLeft.
const VowelCell* VowelKeyAt(double blockLeft, double x, double y);
struct FunctionCell {
  const char* code;
  int fnkey;  // index of the key label, whose design gives its colour at rest
  const char* keystrokes;
};
const FunctionCell* FunctionKeyAt(double x, double y);

}  // namespace korvane::pelmora
