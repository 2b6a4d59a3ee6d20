#include "pelmora/app/DesktopPads.h"

#include <QStandardPaths>
#include <fstream>

#include "pelmora/app/PinyinPadHost.h"
#include "pelmora/app/ZelView.h"
#include "shapecode/PhraseHints.h"

namespace korvane::pelmora {

std::optional<std::string> ReadLayoutFile() {
  std::string path =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
      "/korvane/" + kLayoutFileName;
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::string line;
  std::getline(file, line);
  if (file.bad()) {
    std::fprintf(stderr, "pelmora: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  return line;
}

ZelView& DesktopPads::ShapeCodePad() {
  if (!zel_) {
    shapecode::BuiltInPhraseHints();  // read the table now, not inside the first stroke
    // Keys go out only while the pad's edit pad has the focus, so that they
    // never land in another program.
    auto ready = [this] { return zel_ && zel_->EnsureEditPadFocus(); };
    ZelFrmServices services{
        [this, ready](const std::string& keys) {
          return ready() && desktop_.keystrokes.Send(keys, false);
        },
        desktop_.clipboard,
        desktop_.inputMethods,
        desktop_.launcher,
        desktop_.settings,
        ReadLayoutFile,
        shapecode::ApplyBuiltInPhraseHints,
        [this, ready](const std::string& keys) {
          return ready() && desktop_.keystrokes.Send(keys, true);
        },
        [] {
          return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     .toStdString() +
                 "/korvane/wordinput.txt";
        },
        [this](const std::string& text) {
          if (pinyin_) pinyin_->ShowWithText(text);
        }};
    zel_ = new ZelView(std::move(services), forms_);
  }
  return *zel_;
}

void DesktopPads::ShowShapeCodePad() { ShapeCodePad().ShowPad(); }

bool DesktopPads::Show() {
  ShapeCodePad().ShowPad();
  return true;
}

void DesktopPads::SetEditText(const std::string& utf8) { ShapeCodePad().SetEditText(utf8); }

}  // namespace korvane::pelmora
