// frmBrowser, the small web browser: address list of visited addresses (the
// most recent first, each once), the toolbar commands, the caption that shows
// the page name or "Working..." while the browser is busy, and its layout in
// twips.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pelmora/forms/Twips.h"
#include "platform/Settings.h"

namespace korvane::pelmora {

inline constexpr char kWorkingCaption[] = "Working...";
inline constexpr char kBrowserSection[] = "Browser";
inline constexpr char kDefaultSearchPage[] = "https://www.baidu.com/";
inline constexpr int kBrowserTimerMs = 5;

// The toolbar's button keys, in order.
extern const std::vector<std::string> kBrowserToolbarKeys;

// The web engine the form drives.
class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  virtual void Navigate(const std::string& address) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;
  virtual void Stop() = 0;
  // The page's name (its title, else its address) and address.
  virtual std::string LocationName() = 0;
  virtual std::string LocationAddress() = 0;
  virtual bool Busy() = 0;
};

// Control places in twips.
struct BrowserLayout {
  TwipsRect toolbar;
  TwipsRect addressPanel;
  TwipsRect addressLabel;
  TwipsRect addressBox;
  TwipsRect browser;
};

// What the form's logic needs of its window.
class FrmBrowserWindow {
 public:
  virtual ~FrmBrowserWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // The address box's list and its selected item (-1: none).
  virtual void SetAddressList(const std::vector<std::string>& items, int selected) = 0;
  virtual void SetAddressText(const std::string& text) = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;
  virtual void ApplyLayout(const BrowserLayout& layout) = 0;
};

// Where the browser window's frame goes, given its outer size (frame
// included): right of the start window's frame when it fits on the screen,
// else left of it, else at the screen's right edge; never above or below
// the screen.
PixelRect PlaceBeside(const PixelRect& startFrame, int width, int height, const PixelRect& screen);

// The sides of the frame a window manager puts around a window, in pixels.
struct FrameSides {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Keeps the browser beside the start window while that window's frame
// settles. The browser shows before the window manager may have framed the
// start window, so it is first placed beside the frame as known then, and
// placed again once when the frame has settled, unless it no longer stands
// where it was put (the user moved it meanwhile).
class BrowserBeside {
 public:
  // width, height: the browser window's own size; frame: the sides of its
  // frame, which the window manager adds around it.
  BrowserBeside(int width, int height, const FrameSides& frame, const PixelRect& screen)
      : width_(width + frame.left + frame.right),
        height_(height + frame.top + frame.bottom),
        screen_(screen) {}

  // The first place of the browser's frame, beside the start window's frame
  // as known now.
  PixelRect Place(const PixelRect& startFrame);
  // The start window's frame has settled at startFrame; browserLeft and
  // browserTop are where the browser's frame stands now. The new place of
  // the browser's frame, or nothing when it stays: it already stands beside the frame, it
  // was moved from where it was put, or it was placed again before.
  std::optional<PixelRect> StartFrameSettled(const PixelRect& startFrame, int browserLeft,
                                             int browserTop);

 private:
  int width_, height_;  // outer, frame included
  PixelRect screen_;
  std::optional<PixelRect> placed_;
  bool settled_ = false;
};

class FrmBrowser {
 public:
  // defaultStartAddress: the start page that ships with the program, used
  // when the setting "Browser/StartAddress" is absent (an empty setting
  // leaves the browser blank).
  FrmBrowser(FrmBrowserWindow& window, BrowserEngine& engine, Settings& settings,
             std::string defaultStartAddress)
      : window_(window),
        engine_(engine),
        settings_(settings),
        defaultStart_(std::move(defaultStartAddress)) {}

  // innerWidth, innerHeight: the window's inner size in twips.
  void FormLoad(double innerWidth, double innerHeight);
  void FormResize(double innerWidth, double innerHeight);
  void ShowPageTitle();
  void RecordVisitedAddress();
  void CboAddressClick(const std::string& text);
  void CboAddressKeyPress(int charCode, const std::string& text);
  void TimTimer();
  void TbToolBarButtonClick(const std::string& key);

  std::string StartingAddress;
  bool UpdatingAddressList = false;
  const std::vector<std::string>& AddressList() const { return addresses_; }
  bool TimerEnabled() const { return timerEnabled_; }
  const BrowserLayout& Layout() const { return layout_; }
  std::string HomePage();
  std::string SearchPage();

 private:
  void SetTimer(bool enabled);

  FrmBrowserWindow& window_;
  BrowserEngine& engine_;
  Settings& settings_;
  std::string defaultStart_;
  std::vector<std::string> addresses_;
  bool timerEnabled_ = false;
  BrowserLayout layout_;
};

}  // namespace korvane::pelmora
