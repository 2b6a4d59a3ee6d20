// fcitx5 on the session bus: its controller interface, found by the owner
// of its name there; a new owner is fcitx5 started again (`fcitx5 -r` takes
// the name over at once).
#pragma once

#include <string>

#include "platform/dbus/DBusFramework.h"

namespace korvane {

class Fcitx5Framework : public DBusFramework {
 public:
  static constexpr char kService[] = "org.fcitx.Fcitx5";

  const char* Name() const override { return "fcitx5"; }
  ImFramework Names() const override { return ImFramework::Fcitx5; }
  bool Find() override;
  // Why the session bus cannot be reached, "" when it can.
  static std::string SessionBusProblem();
  std::string Run() const override { return owner_; }
  // The owner of its name on the session bus, asked of the bus (not of
  // fcitx5).
  bool RunsNow(const std::string& run) const override;
  void Follow(QObject* parent, std::function<void(int retries)> changed) override;
  QDBusConnection Bus() const override { return QDBusConnection::sessionBus(); }
  QDBusMessage CurrentCall() const override;
  QDBusMessage SwitchCall(const std::string& name) const override;
  std::string NameFrom(const QDBusMessage& reply, std::string& problem) const override;
  // Its DebugInfo lists each input context with the program that made it
  // and whether it has the focus.
  bool PerContext() const override { return true; }
  QDBusMessage FocusCall() const override;
  std::optional<InputMethodSwitch::FocusedContext> FocusedFrom(
      const QDBusMessage& reply, const std::string& program,
      std::string& problem) const override;
  // It loads its input methods after it took its name.
  bool AnswersLate() const override { return true; }
  // The input methods of its current group.
  void QuerySwitchable(DBusTalk& talk, const std::vector<std::string>& names,
                       std::function<void(const InputMethodSwitch::Switchable&)> answer) override;
  // Its focused input context made inactive and active again.
  bool Suspend(DBusTalk& talk, const std::function<std::string()>& current,
               const std::function<bool(const std::string&)>& switchTo) override;
  void Resume(DBusTalk& talk, const std::function<bool(const std::string&)>& switchTo) override;

 private:
  // The owner of its name when it was looked for.
  std::string owner_;
};

}  // namespace korvane
