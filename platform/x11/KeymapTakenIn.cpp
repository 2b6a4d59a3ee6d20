// Keys typed after a key-map change wait until the receiver has taken the
// change in.
//
// A receiver that answers pings (Qt) reads the whole key map afresh from
// the server when it handles a key-map change, not the map as the change left
// it: were the keyboard's layout switched (setxkbmap) between a change and the
// receiver's handling of it, every key typed after the change would be
// translated with the new layout (the characters of the spare keycodes lost,
// y typed as z). So after each key-map change (ours, or a layout switch
// taken over) the keys wait until the receiver answers a ping sent after the
// change: it has read the map then, and a layout switched later reaches it
// behind the keys typed before the switch, which it translates with the map
// it read. The wait is one ping for each change, however many changes it
// covers, and only for a window that answers pings; the rounds typed before
// the change are answered by the same ping.
//
// A GTK receiver marks its key map stale when it handles a change, but reads
// it from the server only when it next needs it: to translate its next key,
// or when the keyboard's locked modifiers change. Were the layout switched
// between the change and that key, the keys typed after the change would be
// translated with the new layout (those of the spare keycodes lost). So
// before the ping a modifier that no key holds is locked and unlocked again:
// the receiver reads the map then, in order, before it answers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/x11/ReceiverRounds.h"

namespace korvane {

namespace {

// A real modifier (Mod1 to Mod5) that no key of the keyboard sets, 0 when
// each has one: locking it changes the keyboard's state and nothing else.
unsigned UnusedModifier(Display* display) {
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  unsigned found = 0;
  for (int mod = Mod1MapIndex; mod <= Mod5MapIndex && found == 0; ++mod) {
    bool used = false;
    for (int k = 0; k < map->max_keypermod; ++k)
      used = used || map->modifiermap[mod * map->max_keypermod + k] != 0;
    if (!used) found = 1u << mod;
  }
  XFreeModifiermap(map);
  return found;
}

}  // namespace

bool ReceiverRounds::KeymapChangesTakenIn() {
  // The window asked has lost the focus before it answered (it may have
  // stopped reading): the window typed into now is asked instead.
  if (!pool_.IsRead(takenInRound_) && takenInWindow_ != typingInto_) changeNotTakenIn_ = true;
  if (changeNotTakenIn_) {
    changeNotTakenIn_ = false;
    takenInRound_ = 0;
    const unsigned long window = typingInto_;
    if (window != 0 && AnswersPings(window)) {
      if (!unusedModifier_) unusedModifier_ = UnusedModifier(link_.display);
      if (const unsigned mod = *unusedModifier_; mod != 0 && link_.xkbEvent >= 0) {
        XkbLockModifiers(link_.display, XkbUseCoreKbd, mod, mod);
        XkbLockModifiers(link_.display, XkbUseCoreKbd, mod, 0);
      }
      // One ping answers for the rounds typed before the change and for the
      // change: a round of its own, typed or not.
      EndRound();
      takenInRound_ = round_ - 1;
      takenInWindow_ = window;
    }
  }
  return pool_.IsRead(takenInRound_);
}

}  // namespace korvane
