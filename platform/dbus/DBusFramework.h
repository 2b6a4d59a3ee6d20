// One input-method framework as DBusInputMethodSwitch talks to it over
// D-Bus: how it is found and followed, the calls that ask which input method
// is current and make one current, how its answers read, which input
// methods it can switch to, and how it is set aside for finished text. The
// switch keeps what every framework shares (the switches on their way, the
// answers through the event loop, the reports); each framework keeps its
// own ways in a class of its own (Fcitx5Framework, IbusFramework).
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/InputMethodSwitch.h"
#include "platform/InstalledInputMethods.h"

class QObject;

namespace korvane {

// What a framework's class needs of the switch: calls sent (see
// DBusInputMethodSwitch::Send) and problems said once on stderr.
struct DBusTalk {
  std::function<void(const QDBusMessage& call, int loopTimeoutMs,
                     std::function<void(const QDBusMessage&)> done)>
      send;
  std::function<void(const std::string& what)> report;
};

// The names of `wanted` that are among `have`, in the order of `wanted`.
inline InputMethodSwitch::Switchable Among(const std::vector<std::string>& wanted,
                                           const std::vector<std::string>& have) {
  std::vector<std::string> found;
  for (const std::string& name : wanted)
    if (std::find(have.begin(), have.end(), name) != have.end()) found.push_back(name);
  return found;
}

class DBusFramework {
 public:
  virtual ~DBusFramework() = default;
  // "fcitx5", "IBus".
  virtual const char* Name() const = 0;
  // Whose input-method names it uses.
  virtual ImFramework Names() const = 0;
  // Looks whether it runs now (connecting anew where its bus changed).
  virtual bool Find() = 0;
  // The run found last: another than before means the framework started
  // again, with input contexts of its own and none of the switches made
  // before ("" when none was found).
  virtual std::string Run() const = 0;
  // Whether the run named (from Run) is the one that runs now, asked at
  // once where it can be; true when it cannot tell.
  virtual bool RunsNow(const std::string& run) const = 0;
  // Watches its coming and going (on the thread that made the switch, under
  // `parent`): `changed` gets how many times more to look again a moment
  // later while it cannot be reached yet.
  virtual void Follow(QObject* parent, std::function<void(int retries)> changed) = 0;
  // The bus its calls go to.
  virtual QDBusConnection Bus() const = 0;
  // The question which input method is current, and the switch to one.
  virtual QDBusMessage CurrentCall() const = 0;
  virtual QDBusMessage SwitchCall(const std::string& name) const = 0;
  // The current input method's name from an answer to CurrentCall, "" for
  // none; `problem` says why when the answer is not one.
  virtual std::string NameFrom(const QDBusMessage& reply, std::string& problem) const = 0;
  // It keeps an input method for each input context (fcitx5's default), so
  // the question which is current is answered for the one with its focus.
  virtual bool PerContext() const { return false; }
  // The question which input context has its focus, and the answer read:
  // nullopt, with `problem` set, when the answer is in a form not known here.
  virtual QDBusMessage FocusCall() const { return {}; }
  virtual std::optional<InputMethodSwitch::FocusedContext> FocusedFrom(
      const QDBusMessage& reply, const std::string& program, std::string& problem) const {
    (void)reply;
    (void)program;
    (void)problem;
    return InputMethodSwitch::FocusedContext{};
  }
  // An answer that no input method is current yet (a fresh IBus).
  virtual bool NoneYet(const QDBusMessage& reply) const {
    (void)reply;
    return false;
  }
  // It starts an input method afresh at every switch, the current one too
  // (what is being composed in it is lost): asked before a switch.
  virtual bool SwitchRestarts() const { return false; }
  // It takes its name on the bus before it answers there: the change is
  // told once it answers.
  virtual bool AnswersLate() const { return false; }
  // Which of `names` it can make current (see InputMethodSwitch).
  virtual void QuerySwitchable(
      DBusTalk& talk, const std::vector<std::string>& names,
      std::function<void(const InputMethodSwitch::Switchable&)> answer) = 0;
  // Sets it aside for finished text (see InputMethodSwitch::Suspend) and
  // gives its state back; `current` and `switchTo` are the switch's.
  virtual bool Suspend(DBusTalk& talk, const std::function<std::string()>& current,
                       const std::function<bool(const std::string&)>& switchTo) = 0;
  virtual void Resume(DBusTalk& talk, const std::function<bool(const std::string&)>& switchTo) = 0;
};

}  // namespace korvane
