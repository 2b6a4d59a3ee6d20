// Input-method switching over D-Bus: fcitx5's controller interface on the
// session bus when fcitx5 runs, else IBus on its own bus (the address from
// $IBUS_ADDRESS or the file IBus keeps under the config directory), else
// nothing: Current() is "" and Activate() reports once that there is no
// input-method framework.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/InputMethodSwitch.h"

namespace korvane {

class DBusInputMethodSwitch : public InputMethodSwitch {
 public:
  DBusInputMethodSwitch();
  ~DBusInputMethodSwitch() override;
  std::string Current() override;
  bool Activate(const std::string& name) override;
  // fcitx5: its focused input context made inactive and active again; IBus:
  // its English keyboard engine made current and the engine before it again.
  bool Suspend() override;
  void Resume() override;

  // The IBus bus address read from the text of its address file, "" when
  // the text names none.
  static std::string IbusAddressFromFile(const std::string& text);

 private:
  enum class Framework { None, Fcitx5, Ibus };
  Framework Find();
  void ReportOnce(const std::string& what);

  Framework framework_ = Framework::None;
  bool ibusConnected_ = false;
  std::string suspendedEngine_;  // IBus: the engine Resume makes current again
  std::set<std::string> reported_;
};

}  // namespace korvane
