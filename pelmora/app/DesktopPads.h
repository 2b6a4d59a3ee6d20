// The stroke pads on the desktop layer: the shape-code pad is made at its
// first showing and only hidden and shown afterwards. It is what the start
// window's toolbar opens and what the pinyin pad's mode key switches to.
#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "pelmora/app/Desktop.h"
#include "pelmora/forms/Forms.h"
#include "pelmora/pinyin/Pelmo.h"

namespace korvane::pelmora {

class PinyinPadHost;
class ZelView;

// The first line of the shape-code pad's layout file in Pelmora's
// configuration directory; nothing when it is missing or unreadable.
std::optional<std::string> ReadLayoutFile();

class DesktopPads : public Pads, public ShapeCodePadOpener {
 public:
  DesktopPads(Desktop& desktop, LoadedForms& forms) : desktop_(desktop), forms_(forms) {}
  // Pads: the start window's toolbar.
  void ShowShapeCodePad() override;
  // ShapeCodePadOpener: the pinyin pad's mode key shows the pad, then hands
  // it the text of its edit pad.
  bool Show() override;
  void SetEditText(const std::string& utf8) override;
  // The pinyin pad the shape-code pad's pinyin key switches to.
  void SetPinyinPad(PinyinPadHost* pinyin) { pinyin_ = pinyin; }

 private:
  ZelView& ShapeCodePad();
  Desktop& desktop_;
  LoadedForms& forms_;
  QPointer<ZelView> zel_;
  PinyinPadHost* pinyin_ = nullptr;
};

}  // namespace korvane::pelmora
