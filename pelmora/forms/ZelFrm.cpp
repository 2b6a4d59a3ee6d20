// The shape-code pad as a form: its layout setting and input method, loading,
// resizing, the slide, the edit pad, and the routing of the pointer to the
// handlers of its labels (ZelFrmGrid, ZelFrmKeys, ZelFrmCandidatePad).
#include "pelmora/forms/ZelFrm.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pelmora/forms/FrmMain.h"
#include "pelmora/forms/ZelFrmParts.h"
#include "platform/InstalledInputMethods.h"

namespace korvane::pelmora {

// Entry i goes with cell i + 1 of the candidate pad and lists its tap, its stroke out right or
// above, and its stroke out left or below. Entry 1, "4 5  6", is what Label13MouseUp types for
// cell 2, so a change here needs the same change in its digit table or in the slots of
// Text1Change.
const std::array<std::string, 6> kPadLegends = {" ，、  。", " 4 5  6",  " 1 2  3",
                                                " ；：  ？", "0“” 转换", " 7 8  9"};

namespace {

// The carriage return counts as a blank because LayoutFromFile cuts its line at the line feed
// only; a file with CR LF line ends would otherwise fail to parse.
std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::optional<int32_t> ParseLayoutNumber(std::string_view line) {
  std::string s = Trim(line);
  if (s.empty()) return std::nullopt;
  // A bare "&H" fails the length test, falls through to the decimal branch and is refused there
  // because '&' is no digit.
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    std::string hex = s.substr(2);
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow.
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : hex) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                             ? c - '0'
                                             : (std::tolower(c) - 'a' + 10));
    }
    // Values from &H80000000 up turn negative: &HE0200804 becomes -534771708, the same number as
    // kDefaultImeLayout.
    return static_cast<int32_t>(v);
  }
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string whole, fraction;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) fraction += s[i++];
  }
  // Anything left over, as in "12a" or "1.2.3", refuses the whole line, while "5." and ".5" pass
  // because one side of the point is enough.
  if (i != s.size() || (whole.empty() && fraction.empty())) return std::nullopt;
  // The length limit keeps std::stod away from numbers too big for a double, for which it throws.
  // Leading zeros count towards the 12 digits.
  if (whole.size() > 12) return std::nullopt;
  double value =
      std::stod((whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction));
  value = std::nearbyint(value);  // to the nearest, a half to the even one
  if (negative) value = -value;
  // The range is tested after rounding, since 2147483647.5 rounds up out of it, and before the
  // cast, which is undefined for a double that does not fit.
  if (value < -2147483648.0 || value > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t LayoutFromFile(const std::optional<std::string>& fileText, int32_t previous) {
  int32_t layout = previous;
  if (fileText) {
    std::string_view text = *fileText;
    // Without a line feed find returns npos, and substr then takes the whole text as the first
    // line.
    std::string_view first = text.substr(0, text.find('\n'));
    if (std::optional<int32_t> n = ParseLayoutNumber(first)) layout = *n;
  }
  // A 0 read from the file also ends up here, so it selects the default layout and not the
  // previous one.
  return layout == 0 ? kDefaultImeLayout : layout;
}

std::string LayoutKey(int32_t layout) {
  // Eight digits and the closing null. The cast to unsigned keeps a negative layout at eight
  // digits: -534771708 gives "E0200804".
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<uint32_t>(layout));
  return buffer;
}

// --- loading, resizing, the slide, colours, focus -------------------------

std::string ZelFrm::InputMethodOfLayout(int32_t layout) {
  // The setting is asked first, so it can replace the built-in input method of the default layout
  // too.
  if (std::optional<std::string> named =
          services_.settings.Read(kInputMethodsSection, LayoutKey(layout)))
    return Trim(*named);
  if (layout == kDefaultImeLayout) return kDefaultShapeCodeInputMethod;
  std::fprintf(stderr, "pelmora: no input method is named for the layout %s (setting %s/%s)\n",
               LayoutKey(layout).c_str(), kInputMethodsSection, LayoutKey(layout).c_str());
  return {};
}

void ZelFrm::FormLoad() {
  CopyToClipboard = true;
  Guarded("loading the shape-code pad", [&] {
    ShownHints.fill("0");
    ShownPadLabels.fill("0");
    HintStrings.fill("");
  });
  // The slide starts from this origin and Label13MouseUp moves the window back to it, so it has to
  // be known before the first press.
  Guarded("the shape-code pad's place", [&] { SaveWindowOrigin(); });
  Guarded("the shape-code pad's layout file", [&] {
    std::optional<std::string> text =
        services_.readLayoutFile ? services_.readLayoutFile() : std::nullopt;
    // ImeLayout is 0 until a load sets it, so a first load without a readable number gives the
    // default layout. The input method on the next line is derived from the result, which fixes
    // the order of the two.
    ImeLayout = LayoutFromFile(text, ImeLayout);
    ImeInputMethod = InputMethodOfLayout(ImeLayout);
  });
  // The table input methods that stand in where the framework cannot switch
  // to the layout's own; the first switch goes out once it is chosen.
  std::vector<std::string> tables = TableInputMethods(ImFramework::Fcitx5);
  // The Fcitx5 names stay ahead of the Ibus names in the one list handed to Choose.
  for (const std::string& name : TableInputMethods(ImFramework::Ibus)) tables.push_back(name);
  // The caption says "No input method" while it holds, and then shows the
  // strokes echoed, or the pad's title, again.
  editPadInputMethod_.Choose(tables, [this](const std::string& message) {
    Caption = !message.empty() ? message : !StrokeEcho.empty() ? StrokeEcho : kZelFrmTitle;
    window_.SetCaption(Caption);
  });
  editPadInputMethod_.Activate();
  loaded_ = true;
  window_.SetCaption(Caption);
}

void ZelFrm::FormResize() {
  auto [width, height] = window_.ClientSize();
  // A client area 4000 wide and 3215 high puts the edit pad at top 1215 with height 2000.
  window_.PlaceEditPad(EditPadBelowStrip(kStripHeight, width, height));
}

// Call it only while the window is at rest: during a slide it would make the shifted place the one
// the pad returns to.
void ZelFrm::SaveWindowOrigin() {
  auto [left, top] = window_.Position();
  OriginLeft = left;
  OriginTop = top;
}

// The anchor is the origin plus half the x of the press, so the window shifts against the pointer
// by half the change in x. With origin 1000 and a press at 200 the anchor is 1100; a move to 600
// puts the left edge at 800. The same holds for y.
void ZelFrm::SlideMove(int button, double x, double y) {
  if (button == kLeftButton && Dragging && MaySlide(window_))
    window_.MoveTo(AnchorX - x / 2, AnchorY - y / 2);
}

void ZelFrm::Text1GotFocus() {
  editPadInputMethod_.Activate();
  window_.PutCaretAtEnd();
}

void ZelFrm::Text1SettleInputMethod() { editPadInputMethod_.Settle(); }

void ZelFrm::Text1LostFocus() { editPadInputMethod_.NoteCurrent(); }

void ZelFrm::Text1FocusLeft() { editPadInputMethod_.FocusLeft(); }

void ZelFrm::InputMethodFrameworkChanged() { editPadInputMethod_.FrameworkChanged(); }

void ZelFrm::Text1DblClick() {
  AltKeyColours();
  StartHelpViewer();
}

void ZelFrm::StartHelpViewer() {
  // The help viewer: the desktop's help browser on the pad's help page.
  const std::string viewer = "yelp";
  // Start is tried only for an installed viewer; failure of either call leads to both the log line
  // and the message.
  if (!services_.launcher.Installed(viewer) ||
      !services_.launcher.Start(viewer, {"help:korvane-shape-code"})) {
    std::fprintf(stderr, "pelmora: the help viewer %s could not be started\n", viewer.c_str());
    window_.ShowMessage("The help viewer (" + viewer +
                        ") is not installed or could not be started.");
  }
}

void ZelFrm::OpenWordFile() {
  // The word file lives beside the settings; it opens in the editor of the
  // start window's setting "Editor" (else the desktop's opener).
  if (!services_.wordFile) return;
  std::string path = services_.wordFile();
  std::optional<std::string> editor = services_.settings.Read(kSettingsSection, "Editor");
  FileOpening opening = DecideFileOpening(path, editor.value_or(""));
  // For these two routes the decision already holds the program and its arguments; for the others
  // only its reason is logged.
  if (opening.route == FileOpening::Route::Editor || opening.route == FileOpening::Route::Opener)
    services_.launcher.Start(opening.program, opening.args);
  else
    std::fprintf(stderr, "pelmora: the word file %s is not opened: %s\n", path.c_str(),
                 opening.reason.c_str());
}

// This also runs for the pad's own edits: a digit that Label13MouseUp puts in through
// ReplaceSelection comes back here at once.
void ZelFrm::Text1Change() {
  FullReset();
  ResetKeyColours();
  ShowPadLabels();
  SetPadLabels(kPadLegends);
  // The numbers are those of PickSlotIndex: 24 is a tap on cell 5, 36 a stroke from cell 1 out
  // right or above, 42 one from cell 1 out left or below. Slots 37, 38 and 41 are blank because
  // the digit table of Label13MouseUp answers those strokes while no code is pending. Slots not
  // listed are left as they are.
  const std::pair<int, const char*> slots[] = {
      {0, "，"},  {6, "；"},  {18, "；"}, {24, "0"},  {36, "、"}, {39, "："},
      {40, "“”"}, {42, "。"}, {43, "？"}, {45, "？"}, {12, ""},   {37, ""},
      {38, ""},   {41, ""},   {44, ""},   {46, ""},   {47, ""},
  };
  for (auto [slot, keys] : slots) PickSlot[static_cast<size_t>(slot)] = keys;
  if (CopyToClipboard) {
    // The clipboard gets the whole text of the edit pad after each change, not just the part that
    // changed.
    Guarded("copying the edit pad", [&] {
      services_.clipboard.Clear();
      services_.clipboard.SetText(window_.EditText());
    });
  }
}

// --- mouse routing ---------------------------------------------------------

void ZelFrm::MouseDown(const std::string& name, int index, int button, double x, double y) {
  (void)index;
  // A name that matches no line is ignored.
  if (name == "Label11") Label11MouseDown(button, x, y);
  if (name == "Label13") Label13MouseDown(button, x, y);
  if (name == "Labelpy") LabelpyMouseDown();
  if (name == "Label7") Label7MouseDown(button);
  if (name == "Label8") Label8MouseDown(button);
  if (name == "Label12") Label12MouseDown();
  if (name == "Label16") Label16MouseDown();
  if (name == "Label19") Label19MouseDown();
}

void ZelFrm::MouseMove(const std::string& name, int index, int button, double x, double y) {
  (void)index;
  // Only the grid and the candidate pad slide the window; moves over other labels do nothing.
  if (name == "Label11" || name == "Label13") SlideMove(button, x, y);
}

void ZelFrm::MouseUp(const std::string& name, int index, int button, double x, double y) {
  (void)index;
  if (name == "Label11") Label11MouseUp(button, x, y);
  if (name == "Label13") Label13MouseUp(button, x, y);
  if (name == "Labelpy") LabelpyMouseUp();
  if (name == "Label7") Label7MouseUp(button, x, y);
  if (name == "Label8") Label8MouseUp(button, x, y);
  if (name == "Label12") Label12MouseUp(button, x, y);
  if (name == "Label16") Label16MouseUp(x, y);
  if (name == "Label19") Label19MouseUp(x, y);
  // The click follows a release over the pressed label itself.
  const PadLabel* c = Find(name, index);
  // The point is relative to the label, so it is compared with the size alone. A label that is not
  // found gives no click.
  bool over = c && x >= 0 && y >= 0 && x < c->rect.width && y < c->rect.height;
  // The click actions come after the label's own release handler above has run.
  if (over && name == "Label16") StartHelpViewer();
  if (over && name == "Label19") SendKeystrokesAndWait("^+");
}

}  // namespace korvane::pelmora
