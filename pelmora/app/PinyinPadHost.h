// The pinyin pad's window, created on first use and afterwards only shown
// and hidden (a closed pad is created afresh).
#pragma once

#include <QPointer>
#include <string>

#include "pelmora/app/Desktop.h"
#include "pelmora/app/PelmoView.h"

namespace korvane::pelmora {

class PinyinPadHost {
 public:
  PinyinPadHost(Desktop& desktop, ShapeCodePadOpener& shapeCodePad, LoadedForms& forms)
      : desktop_(desktop), shapeCodePad_(shapeCodePad), forms_(forms) {}
  // Shows the pad (loading it on first use).
  PelmoView& Show();
  // Shows the pad and sets its edit pad to the text.
  void ShowWithText(const std::string& utf8);

 private:
  PelmoView& View();
  Desktop& desktop_;
  ShapeCodePadOpener& shapeCodePad_;
  LoadedForms& forms_;
  QPointer<PelmoView> view_;
};

}  // namespace korvane::pelmora
