// frmMain, the start window: its place from the per-user settings (twips),
// its menu and toolbar, its status bar panels, file opening and About.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "pelmora/forms/Forms.h"
#include "pelmora/forms/Twips.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"

namespace korvane::pelmora {

inline constexpr char kStartWindowCaption[] = "股票与帮助";
inline constexpr char kApplicationTitle[] = "Pelmora";
inline constexpr char kAboutText[] = "版本2018版";
inline constexpr char kSettingsSection[] = "Settings";

// What a menu item or toolbar key does.
enum class MainAction { Nothing, OpenFile, Exit, About, ShapeCodePad };

struct MenuTitle {
  const char* caption;
  bool enabled;
};

struct MenuItem {
  int menu;             // index into kMenuTitles
  const char* caption;  // "-" is a separator
  const char* name;
  const char* shortcut;  // "" for none
  bool enabled;
  MainAction action;
};

extern const std::vector<MenuTitle> kMenuTitles;
extern const std::vector<MenuItem> kMenuItems;

struct ToolbarButton {
  const char* key;
  const char* caption;
  const char* tooltip;
};

// The buttons the toolbar carries, in order.
extern const std::vector<ToolbarButton> kToolbarButtons;

// The action of a toolbar key (compared case-sensitively).
MainAction ToolbarAction(const std::string& key);

// The window placement settings, in the order they are read and written,
// with their defaults in twips.
struct PlacementSetting {
  const char* key;
  double defaultTwips;
};
extern const std::array<PlacementSetting, 4> kPlacementSettings;

// The three status bar panels: "Status", the date and the time.
std::array<std::string, 3> StatusPanels(const std::tm& now);

// The Open dialog's filter: one description over the document types.
inline constexpr char kOpenDialogTitle[] = "Open";
inline constexpr char kOpenFilterDescription[] = "All Files (*.*)";
extern const std::vector<std::string> kDocumentPatterns;  // "*.txt", "*.RTF", …

// How a chosen file is opened: never run, never through a shell.
struct FileOpening {
  enum class Route { Nothing, Editor, Opener, Refused };
  Route route = Route::Nothing;
  std::string program;
  std::vector<std::string> args;
  std::string reason;  // why a file is refused
};

// A path ending in ".txt" (in any case) goes to the editor (the command in
// the setting "Editor", else the desktop's opener), any other document type to the
// desktop's opener ("xdg-open"); a path that is not absolute or not of the
// dialog's document types (compared without regard to case) is refused.
FileOpening DecideFileOpening(const std::string& path, const std::string& editor);

// Brings a window that lies outside every screen onto the first screen
// (shrunk to fit it); a window that shows on some screen stays as it is.
PixelRect BringOntoScreen(const PixelRect& window, const std::vector<PixelRect>& screens);

// Formats a settings number as decimal text ("1000", "-60", "1000.5").
std::string SettingsNumberText(double value);

enum class WindowState { Normal, Minimized, Maximized };

// What the start window's logic needs of its window.
class FrmMainWindow {
 public:
  virtual ~FrmMainWindow() = default;
  virtual TwipsScale Scale() = 0;
  // The available areas of the screens, the primary first.
  virtual std::vector<PixelRect> Screens() = 0;
  virtual void Place(const PixelRect& bounds) = 0;
  // The window's bounds as shown (a maximized window: its maximized bounds).
  virtual PixelRect Bounds() = 0;
  virtual WindowState State() = 0;
  // Runs the Open dialog; "" when cancelled.
  virtual std::string ChooseOpenFile(const std::string& title, const std::string& filterDescription,
                                     const std::vector<std::string>& patterns) = 0;
  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
  // Closes the window (which runs FormUnload).
  virtual void Close() = 0;
};

class FrmMain {
 public:
  FrmMain(FrmMainWindow& window, Settings& settings, Launcher& launcher, Pads& pads,
          LoadedForms& forms)
      : window_(window), settings_(settings), launcher_(launcher), pads_(pads), forms_(forms) {}

  void FormLoad();
  void FormUnload();
  void TbToolBarButtonClick(const std::string& key);
  void MenuClick(const std::string& name);
  void MnuFileOpenClick();
  void MnuHelpAboutClick();

  // The placement read at load, in twips (after a move onto a screen).
  const TwipsRect& Placement() const { return placedTwips_; }

 private:
  void Perform(MainAction action);
  double ReadPlacement(const PlacementSetting& setting, bool isSize);

  FrmMainWindow& window_;
  Settings& settings_;
  Launcher& launcher_;
  Pads& pads_;
  LoadedForms& forms_;
  TwipsRect placedTwips_;
  PixelRect placedPixels_;
};

}  // namespace korvane::pelmora
