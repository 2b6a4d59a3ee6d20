// ZelFrm, the shape-code pad: a strip of keys 1215 twips high (help, the
// key of Label19 and the pinyin key; three function keys; the 6 x 3 grid of
// radical keys; the 2 x 3 candidate pad) over the edit pad Text1.
//
// The form is a model in twips: its labels in stacking order (topmost
// first) with their rectangles, colours, back styles, fonts and captions,
// and the fields and handlers of the pad. The Qt view draws the labels and
// hands it the mouse events of the label under the pointer; everything the
// pad does to the world goes through ZelFrmWindow and the desktop layer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelmora/forms/EditPadInputMethod.h"
#include "pelmora/forms/Forms.h"
#include "pelmora/forms/PadLabel.h"
#include "pelmora/forms/PadWindow.h"
#include "pelmora/forms/Twips.h"
#include "platform/Clipboard.h"
#include "platform/InputMethodSwitch.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"

namespace korvane::pelmora {

inline constexpr int32_t kDefaultImeLayout = static_cast<int32_t>(0xE0200804u);
// The file in Pelmora's configuration directory whose first line names the
// shape-code pad's input method by its layout number.
inline constexpr char kLayoutFileName[] = "Qorkbname";
// The settings section that names the desktop input method of a layout
// number (key: the number as eight upper-case hex digits, "E0200804").
inline constexpr char kInputMethodsSection[] = "InputMethods";
// The input method of the default layout when the settings name none: a
// table input method for the shape-code letters.
inline constexpr char kDefaultShapeCodeInputMethod[] = "zhengma";
inline constexpr char kZelFrmTitle[] = "形码笔画输入板 — 字根笔画设计";
inline constexpr double kStripHeight = 1215;

// The layout number of a line of the layout file: blanks around it, an
// optional sign and decimal digits (a fraction rounds to the nearest whole
// number, a half to the even one), or "&H" and hex digits read as 32 bits.
// Nothing for text that is no number or a number outside the signed 32-bit
// range.
std::optional<int32_t> ParseLayoutNumber(std::string_view line);

// The layout of the pad from the layout file's text (nothing when the file
// is missing or unreadable): the first line's number; otherwise the
// previous layout; the default layout when that is 0.
int32_t LayoutFromFile(const std::optional<std::string>& fileText, int32_t previous);

// The layout number as eight upper-case hex digits ("E0200804").
std::string LayoutKey(int32_t layout);

// What the pad's logic needs of its window.
class ZelFrmWindow : public PadWindow {
 public:
  // Places the edit pad (twips in the client area).
  virtual void PlaceEditPad(const TwipsRect& rect) = 0;
  // Replaces the edit pad's selection with the text (its change handling
  // runs at once).
  virtual void ReplaceSelection(const std::string& text) = 0;
  // The labels changed: draw them again.
  virtual void Repaint() = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};

// Keystroke injection into the focused window without waiting (failures
// are ignored by the pad).
using KeystrokeInjector = std::function<bool(const std::string& notation)>;

// The phrase-hint table: writes the pad's HintStrings and PickSlots for a
// code. The pad's own lookup calls it after emptying the hints and
// resetting the pick slots; it returns whether an entry matched.
using PhraseHintLookup =
    std::function<bool(const std::string& code, std::array<std::string, 6>& hints,
                       std::array<std::string, 48>& pickSlots)>;

struct ZelFrmServices {
  KeystrokeInjector keys;
  Clipboard& clipboard;
  InputMethodSwitch& inputMethods;
  Launcher& launcher;
  Settings& settings;
  // Reads the layout file's text; nothing when it is missing or unreadable.
  std::function<std::optional<std::string>()> readLayoutFile;
  PhraseHintLookup hints;  // empty: no table, every code matches nothing
  // Keystroke injection that waits until the keys are handled.
  KeystrokeInjector keysAndWait;
  // The path of the pad's word file.
  std::function<std::string()> wordFile;
  // Shows the pinyin pad with the text for its edit pad.
  std::function<void(const std::string& text)> showPinyinPad;
};

// The cell of the candidate pad ("+1" .. "+6" as 1 .. 6) that holds the
// point (twips in Label13; the lines between cells belong to none): 0 for
// none.
int PadCellAt(double x, double y);
// The pick slot of a pad stroke from start cell to end cell (1 .. 6), or
// to 7 (out right of or above the pad) or 8 (out left of or below it); -1
// for no stroke.
int PickSlotIndex(int start, int end);

// The composition of the pad in groups, each reset as a whole by assignment
// from its defaults, so that a field added to a group is reset with the
// others: ZelFrm derives from them and names their fields directly.
//   The code and the input-method keys typed for it.
struct ZelCodeState {
  std::string CompositionCode, TypedImeKeys, ImeKeyLengths, TokenLengths;
};
//   The records of the strokes of the code, which a click on the edit pad
//   replays in another segmentation.
struct ZelStrokeRecords {
  std::string StartCells, EndCells, StrokeKinds;
};
//   The caption's echo of the strokes and the keys typed after the code.
struct ZelEchoState {
  std::string StrokeEcho, ImeKeySuffix;
};

class ZelFrm : public ZelCodeState, public ZelStrokeRecords, public ZelEchoState {
 public:
  ZelFrm(ZelFrmWindow& window, ZelFrmServices services);

  // --- the form ---
  // The labels (the grid picture Image1(0) among them) in stacking order,
  // front to back.
  const std::vector<PadLabel>& Controls() const { return controls_; }
  // The control of a name and index; nullptr when the form has none.
  const PadLabel* Find(std::string_view name, int index = -1) const;
  // The topmost label whose rectangle holds the point (form twips),
  // transparent ones included; the picture takes no mouse. nullptr for none.
  const PadLabel* LabelAt(double x, double y) const;

  void FormLoad();
  void FormResize();
  void SaveWindowOrigin();
  // The window slide of a move over Label11 or Label13 (X, Y in the label).
  void SlideMove(int button, double x, double y);
  void ResetKeyColours();
  void AltKeyColours();
  void Text1GotFocus();
  void Text1LostFocus();
  // The edit pad has lost the focus.
  void Text1FocusLeft();
  // Shortly after the edit pad got the focus: makes the pad's input method
  // current again when the input method did not take the first switch (it
  // learns of a newly focused edit pad on its own time). Not when there is
  // no framework to ask.
  void Text1SettleInputMethod();
  // Another input-method framework runs: the pad's input method is chosen
  // again for it.
  void InputMethodFrameworkChanged();
  void Text1DblClick();
  // The edit pad's text changed (typed, committed or set).
  void Text1Change();

  // --- mouse events of the labels (X, Y in twips relative to the label) ---
  void MouseDown(const std::string& name, int index, int button, double x, double y);
  void MouseMove(const std::string& name, int index, int button, double x, double y);
  void MouseUp(const std::string& name, int index, int button, double x, double y);

  // --- the grid ---
  void Label11MouseDown(int button, double x, double y);
  void Label11MouseUp(int button, double x, double y);

  // --- the candidate pad and the pinyin key ---
  void Label13MouseDown(int button, double x, double y);
  void Label13MouseUp(int button, double x, double y);
  void LabelpyMouseDown();
  void LabelpyMouseUp();
  // Picks the input method's first candidate: its slot while a composition
  // is pending, else "1".
  void PickFirstCandidate();

  // --- the function keys: special key (copy mode), Backspace (clear),
  // Esc (Enter), help (word file), the key of Label19 ---
  void Label7MouseDown(int button);
  void Label7MouseUp(int button, double x, double y);
  void Label8MouseDown(int button);
  void Label8MouseUp(int button, double x, double y);
  void Label12MouseDown();
  void Label12MouseUp(int button, double x, double y);
  void Label16MouseDown();
  void Label16MouseUp(double x, double y);
  void Label19MouseDown();
  void Label19MouseUp(double x, double y);
  void StartHelpViewer();
  void OpenWordFile();

  // --- re-segmentation: a click on the edit pad types the pending strokes
  // again in another segmentation ---
  void Text1Click();
  void ReplayCellStroke(const std::string& a, const std::string& b);
  void ReplayStroke(const std::string& a, const std::string& b);
  void ReplayAsRecorded(const std::string& a, const std::string& b);

  // --- hints ---
  void ShowLeftHints();
  void ClearLeftHints();
  void ShowRightHints();
  void ClearRightHints();
  void ShowHintStrings();
  void SetPadLabels(const std::array<std::string, 6>& captions);
  void HidePadLabels();
  void ShowPadLabels();
  void LookupHints(const std::string& code);
  void ResetPickSlots();

  // --- the composition ---
  void TokenToImeKeys(const std::string& token);
  void SendComposition(const std::string& token);
  void ReplayComposition(const std::string& token);
  void EchoStrokeInCaption(const std::string& start, const std::string& end);
  void SendKeystrokes(const std::string& keys);
  void SendPickKeys(std::string& keys);
  // Empties the composition (code, typed letters, digit strings, suffix,
  // stroke records, echo); a full reset empties the replayed tokens too.
  void ResetComposition();
  void FullReset();
  // The groups of the composition, each reset as a whole.
  void ResetCode() { static_cast<ZelCodeState&>(*this) = ZelCodeState{}; }
  void ResetStrokeRecords() { static_cast<ZelStrokeRecords&>(*this) = ZelStrokeRecords{}; }
  void ResetEcho() { static_cast<ZelEchoState&>(*this) = ZelEchoState{}; }

  // --- fields ---
  // (the composition's groups are the bases above)
  std::string LastImeKeys, ReplayTokens;
  std::string PressedKey, StartCell, EndCell, PadStartCell;
  bool CopyToClipboard = false;
  bool HintNotFound = false;
  bool Dragging = false;
  double AnchorX = 0, AnchorY = 0, OriginLeft = 0, OriginTop = 0;
  int32_t ImeLayout = 0;       // the layout number read at load
  std::string ImeInputMethod;  // the input method the edit pad activates
  std::array<std::string, 6> HintStrings, ShownHints, ShownPadLabels;
  std::array<std::string, 48> PickSlot;
  std::string Caption;

 private:
  PadLabel* Mutable(std::string_view name, int index);
  PadLabel* KeyFace(int column, int row);
  void SetBack(PadLabel* c, uint32_t colour);
  void SetCaptionOf(PadLabel* c, const std::string& caption);
  void SetOpaque(PadLabel* c, bool opaque);
  // Shows or clears the radical panel of the label array (Label9: left,
  // Label10: right).
  void SetPanel(const char* name, bool shown);
  void ComposeSteps(const std::string& token);
  void StartStroke();
  // Classifies a grid release and sends its token; true for the cancel
  // corner.
  bool GridRelease(double x, double y);
  void SendToken(const std::string& token);
  void SendKeystrokesAndWait(const std::string& keys);
  // Takes back the last token: its letters in the input method, its
  // characters in the code and its entry in the stroke records.
  void EraseLastToken();
  void EmptyCodeAndRecords();
  // Forgets the composition whose keys were not typed, and its echo.
  void DropComposition();
  std::string InputMethodOfLayout(int32_t layout);
  ZelFrmWindow& window_;
  ZelFrmServices services_;
  std::vector<PadLabel> controls_;
  bool loaded_ = false;
  // Keys dropped for a switch that failed leave no composition behind.
  EditPadInputMethod editPadInputMethod_{services_.inputMethods, ImeInputMethod,
                                         "the shape-code pad's input method",
                                         [this] { DropComposition(); }};
};

// Whether a kind pattern of the re-segmentation rules ("ss[c,l,z]")
// matches the whole kind string.
bool KindsMatch(std::string_view pattern, std::string_view kinds);
// The replay of the rule that names the kind string ("X(S1,E2) R(3)"), or
// nullptr when no rule does.
const char* ReplayFor(std::string_view kinds);

// A radical a grid key stands for besides its main one
// (shapecode::KeyRadical): the i-th (0 to 2), in the order the grid picture
// places them (top right, bottom left, bottom right); "" where the key has
// fewer. The key is named column first ("a1").
std::string SecondaryRadical(std::string_view columnFirstKey, int i);

// The pad legends shown on the candidate pad after the edit pad changes.
extern const std::array<std::string, 6> kPadLegends;

}  // namespace korvane::pelmora
