// An input context of IBus's own, over IBus's bus, for a window whose
// toolkit has none: Qt's IBus module connects only to an IBus that runs
// when the program starts (in a home where IBus never ran it does not even
// watch for one), so a program started before IBus reaches it only so.
//
// The keys go to IBus by keysym, X keycode and X modifier state, and IBus's
// answer comes through the event loop: whether it took the key (composing
// or committing with it) or the key is to be typed as it is. What IBus
// commits, the text it composes and the keys it hands back come through
// the handlers, on the thread that made the context, which needs an event
// loop. No call waits for IBus: keys given before the context is made wait
// for it, and are handed back untaken when it cannot be made (problem()
// says why, and stderr once).
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <string>

class QDBusVariant;
class QDBusPendingCallWatcher;

namespace korvane {

class IbusInputContext : public QObject {
  Q_OBJECT

 public:
  struct Handlers {
    std::function<void(const QString& text)> commit;
    // The text being composed ("" when none) and the caret in it.
    std::function<void(const QString& text, int caret)> compose;
    // A key IBus hands back to be typed as it is.
    std::function<void(unsigned keysym, unsigned keycode, unsigned state)> forward;
  };
  // IBus's bit for a key's release in the state of a key event.
  static constexpr unsigned kReleaseMask = 1u << 30;

  // Connects to IBus's bus at `address` and asks for a context there.
  IbusInputContext(const std::string& address, Handlers handlers);
  ~IbusInputContext() override;
  IbusInputContext(const IbusInputContext&) = delete;
  IbusInputContext& operator=(const IbusInputContext&) = delete;

  const std::string& address() const { return address_; }
  // Why there is no context, "" while there is one or it is on its way.
  const std::string& problem() const { return problem_; }
  // The window with the context got or lost the focus.
  void FocusIn();
  void FocusOut();
  // Gives IBus a key (its X keycode; state with kReleaseMask for a
  // release); `taken` gets whether IBus took it, false when IBus gives no
  // answer or the context could not be made.
  void ProcessKey(unsigned keysym, unsigned keycode, unsigned state,
                  std::function<void(bool taken)> taken);

 private Q_SLOTS:
  void OnCommitText(const QDBusVariant& text);
  void OnUpdatePreeditText(const QDBusVariant& text, uint caret, bool visible);
  void OnHidePreeditText();
  void OnForwardKeyEvent(uint keysym, uint keycode, uint state);

 private:
  void Made(QDBusPendingCallWatcher* call);
  void Failed(const std::string& why);
  void Call(const char* method, const QVariantList& arguments = {});
  QString connection_;
  std::string address_;
  Handlers handlers_;
  QString path_;  // the context's object, once made
  bool making_ = true;
  std::string problem_;
  bool focused_ = false;
  // Keys given while the context is being made.
  struct Key {
    unsigned keysym, keycode, state;
    std::function<void(bool)> taken;
  };
  std::deque<Key> waiting_;
};

}  // namespace korvane
