/*
 * Places the browser's frame beside the start window and turns toolbar keys, typed addresses and
 * timer ticks into calls on the web engine and the window. FormLoad lays out the controls and
 * starts the first page. A command switches the timer on before it drives the engine; TimTimer
 * then polls until the engine is idle, switches the timer off and shows the page name.
 */
#include "pelmora/forms/FrmBrowser.h"

#include <algorithm>

#include "pelmora/forms/Forms.h"

namespace korvane::pelmora {

const std::vector<std::string> kBrowserToolbarKeys = {"Back",    "Forward", "Stop",
                                                      "Refresh", "Home",    "Search"};

namespace {

// The designed places (twips): toolbar, address panel, its label and box.
constexpr TwipsRect kToolbar{0, 0, 8295, 540};
constexpr TwipsRect kAddressPanel{0, 540, 8295, 675};
constexpr TwipsRect kAddressLabel{45, 60, 3075, 255};
constexpr double kAddressBoxHeight = 315;
constexpr double kBrowserLeft = 50;

}  // namespace

PixelRect PlaceBeside(const PixelRect& startFrame, int width, int height, const PixelRect& screen) {
  // With a screen 1920 wide and a browser 500 wide, a start frame from 1000 to 1600 would put the
  // right edge at 2100, so left becomes 500.
  PixelRect r{startFrame.right(), startFrame.top, width, height};
  if (r.right() > screen.right()) r.left = startFrame.left - width;
  if (r.left < screen.left) r.left = std::max(screen.left, screen.right() - width);
  // The inner max keeps the clamp's upper bound from falling below its lower one; a window taller
  // than the screen stands at the screen's top.
  r.top = std::clamp(r.top, screen.top, std::max(screen.top, screen.bottom() - height));
  return r;
}

PixelRect BrowserBeside::Place(const PixelRect& startFrame) {
  placed_ = PlaceBeside(startFrame, width_, height_, screen_);
  return *placed_;
}

std::optional<PixelRect> BrowserBeside::StartFrameSettled(const PixelRect& startFrame,
                                                          int browserLeft, int browserTop) {
  if (settled_ || !placed_) return std::nullopt;
  // Set before the checks, so the first call after Place uses up the one chance even when the
  // browser stays where it is.
  settled_ = true;
  if (browserLeft != placed_->left || browserTop != placed_->top) return std::nullopt;
  PixelRect place = PlaceBeside(startFrame, width_, height_, screen_);
  if (place == *placed_) return std::nullopt;
  placed_ = place;
  return place;
}

std::string FrmBrowser::HomePage() {
  std::optional<std::string> home = settings_.Read(kBrowserSection, "HomePage");
  return home && !home->empty() ? *home : StartingAddress.empty() ? defaultStart_ : StartingAddress;
}

std::string FrmBrowser::SearchPage() {
  std::optional<std::string> search = settings_.Read(kBrowserSection, "SearchPage");
  return search && !search->empty() ? *search : kDefaultSearchPage;
}

void FrmBrowser::SetTimer(bool enabled) {
  timerEnabled_ = enabled;
  window_.SetTimerEnabled(enabled);
}

void FrmBrowser::FormLoad(double innerWidth, double innerHeight) {
  Guarded("browser layout", [&] { FormResize(innerWidth, innerHeight); });
  Guarded("browser start address", [&] {
    // Only an absent setting takes the default; an empty one stays empty and ends the load below
    // without a page.
    StartingAddress = settings_.Read(kBrowserSection, "StartAddress").value_or(defaultStart_);
  });
  if (StartingAddress.empty()) return;
  Guarded("browser start", [&] {
    window_.SetAddressText(StartingAddress);
    addresses_.push_back(StartingAddress);
    window_.SetAddressList(addresses_, 0);
    SetTimer(true);
    engine_.Navigate(StartingAddress);
  });
}

void FrmBrowser::FormResize(double innerWidth, double innerHeight) {
  BrowserLayout l;
  l.toolbar = kToolbar;
  l.toolbar.width = innerWidth;
  l.addressPanel = kAddressPanel;
  l.addressPanel.width = innerWidth;
  l.addressLabel = kAddressLabel;
  l.addressBox = {kBrowserLeft, kAddressLabel.top + kAddressLabel.height + 15,
                  std::max(0.0, innerWidth - 100), kAddressBoxHeight};
  double browserTop = kAddressPanel.top + kAddressPanel.height;
  // The browser starts at 540 + 675 = 1215 twips, so an inner height of 6000 leaves 4685. The max
  // keeps a very small window from giving a negative size.
  l.browser = {kBrowserLeft, browserTop, std::max(0.0, innerWidth - 100),
               std::max(0.0, innerHeight - browserTop - 100)};
  layout_ = l;
  window_.ApplyLayout(layout_);
}

void FrmBrowser::ShowPageTitle() {
  Guarded("browser title", [&] { window_.SetCaption(engine_.LocationName()); });
}

void FrmBrowser::RecordVisitedAddress() {
  Guarded("browser title", [&] { window_.SetCaption(engine_.LocationName()); });
  Guarded("browser address list", [&] {
    std::string address = engine_.LocationAddress();
    if (address.empty()) return;
    auto match = std::find(addresses_.begin(), addresses_.end(), address);
    // While this is set, CboAddressClick returns at once, so a selection event raised by refilling
    // the list can't start a navigation.
    UpdatingAddressList = true;
    if (match != addresses_.end()) addresses_.erase(match);
    addresses_.insert(addresses_.begin(), address);
    window_.SetAddressList(addresses_, 0);
    UpdatingAddressList = false;
  });
  // Repeated outside the guarded step, because a throw from SetAddressList skips the reset inside
  // it and would leave CboAddressClick ignoring later choices.
  UpdatingAddressList = false;
}

void FrmBrowser::CboAddressClick(const std::string& text) {
  if (UpdatingAddressList) return;
  if (text.empty()) return;
  SetTimer(true);
  engine_.Navigate(text);
}

void FrmBrowser::CboAddressKeyPress(int charCode, const std::string& text) {
  if (charCode == 13) Guarded("browser address", [&] { CboAddressClick(text); });
}

void FrmBrowser::TimTimer() {
  if (!engine_.Busy()) {
    // Switched off before the name is read, so polling has ended even if that read throws.
    SetTimer(false);
    window_.SetCaption(engine_.LocationName());
  } else {
    window_.SetCaption(kWorkingCaption);
  }
}

void FrmBrowser::TbToolBarButtonClick(const std::string& key) {
  SetTimer(true);
  Guarded("browser " + key, [&] {
    if (key == "Back") {
      engine_.GoBack();
    } else if (key == "Forward") {
      engine_.GoForward();
    } else if (key == "Refresh") {
      engine_.Reload();
    } else if (key == "Home") {
      engine_.Navigate(HomePage());
    } else if (key == "Search") {
      engine_.Navigate(SearchPage());
    } else if (key == "Stop") {
      SetTimer(false);
      engine_.Stop();
      // No tick follows once the timer is off, so the caption has to be restored from "Working..."
      // here.
      window_.SetCaption(engine_.LocationName());
    }
  });
}

}  // namespace korvane::pelmora
