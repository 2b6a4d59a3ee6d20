/*
 * Both ways of showing the pad go through View, whose QPointer turns null once the window is
 * deleted, so the next call builds a new one.
 */
#include "pelmora/app/PinyinPadHost.h"

namespace korvane::pelmora {

PelmoView& PinyinPadHost::View() {
  if (!view_)
    view_ = new PelmoView(desktop_.keystrokes, desktop_.clipboard, desktop_.inputMethods,
                          shapeCodePad_, desktop_.settings, forms_);
  return *view_;
}

PelmoView& PinyinPadHost::Show() {
  PelmoView& view = View();
  view.ShowPad();
  return view;
}

void PinyinPadHost::ShowWithText(const std::string& utf8) { View().ShowPadWithText(utf8); }

}  // namespace korvane::pelmora
