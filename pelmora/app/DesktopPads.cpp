#include "pelmora/app/DesktopPads.h"

#include <QStandardPaths>
#include <cstdio>

#include "pelmora/app/PinyinPadHost.h"
#include "pelmora/app/ZelView.h"
#include "platform/RegularFile.h"
#include "shapecode/PhraseHints.h"

namespace korvane::pelmora {

std::optional<std::string> ReadLayoutFile() {
  const std::string path =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
      "/korvane/" + kLayoutFileName;
  // Only the first line is wanted: a regular file is read up to the limit,
  // without waiting on a FIFO or reading a device.
  constexpr std::size_t kLimit = 4096;
  std::string bytes;
  std::string why;
  if (!ReadSmallRegularFile(path, kLimit, bytes, why)) {
    if (!why.empty())
      std::fprintf(stderr, "pelmora: %s %s; the built-in layout is used\n", path.c_str(),
                   why.c_str());
    return std::nullopt;
  }
  const std::size_t end = bytes.find('\n');
  if (end == std::string::npos && bytes.size() > kLimit) {
    std::fprintf(stderr,
                 "pelmora: %s has no line end in its first %zu bytes; the built-in layout is "
                 "used\n",
                 path.c_str(), kLimit);
    return std::nullopt;
  }
  return bytes.substr(0, end);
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
