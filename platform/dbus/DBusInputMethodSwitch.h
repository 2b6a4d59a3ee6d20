// Input-method switching over D-Bus: fcitx5's controller interface on the
// session bus when fcitx5 runs, else IBus on its own bus (the address from
// $IBUS_ADDRESS or the file IBus keeps under the config directory), else
// nothing: Current() is "" and Activate() reports once that there is no
// input-method framework. Under IBus, Activate() asks which engine is
// global first and leaves an engine that already is alone (IBus would start
// it afresh and lose what is being composed in it), as it does when IBus
// gives no answer.
//
// On the thread that made the switch, once its event loop runs (the
// program's window thread), no call waits for the framework: requests go
// out asynchronously and their answers arrive through that loop, so a
// framework that hangs never freezes the windows; Current() answers there
// with the name known last (from the last answer or the last switch asked
// for) and asks again in the background. Anywhere else (another thread, or
// before the loop runs) nothing would bring the answers, so a call waits
// for its answer, at most two seconds, as a plain D-Bus call does.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/InputMethodSwitch.h"

class QDBusMessage;

namespace korvane {

class DBusInputMethodSwitch : public InputMethodSwitch {
 public:
  DBusInputMethodSwitch();
  ~DBusInputMethodSwitch() override;
  std::string Current() override;
  bool Activate(const std::string& name) override;
  void QueryCurrent(std::function<void(const std::string&)> answer) override;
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
  // Sends the call without waiting; `done` gets the answer (or the error)
  // through the event loop, never after the switch is gone.
  void Send(const QDBusMessage& call, std::function<void(const QDBusMessage&)> done);
  // Whether answers come through the calling thread's event loop.
  bool AnswersCome() const;
  void SetKnown(const std::string& name);
  // Asks the framework to make the named input method current, whichever
  // is current now.
  bool Switch(const std::string& name);
  // The question which input method is current (fcitx5 or IBus).
  QDBusMessage CurrentCall() const;
  // The current input method's name from an answer, "" for none.
  std::string NameFrom(const QDBusMessage& reply);

  Framework framework_ = Framework::None;
  bool ibusConnected_ = false;
  std::string suspendedEngine_;  // IBus: the engine Resume makes current again
  std::set<std::string> reported_;
  // Owns the watchers of the calls on their way.
  std::unique_ptr<QObject> calls_;
  std::mutex mutex_;  // known_, asking_ and reported_, for callers on other threads
  std::string known_;
  bool asking_ = false;
};

}  // namespace korvane
