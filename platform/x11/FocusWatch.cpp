// The input focus of the window typed into, looked at before each batch and
// followed through its focus events.
#include "platform/x11/FocusWatch.h"

#include <X11/Xlib.h>

#include <deque>

#include "platform/x11/KeyOutputRequests.h"
#include "platform/x11/XErrorTrap.h"

namespace korvane {

using namespace keyout;

TargetCheck::Step FocusWatch::Check(unsigned long target) {
  unsigned long focused = 0;
  if (target != 0) {
    // The focus changes the window has seen up to the look at the focus
    // tell whether another window holds the keyboard grabbed (a menu of its
    // own): then the keys would go there, and it counts as away.
    WatchFocusOf(target);
    // The focus found inside target at the last look (this one's, or the
    // batch grab's) is still there while none of target's focus events has
    // come since: no look, no round trip. This is the look before a batch
    // and the look while keys wait for the receiver; the batch's grab looks
    // again, and finds any move whose event was not read yet.
    if (XEventsQueued(display_, QueuedAfterReading) > 0) NoteChanges(target);
    if (focus_.StillInside()) return check_.Check(target, target, TargetCheck::Clock::now());
    // The focus window found inside target last time needs no new look at
    // its ancestors; the grab compares the focus with the one found here.
    unsigned long focusWindow = 0;
    focused = FocusHolder(display_, target, &focusWindow, focus_.SeenInside());
    focus_.SeenInside(focused == target ? focusWindow : 0);
    // The round trip has read every event sent before its answer: those in
    // the queue are all there is to note (a look with none queued would
    // write and read the connection once more).
    if (XEventsQueued(display_, QueuedAlready) > 0) NoteChanges(target);
    if (focus_.Grabbed()) focused = 0;
  }
  return check_.Check(target, focused, TargetCheck::Clock::now());
}

bool FocusWatch::Note(unsigned long window, unsigned long serial, bool in, int mode, int detail) {
  if (window != focus_.Watched() || focus_.Watched() == 0) return false;
  focus_.Note(serial, in, mode, detail);
  return true;
}

void FocusWatch::WatchFocusOf(unsigned long target) {
  if (target == focus_.Watched()) return;
  XErrorTrap trap(display_);
  if (focus_.Watched() != 0) XSelectInput(display_, focus_.Watched(), NoEventMask);
  if (target != 0) XSelectInput(display_, target, FocusChangeMask);
  // A window gone meanwhile has no focus to watch.
  trap.Failed();
  focus_.Watch(target);
}

void FocusWatch::NoteChanges(unsigned long target) {
  if (target == 0 || target != focus_.Watched()) return;
  XEvent e;
  auto window = static_cast<Window>(target);
  while (XCheckIfEvent(
      display_, &e,
      [](Display*, XEvent* event, XPointer arg) -> Bool {
        return (event->type == FocusIn || event->type == FocusOut) &&
               event->xfocus.window == *reinterpret_cast<Window*>(arg);
      },
      reinterpret_cast<XPointer>(&window))) {
    focus_.Note(e.xfocus.serial, e.type == FocusIn, e.xfocus.mode, e.xfocus.detail);
  }
}

std::vector<bool> FocusWatch::EventsAway(const std::vector<KeyEvent>& batch, const KeySteps& plan,
                                         const std::vector<unsigned long>& serials) const {
  if (focus_.Changes().empty()) return {};
  const std::vector<bool> away = StepsAway(serials, focus_.Changes());
  std::vector<bool> eventAway(batch.size(), false);
  bool any = false;
  for (size_t i = 0; i < away.size(); ++i) {
    if (!away[i] || !plan.steps[i].down) continue;
    eventAway[plan.eventOf[i]] = true;
    any = true;
  }
  if (!any) return {};
  return eventAway;
}

std::optional<UndeliveredText> FocusWatch::KeysAway(unsigned long target,
                                                    const std::vector<KeyEvent>& batch, size_t sent,
                                                    const std::vector<bool>& eventAway,
                                                    bool shiftBefore) {
  if (eventAway.empty()) return std::nullopt;
  // The batch's Shift keys that went out stay in, whoever got them: they
  // give its letters their case.
  std::deque<KeyEvent> keys;
  for (size_t e = 0; e < std::min(sent, batch.size()); ++e) {
    if (eventAway[e] || IsShiftKeysym(batch[e].keysym)) keys.push_back(batch[e]);
  }
  UndeliveredText lost = DescribeUndelivered(target, keys, keys.size(), shiftBefore);
  lost.cause = UndeliveredText::Cause::Elsewhere;
  return lost;
}

}  // namespace korvane
