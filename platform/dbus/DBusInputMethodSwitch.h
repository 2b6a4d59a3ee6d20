// Input-method switching over D-Bus: fcitx5's controller interface on the
// session bus when fcitx5 runs, else IBus on its own bus (the address from
// $IBUS_ADDRESS or the file IBus keeps under the config directory), else
// nothing: Current() is "" and Activate() reports once that there is no
// input-method framework. Under IBus, Activate() asks which engine is
// global first and leaves an engine that already is alone (IBus would start
// it afresh and lose what is being composed in it); while IBus gives no
// answer it asks again, and the switch is on its way meanwhile.
//
// The framework is followed as it comes and goes while the program runs:
// fcitx5's name on the session bus as its owner changes, and IBus's address
// file as the daemon writes it anew (a new daemon) or removes it, and a
// connection to IBus that broke. A framework started after the program, or
// started again, is used from then on (stderr names the change). This
// needs the event loop of the thread that made the switch.
//
// On the thread that made the switch, once its event loop runs (the
// program's window thread), no call waits for the framework: requests go
// out asynchronously and their answers arrive through that loop, so a
// framework that hangs never freezes the windows; Current() answers there
// with the name known last (from the last answer or the last switch asked
// for) and asks again in the background. IBus answers a switch only once
// the engine has started, which can take many seconds on a busy machine:
// while a switch is on its way, another to the same engine is not sent,
// and a switch whose answer does not come in time is reported only when
// its engine is not current then. WhenSwitched waits for the same: from
// the first question of Activate until the switch is answered, or has been
// checked and found made or failed. Anywhere else (another thread, or before
// the loop runs) nothing would bring the answers, so a call waits for its
// answer, at most two seconds, as a plain D-Bus call does.
//
// Each framework's own ways (its calls, its answers, how it is found and
// followed) are in its class: Fcitx5Framework, IbusFramework.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/InputMethodSwitch.h"
#include "platform/InstalledInputMethods.h"
#include "platform/dbus/DBusFramework.h"

class QDBusMessage;

namespace korvane {

class Fcitx5Framework;
class IbusFramework;

class DBusInputMethodSwitch : public InputMethodSwitch {
 public:
  // switchAnswerLimit: how long the answer to a switch sent through the
  // event loop may take before the switch is checked (IBus answers once the
  // engine has started).
  static constexpr std::chrono::milliseconds kSwitchAnswerLimit{25000};
  explicit DBusInputMethodSwitch(std::chrono::milliseconds switchAnswerLimit = kSwitchAnswerLimit);
  ~DBusInputMethodSwitch() override;
  std::string Current() override;
  bool Activate(const std::string& name) override;
  void QueryCurrent(std::function<void(const std::string&)> answer) override;
  void WhenSwitched(std::function<void(bool made)> settled) override;
  // fcitx5: the input context its DebugInfo names as focused, and whether
  // this program made it; IBus: one engine for all.
  void QueryFocusedContext(std::function<void(const FocusedContext&)> answer) override;
  // fcitx5: its focused input context made inactive and active again; IBus:
  // its English keyboard engine made current and the engine before it again.
  bool Suspend() override;
  void Resume() override;
  // fcitx5: the input methods of its current group; IBus: the engines it
  // describes by name. While none runs, those installed for the framework
  // the programs are set up for ($QT_IM_MODULE: fcitx or ibus), from its
  // files (nullopt when none of them is, or no framework is named).
  void QuerySwitchable(const std::vector<std::string>& names,
                       std::function<void(const Switchable&)> answer) override;

  void WhenFrameworkChanges(std::function<void()> changed) override;
  // A framework ran and none runs now. Under IBus, a connection to its bus
  // that broke (a daemon killed leaves its address file behind) counts at
  // once, and the framework is looked for again through the event loop.
  bool FrameworkGone() override;
  // "fcitx5 <its owner on the session bus>", "IBus <its bus's address>".
  std::string FrameworkRun() override;
  bool StillRuns(const std::string& run) override;
  // The address of IBus's bus while IBus is the framework, "" otherwise.
  std::string IbusAddress() const;
  // fcitx5 is the framework.
  bool Fcitx5Runs() const { return framework_ == Framework::Fcitx5; }

  // The IBus bus address read from the text of its address file, "" when
  // the text names none.
  static std::string IbusAddressFromFile(const std::string& text);

 private:
  enum class Framework { None, Fcitx5, Ibus };
  static const char* FrameworkName(Framework framework);
  // The framework's class, nullptr for none.
  DBusFramework* Of(Framework framework) const;
  DBusFramework* Running() const { return Of(framework_); }
  // Whose input methods the names are: the framework that runs, else the
  // one $QT_IM_MODULE names.
  ImFramework NamesOf() const;
  // The framework that runs now (fcitx5 first).
  Framework Find();
  // Watches the frameworks' coming and going (on the thread that made the
  // switch), and finds the framework again when they change.
  void Follow();
  // Finds the framework again (on the thread that made the switch), and
  // says so on stderr when it changed; `retries`: how many times more to
  // try again a moment later while IBus's address names a bus that cannot
  // be reached yet (a daemon that writes its address before it listens).
  void Refind(int retries = 0);
  // What a switch with no framework says: none runs, or none can be asked
  // (the session bus cannot be reached).
  std::string NoFramework() const;
  // Calls those that WhenFrameworkChanges named.
  void TellFrameworkChanged();
  // A framework that owns its name on the bus before it answers there (it
  // loads its input methods first): tells the change once it answers, or
  // once it has been asked `retries` more times.
  void TellWhenItAnswers(int retries);
  // From any thread: a call found the framework's bus gone; it is looked
  // for again through the event loop.
  void BusGone(const QDBusMessage& reply);
  void ReportOnce(const std::string& what);
  // Sends the call without waiting; `done` gets the answer (or the error)
  // through the event loop, never after the switch is gone, at the latest
  // after loopTimeoutMs. Where answers do not come through the loop, waits
  // for the answer, at most two seconds.
  void Send(const QDBusMessage& call, int loopTimeoutMs,
            std::function<void(const QDBusMessage&)> done);
  // Whether answers come through the calling thread's event loop.
  bool AnswersCome() const;
  void SetKnown(const std::string& name);
  // For a framework that starts an input method afresh at every switch:
  // asks which input method is current, and makes the named one current
  // when another is; while the framework gives no answer, asks again until
  // `until` (through the event loop). `refused` is filled at once where the
  // answers are waited for.
  void AskBeforeSwitch(const std::string& name, uint64_t number, std::shared_ptr<bool> refused,
                       std::chrono::steady_clock::time_point until);
  // Asks the framework to make the named input method current, whichever
  // is current now.
  bool Switch(const std::string& name);
  // The answer to switch `number` to `name`, sent through the event loop
  // (inTheLoop) or waited for: false when the switch counts as refused.
  bool OnSwitchAnswer(const std::string& name, uint64_t number, bool inTheLoop,
                      const QDBusMessage& reply);
  // A switch whose answer was an error or did not come may still have been
  // made: reported (with why) when the named input method is not current
  // and no other switch has been asked for since (number). Asked at once,
  // or through the event loop once `after` has passed, unless an answer
  // naming the input method comes first; the switch is on its way until then.
  void CheckSwitch(const std::string& name, const std::string& why, uint64_t number,
                   std::chrono::milliseconds after = std::chrono::milliseconds(0));
  // Whether a switch is on its way: asked for, answered or checked (mutex_
  // held).
  bool OnTheWay() const { return activating_ > 0 || checking_ > 0 || !switching_.empty(); }
  // Calls those that wait in WhenSwitched once no switch is on its way.
  void Settled();
  // The last switch failed (reported): `number` is the switch it was.
  void Failed(uint64_t number);
  // The current input method's name from an answer, "" for none.
  std::string NameFrom(const QDBusMessage& reply);
  // The framework's answer that no input method is current yet.
  bool NoneYet(const QDBusMessage& reply) const;

  std::unique_ptr<Fcitx5Framework> fcitx5_;
  std::unique_ptr<IbusFramework> ibus_;
  DBusTalk talk_;
  // Read on any thread, changed on the thread that made the switch.
  std::atomic<Framework> framework_{Framework::None};
  // A framework has run since the start.
  bool ran_ = false;
  // Why the session bus cannot be reached, "" when it can.
  std::string sessionBusProblem_;
  // A look for the framework is queued for a connection to IBus that broke.
  bool lostIbusQueued_ = false;
  std::chrono::milliseconds switchAnswerLimit_;
  // The framework Suspend set aside (Resume gives it back only if it still
  // runs).
  Framework suspendedIn_ = Framework::None;
  // Owns the watchers of the frameworks' coming and going.
  std::unique_ptr<QObject> watch_;
  std::set<std::string> reported_;
  std::vector<std::function<void()>> frameworkWatchers_;
  // Owns the watchers of the calls on their way.
  std::unique_ptr<QObject> calls_;
  std::mutex mutex_;  // the fields below and reported_, for callers on other threads
  std::string known_;
  bool asking_ = false;
  // The switches asked for so far, and the input method of the last one
  // while its answer is on its way through the event loop ("" otherwise).
  uint64_t switches_ = 0;
  std::string switching_;
  // The input method Activate asks the framework about before it switches,
  // while the question is on its way through the event loop.
  std::string askingFor_;
  // Activate's questions and the checks of switches on their way, whether
  // the last switch failed, and who waits for them all to end.
  int activating_ = 0;
  int checking_ = 0;
  bool failed_ = false;
  std::vector<std::function<void(bool made)>> waiting_;
};

}  // namespace korvane
