// What a stroke pad's logic needs of its window, in twips: its place and
// size, the screen's, its caption, and its edit pad. The Qt views turn
// pixels into twips by their pad's scale.
#pragma once

#include <string>
#include <utility>

#include "pelmora/forms/Twips.h"

namespace korvane::pelmora {

class PadWindow {
 public:
  virtual ~PadWindow() = default;
  virtual void SetCaption(const std::string& utf8) = 0;
  // The window's outer top left corner on the screen.
  virtual std::pair<double, double> Position() = 0;
  // Moves the window (keeping its size); false when it could not.
  virtual bool MoveTo(double left, double top) = 0;
  // The client area's and the screen's size.
  virtual std::pair<double, double> ClientSize() = 0;
  virtual std::pair<double, double> ScreenSize() = 0;
  // The edit pad's text (UTF-8); setting it runs its change handling.
  virtual std::string EditText() = 0;
  virtual void SetEditText(const std::string& utf8) = 0;
  virtual void PutCaretAtEnd() = 0;
  virtual void Hide() = 0;
};

// The edit pad's place: the client area's width below the strip of keys,
// the rest of the client area high; the whole client area's height when
// that is lower than the strip.
inline TwipsRect EditPadBelowStrip(double stripHeight, double clientWidth, double clientHeight) {
  return {0, stripHeight, clientWidth,
          clientHeight >= stripHeight ? clientHeight - stripHeight : clientHeight};
}

// Whether the window may slide under a stroke: not when it is as wide or as
// high as the screen (maximised).
inline bool MaySlide(PadWindow& window) {
  auto [clientWidth, clientHeight] = window.ClientSize();
  auto [screenWidth, screenHeight] = window.ScreenSize();
  return clientWidth != screenWidth && clientHeight != screenHeight;
}

}  // namespace korvane::pelmora
