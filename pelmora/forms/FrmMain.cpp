/*
 * Drives the start window from tables: menu names and toolbar keys are looked up to a MainAction,
 * which Perform carries out. Opening a file goes from the dialog through DecideFileOpening, which
 * only picks a route, program and arguments, to the launcher. FormLoad turns the stored twips into
 * pixels, moves the window onto a screen if needed and remembers the place in both units;
 * FormUnload compares the closing bounds with it, so FormLoad must have run before.
 */
#include "pelmora/forms/FrmMain.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvane::pelmora {

// MenuItem::menu indexes this table without a range check, so the order here and the numbers in
// kMenuItems must change together. A disabled title blocks its items in MenuClick even where they
// are enabled themselves, as with "mnuToolsOptions" under title 2.
const std::vector<MenuTitle> kMenuTitles = {
    {"&File", true},
    {"&Edit", false},
    {"&Tools", false},
    {"&Help", true},
};

const std::vector<MenuItem> kMenuItems = {
    {0, "&Open...", "mnuFileOpen", "", true, MainAction::OpenFile},
    {0, "&Close", "mnuFileClose", "", false, MainAction::Nothing},
    {0, "&Save", "mnuFileSave", "", false, MainAction::Nothing},
    {0, "Propert&ies", "mnuFileProperties", "", false, MainAction::Nothing},
    {0, "E&xit", "mnuFileExit", "", true, MainAction::Exit},
    {1, "&Undo", "mnuEditUndo", "", true, MainAction::Nothing},
    {1, "-", "mnuEditBar0", "", true, MainAction::Nothing},
    {1, "Cu&t", "mnuEditCut", "Ctrl+X", true, MainAction::Nothing},
    {1, "&Copy", "mnuEditCopy", "Ctrl+C", true, MainAction::Nothing},
    {1, "&Paste", "mnuEditPaste", "Ctrl+V", true, MainAction::Nothing},
    {1, "Paste &Special...", "mnuEditPasteSpecial", "", true, MainAction::Nothing},
    {2, "&Options...", "mnuToolsOptions", "", true, MainAction::Nothing},
    {3, "&Contents", "mnuHelpContents", "", true, MainAction::OpenFile},
    {3, "&Search For Help On...", "mnuHelpSearchForHelpOn", "", false, MainAction::OpenFile},
    {3, "-", "mnuHelpBar0", "", true, MainAction::Nothing},
    {3, "&About ", "mnuHelpAbout", "", true, MainAction::About},
};

const std::vector<ToolbarButton> kToolbarButtons = {
    {"Open", "打开", "Open a document"},
    {"Help", "帮助", "Open a help document"},
    {"Zel", "形码", "Shape-code pad"},
};

// A key without a row gives Nothing, so a new entry in kToolbarButtons has no effect until it gets
// a row here too.
MainAction ToolbarAction(const std::string& key) {
  struct Row {
    const char* key;
    MainAction action;
  };
  static const Row kRows[] = {
      {"Help", MainAction::OpenFile},     {"New", MainAction::Nothing},
      {"Open", MainAction::OpenFile},     {"Save", MainAction::Nothing},
      {"Print", MainAction::Nothing},     {"Cut", MainAction::Nothing},
      {"Copy", MainAction::Nothing},      {"Paste", MainAction::Nothing},
      {"Bold", MainAction::Nothing},      {"Italic", MainAction::Nothing},
      {"Underline", MainAction::Nothing}, {"Align Left", MainAction::Nothing},
      {"Center", MainAction::Nothing},    {"Align Right", MainAction::Nothing},
      {"Zel", MainAction::ShapeCodePad},
  };
  for (const Row& row : kRows)
    if (key == row.key) return row.action;
  return MainAction::Nothing;
}

// FormLoad reads these by fixed index and FormUnload writes its values in the same order, so
// reordering the rows would mix up the stored sides.
const std::array<PlacementSetting, 4> kPlacementSettings = {{
    {"MainLeft", 1000},
    {"MainTop", 1000},
    {"MainWidth", 6500},
    {"MainHeight", 6500},
}};

// DecideFileOpening drops the first character and compares the rest in lower case with the file's
// extension, so each entry must be a star followed by one extension. Its refusal message lists the
// types separately.
const std::vector<std::string> kDocumentPatterns = {"*.txt", "*.RTF", "*.doc", "*.tn6", "*.MHT"};

std::array<std::string, 3> StatusPanels(const std::tm& now) {
  char date[32];
  char time[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &now);
  std::strftime(time, sizeof time, "%H:%M", &now);
  return {"Status", date, time};
}

static std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values other than EOF, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

FileOpening DecideFileOpening(const std::string& path, const std::string& editor) {
  FileOpening result;
  if (path.empty()) return result;
  result.route = FileOpening::Route::Refused;
  if (path[0] != '/') {
    result.reason = "not a full path";
    return result;
  }
  // The extension is sought in the last path part only, so the dot in "/home/a.b/notes" doesn't
  // count and that file is refused.
  std::string name = path.substr(path.rfind('/') + 1);
  size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : Lower(name.substr(dot));
  bool document = std::any_of(
      kDocumentPatterns.begin(), kDocumentPatterns.end(),
      [&](const std::string& pattern) { return Lower(pattern.substr(1)) == extension; });
  if (!document) {
    result.reason = "not one of the document types (.txt, .rtf, .doc, .tn6, .mht)";
    return result;
  }
  bool text = extension == ".txt";
  result.route = text ? FileOpening::Route::Editor : FileOpening::Route::Opener;
  // The editor setting is a command: its words split at blanks, never
  // given to a shell; the path follows as one argument.
  std::vector<std::string> words;
  if (text) {
    // The setting "edit -w" gives the words "edit" and "-w". After the last word start becomes
    // npos, and the next search from there ends the loop. Quotes have no special meaning.
    size_t start = 0;
    while ((start = editor.find_first_not_of(' ', start)) != std::string::npos) {
      size_t end = editor.find(' ', start);
      words.push_back(
          editor.substr(start, end == std::string::npos ? std::string::npos : end - start));
      start = end;
    }
  }
  // Covers an absent or all-blank editor setting as well as the types other than text, and makes
  // front() below valid.
  if (words.empty()) words = {"xdg-open"};
  result.program = words.front();
  result.args.assign(words.begin() + 1, words.end());
  result.args.push_back(path);
  return result;
}

PixelRect BringOntoScreen(const PixelRect& window, const std::vector<PixelRect>& screens) {
  if (screens.empty()) return window;
  for (const PixelRect& s : screens) {
    // The comparisons are strict, so a window that only touches a screen's edge counts as outside,
    // as does one without width or height.
    bool overlaps = window.left < s.right() && s.left < window.right() && window.top < s.bottom() &&
                    s.top < window.bottom() && window.width > 0 && window.height > 0;
    if (overlaps) return window;
  }
  const PixelRect& s = screens.front();
  PixelRect r = window;
  // The size is shrunk before the position is clamped, since the upper position bounds depend on
  // it. On a screen from 0 to 1920, a window 800 wide at 3000 moves to 1120.
  r.width = std::clamp(r.width, 1, std::max(1, s.width));
  r.height = std::clamp(r.height, 1, std::max(1, s.height));
  r.left = std::clamp(r.left, s.left, s.right() - r.width);
  r.top = std::clamp(r.top, s.top, s.bottom() - r.height);
  return r;
}

std::string SettingsNumberText(double value) {
  char text[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // The shortest text that reads back as the same single-precision number.
  for (int digits = 6; digits < 9; ++digits) {
    // For 1000.1, held in single precision as about 1000.09998, six digits already give "1000.1",
    // which reads back the same, so the loop ends on its first pass.
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtof(text, nullptr) == static_cast<float>(value)) return text;
  }
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The largest distance or size a placement setting may give, in twips
// (about 46 feet); beyond it the setting is taken as damaged.
constexpr double kPlacementLimit = 1000000;

// Reads one placement setting as a single-precision number; an absent value
// gives the default, one that is not a usable number too, with a message:
// not a number, beyond the limit, or a width or height of zero or less.
double FrmMain::ReadPlacement(const PlacementSetting& setting, bool isSize) {
  std::optional<std::string> text = settings_.Read(kSettingsSection, setting.key);
  if (!text) return setting.defaultTwips;
  const char* begin = text->c_str();
  char* end = nullptr;
  // strtof sets errno on a range error but doesn't clear it, so a value left by an earlier call
  // would make a good number look faulty.
  errno = 0;
  float value = std::strtof(begin, &end);
  while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  const char* fault = nullptr;
  // The isfinite test is needed because strtof accepts "nan", and a NaN would pass both
  // comparisons below.
  if (end == begin || (end && *end) || errno == ERANGE || !std::isfinite(value))
    fault = "not a number";
  else if (std::fabs(value) > kPlacementLimit)
    fault = "out of range";
  else if (isSize && value <= 0)
    fault = "not a size";
  if (fault) {
    std::fprintf(stderr, "pelmora: the setting %s is \"%s\", %s; %g is used\n", setting.key,
                 text->c_str(), fault, setting.defaultTwips);
    return setting.defaultTwips;
  }
  return value;
}

void FrmMain::FormLoad() {
  TwipsScale scale = window_.Scale();
  TwipsRect twips{
      ReadPlacement(kPlacementSettings[0], false), ReadPlacement(kPlacementSettings[1], false),
      ReadPlacement(kPlacementSettings[2], true), ReadPlacement(kPlacementSettings[3], true)};
  PixelRect pixels = scale.ToPixels(twips);
  PixelRect shown = BringOntoScreen(pixels, window_.Screens());
  if (!(shown == pixels)) {
    std::fprintf(
        stderr,
        "pelmora: the stored window place lies outside every screen; it is moved onto one\n");
    // Taken back from the moved pixels, so that FormUnload compares with, and stores, the place
    // actually used.
    twips = {scale.XToTwips(shown.left), scale.YToTwips(shown.top), scale.XToTwips(shown.width),
             scale.YToTwips(shown.height)};
  }
  placedTwips_ = twips;
  placedPixels_ = shown;
  window_.Place(shown);
}

void FrmMain::FormUnload() {
  // Guarded so that a failing window can't keep the placement from being saved. The list's first
  // form is left out; it has to be this window, which would otherwise be unloaded from within its
  // own unload.
  Guarded("closing the other windows", [&] { forms_.UnloadAllButFirst(); });
  // Nothing is written for a minimized window, so the place stored before stays in force.
  if (window_.State() == WindowState::Minimized) return;
  TwipsScale scale = window_.Scale();
  // At 15 twips a pixel, 1000 twips is no whole number of pixels; converting back would store 990
  // or 1005 for a window nobody moved.
  PixelRect now = window_.Bounds();
  // A side the window still shows as placed keeps its stored twips, so that
  // rounding to pixels never makes the stored values drift.
  double values[4] = {
      now.left == placedPixels_.left ? placedTwips_.left : scale.XToTwips(now.left),
      now.top == placedPixels_.top ? placedTwips_.top : scale.YToTwips(now.top),
      now.width == placedPixels_.width ? placedTwips_.width : scale.XToTwips(now.width),
      now.height == placedPixels_.height ? placedTwips_.height : scale.YToTwips(now.height),
  };
  for (size_t i = 0; i < kPlacementSettings.size(); ++i)
    settings_.Write(kSettingsSection, kPlacementSettings[i].key, SettingsNumberText(values[i]));
}

void FrmMain::Perform(MainAction action) {
  switch (action) {
    case MainAction::Nothing:
      break;
    case MainAction::OpenFile:
      MnuFileOpenClick();
      break;
    case MainAction::Exit:
      window_.Close();
      break;
    case MainAction::About:
      MnuHelpAboutClick();
      break;
    case MainAction::ShapeCodePad:
      pads_.ShowShapeCodePad();
      break;
  }
}

void FrmMain::TbToolBarButtonClick(const std::string& key) {
  Guarded("toolbar " + key, [&] { Perform(ToolbarAction(key)); });
}

void FrmMain::MenuClick(const std::string& name) {
  for (const MenuItem& item : kMenuItems) {
    if (name == item.name) {
      // The first item of that name settles the call, enabled or not. There is no Guarded here as
      // in the toolbar handler, so an exception from the action reaches the caller.
      if (item.enabled && kMenuTitles[item.menu].enabled) Perform(item.action);
      return;
    }
  }
}

void FrmMain::MnuFileOpenClick() {
  std::string path =
      window_.ChooseOpenFile(kOpenDialogTitle, kOpenFilterDescription, kDocumentPatterns);
  std::optional<std::string> editor = settings_.Read(kSettingsSection, "Editor");
  FileOpening opening = DecideFileOpening(path, editor.value_or(""));
  // A cancelled dialog gives an empty path, which arrives here as the route Nothing and ends
  // without a message.
  switch (opening.route) {
    case FileOpening::Route::Nothing:
      return;
    case FileOpening::Route::Refused:
      std::fprintf(stderr, "pelmora: %s is not opened: %s\n", path.c_str(), opening.reason.c_str());
      return;
    case FileOpening::Route::Editor:
    case FileOpening::Route::Opener:
      // A failed start is reported by the launcher.
      launcher_.Start(opening.program, opening.args);
      return;
  }
}

void FrmMain::MnuHelpAboutClick() { window_.ShowMessage(kApplicationTitle, kAboutText); }

}  // namespace korvane::pelmora
