// The stroke pads on the desktop layer: the shape-code pad is made at its
// first showing and only hidden and shown afterwards.
#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "pelmora/app/Desktop.h"
#include "pelmora/forms/Forms.h"

namespace korvane::pelmora {

class ZelView;

// The first line of the shape-code pad's layout file in Pelmora's
// configuration directory; nothing when it is missing or unreadable.
std::optional<std::string> ReadLayoutFile();

class DesktopPads : public Pads {
 public:
  DesktopPads(Desktop& desktop, LoadedForms& forms) : desktop_(desktop), forms_(forms) {}
  void ShowShapeCodePad() override;
  void SwitchToShapeCodePad() override;

 private:
  ZelView& ShapeCodePad();
  Desktop& desktop_;
  LoadedForms& forms_;
  QPointer<ZelView> zel_;
};

}  // namespace korvane::pelmora
