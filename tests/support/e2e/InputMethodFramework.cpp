/*
 * Puts the choices None, Fcitx5 and Ibus behind one interface for tests. The constructor creates
 * only the object its kind needs, and later calls switch on kind_ or test the pointers to pass the
 * work on; without a framework, the engine requests and state checks succeed at once. problem_ is
 * a copy of that object's own text, renewed by the starting calls, and its being empty is what
 * counts as success.
 */
#include "tests/support/e2e/InputMethodFramework.h"

#include <X11/keysym.h>

namespace korvane::e2e {

namespace {

// The pinyin engines' names.
constexpr char kFcitx5Pinyin[] = "pinyin";
constexpr char kIbusPinyin[] = "libpinyin";

}  // namespace

const char* FrameworkKindName(FrameworkKind kind) {
  switch (kind) {
    case FrameworkKind::None:
      return "NoInputMethod";
    case FrameworkKind::Fcitx5:
      return "Fcitx5";
    case FrameworkKind::Ibus:
      return "Ibus";
  }
  return "";
}

std::string InputMethodSettingName(const InputMethodSetting& setting) {
  return std::string(FrameworkKindName(std::get<0>(setting))) +
         ReceiverKindName(std::get<1>(setting));
}

bool ChineseAt(const std::string& text, size_t at) {
  // The cast matters where char is signed: the lead byte 0xE4 would be negative there and fail the
  // comparison. Continuation bytes (0x80 to 0xBF) stay below 0xE0, so a position inside a
  // character gives false, as does one past the end.
  return text.size() > at && static_cast<unsigned char>(text[at]) >= 0xE0;
}

InputMethodFramework::InputMethodFramework(FrameworkKind kind, bool start, bool freshHome)
    : kind_(kind) {
  switch (kind) {
    case FrameworkKind::None:
      return;
    case FrameworkKind::Fcitx5:
      fcitx5_ = std::make_unique<Fcitx5>(start);
      problem_ = fcitx5_->problem();
      return;
    case FrameworkKind::Ibus:
      ibus_ = std::make_unique<Ibus>(Ibus::TableStart::AtOnce, start, freshHome);
      problem_ = ibus_->problem();
      return;
  }
}

bool InputMethodFramework::Start(bool withEngine) {
  switch (kind_) {
    case FrameworkKind::None:
      return true;
    case FrameworkKind::Fcitx5:
      fcitx5_->Start();
      // What Start() returns is not looked at: the text copied here decides the result below.
      problem_ = fcitx5_->problem();
      break;
    case FrameworkKind::Ibus:
      ibus_->Start(withEngine);
      problem_ = ibus_->problem();
      break;
  }
  return problem_.empty();
}

void InputMethodFramework::Stop() {
  if (fcitx5_) fcitx5_->Stop();
  if (ibus_) ibus_->Stop();
}

void InputMethodFramework::Kill() {
  if (fcitx5_) fcitx5_->Kill();
  if (ibus_) ibus_->Kill();
}

bool InputMethodFramework::RestartInPlace() {
  if (!fcitx5_) {
    problem_ = "only fcitx5 restarts in place";
    return false;
  }
  fcitx5_->Restart();
  problem_ = fcitx5_->problem();
  return problem_.empty();
}

bool InputMethodFramework::StartPinyin() {
  switch (kind_) {
    case FrameworkKind::None:
      return true;
    case FrameworkKind::Fcitx5:
      // Activation is asked for anew at each poll, until Pinyin() sees both the state and the
      // engine's name.
      return WaitUntil([&] {
        fcitx5_->Activate();
        return Pinyin();
      });
    case FrameworkKind::Ibus:
      // Here it is enough that IBus accepts the engine; Engine() is not read back.
      return WaitUntil([&] { return ibus_->SetEngine(kIbusPinyin); });
  }
  return false;
}

bool InputMethodFramework::StartEnglish() {
  switch (kind_) {
    case FrameworkKind::None:
      return true;
    case FrameworkKind::Fcitx5:
      return WaitUntil([&] {
        fcitx5_->Deactivate();
        return English();
      });
    case FrameworkKind::Ibus:
      return WaitUntil([&] { return ibus_->SetEngine("xkb:us::eng"); });
  }
  return false;
}

bool InputMethodFramework::English() {
  switch (kind_) {
    case FrameworkKind::None:
      return true;
    case FrameworkKind::Fcitx5:
      return fcitx5_->State() == 1;
    case FrameworkKind::Ibus:
      return ibus_->Engine() == "xkb:us::eng";
  }
  return false;
}

std::string InputMethodFramework::PinyinEngine() const {
  switch (kind_) {
    case FrameworkKind::None:
      return "";
    case FrameworkKind::Fcitx5:
      return kFcitx5Pinyin;
    case FrameworkKind::Ibus:
      return kIbusPinyin;
  }
  return "";
}

bool InputMethodFramework::Pinyin() {
  switch (kind_) {
    case FrameworkKind::None:
      return true;
    case FrameworkKind::Fcitx5:
      // The state alone does not say which input method is current, so the name is compared too.
      return fcitx5_->State() == 2 && fcitx5_->Current() == kFcitx5Pinyin;
    case FrameworkKind::Ibus:
      return ibus_->Engine() == kIbusPinyin;
  }
  return false;
}

std::string InputMethodFramework::State() {
  switch (kind_) {
    case FrameworkKind::None:
      return "no input method";
    case FrameworkKind::Fcitx5:
      return "fcitx5: state " + std::to_string(fcitx5_->State()) + ", input method \"" +
             fcitx5_->Current() + "\"";
    case FrameworkKind::Ibus:
      return "IBus: engine \"" + ibus_->Engine() + "\"";
  }
  return "";
}

bool InputMethodFramework::KeysArrive(X11Session& x, Receiver& receiver, const std::string& text) {
  for (unsigned long keysym : {XK_g, XK_u, XK_o, XK_space}) x.TapKeysym(keysym);
  if (kind_ == FrameworkKind::None) return receiver.WaitForText(text + "guo ");
  // Which character the engine picks for the pinyin is left open: the old text must still stand in
  // front, and the character right after it must be a Chinese one.
  return WaitUntil([&] {
    const std::string t = receiver.Text();
    return t.compare(0, text.size(), text) == 0 && ChineseAt(t, text.size());
  });
}

}  // namespace korvane::e2e
