// The pads' edit pads typed through IBus where Qt's input module does not
// reach it. Qt makes its IBus input context once, when the program starts,
// and only while IBus answers then (with QT_IM_MODULE=ibus): an IBus that
// starts after Pelmora, as a session's autostart entries may start it, is
// never reached through Qt. While IBus is the framework and Qt does not
// reach it, the edit pads get an input context of IBus's own: the keys that
// reach a pad's edit pad go to IBus first and are typed as they are only
// when IBus does not take them, and what IBus composes and commits goes to
// the edit pad as Qt's input module would bring it. stderr says when the
// pads start and stop doing so.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace korvane {
class DBusInputMethodSwitch;
class IbusInputContext;
}  // namespace korvane

namespace korvane::pelmora {

class EditPadIbus : public QObject {
 public:
  // Made at the program's start, after the application: what Qt reaches
  // is decided then.
  explicit EditPadIbus(DBusInputMethodSwitch& inputMethods);
  ~EditPadIbus() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Makes the context for the framework that runs now, or ends it.
  void Follow();
  void FocusChanged(QObject* now);
  // The focused edit pad gets the event, which passes this filter.
  void Give(QEvent& event);
  DBusInputMethodSwitch& inputMethods_;
  bool qtReachesIbus_ = false;
  std::unique_ptr<IbusInputContext> context_;
  // The edit pad with the focus, while the context is there.
  QPointer<QObject> focused_;
  bool giving_ = false;
  // stderr has said that Qt reaches fcitx5 through its IBus front end.
  bool toldFcitx5ByIbus_ = false;
};

}  // namespace korvane::pelmora
