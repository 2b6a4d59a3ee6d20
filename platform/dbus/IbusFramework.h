// IBus on its own bus: the address from $IBUS_ADDRESS or the file IBus
// keeps under the configuration directory, connected to as "korvane-ibus";
// it counts only once it answers there. Another address is IBus started
// again (a new daemon writes its address file anew).
#pragma once

#include <string>

#include "platform/dbus/DBusFramework.h"

class QFileSystemWatcher;

namespace korvane {

class IbusFramework : public DBusFramework {
 public:
  IbusFramework() = default;
  IbusFramework(const IbusFramework&) = delete;
  IbusFramework& operator=(const IbusFramework&) = delete;
  ~IbusFramework() override;

  // The IBus bus address read from the text of its address file, "" when
  // the text names none.
  static std::string AddressFromFile(const std::string& text);

  const char* Name() const override { return "IBus"; }
  ImFramework Names() const override { return ImFramework::Ibus; }
  // Connects to IBus's bus anew when its address changed or the
  // connection broke.
  bool Find() override;
  std::string Run() const override { return address_; }
  // The connection to the address named is there.
  bool RunsNow(const std::string& run) const override { return run == address_ && Connected(); }
  // Watches the address file as the daemon writes it anew or removes it.
  void Follow(QObject* parent, std::function<void(int retries)> changed) override;
  QDBusConnection Bus() const override;
  QDBusMessage CurrentCall() const override;
  QDBusMessage SwitchCall(const std::string& name) const override;
  // The engine description's engine name.
  std::string NameFrom(const QDBusMessage& reply, std::string& problem) const override;
  // A fresh daemon has no engine until the first switch.
  bool NoneYet(const QDBusMessage& reply) const override;
  bool SwitchRestarts() const override { return true; }
  // The engines it describes by name.
  void QuerySwitchable(DBusTalk& talk, const std::vector<std::string>& names,
                       std::function<void(const InputMethodSwitch::Switchable&)> answer) override;
  // Its English keyboard engine made current and the engine before it
  // again.
  bool Suspend(DBusTalk& talk, const std::function<std::string()>& current,
               const std::function<bool(const std::string&)>& switchTo) override;
  void Resume(DBusTalk& talk, const std::function<bool(const std::string&)>& switchTo) override;

  // The address of its bus as last looked for ("" when none is named).
  const std::string& Address() const { return address_; }
  // The connection to its bus is there (a daemon killed breaks it and
  // leaves its address file behind).
  bool Connected() const;

 private:
  // IBus answers on the connection to its bus (waited for, as the
  // connection's own greeting is, at most two seconds).
  bool Answers();
  // The address file and its nearest existing folder, watched.
  void WatchAddress();

  bool connected_ = false;
  std::string address_;  // the address of the connection to IBus
  QFileSystemWatcher* fileWatch_ = nullptr;
  // The engine Resume makes current again.
  std::string suspendedEngine_;
};

}  // namespace korvane
