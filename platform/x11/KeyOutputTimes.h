// The waits and holds of the key output's typing thread.
#pragma once

#include <chrono>

namespace korvane::keyout {

// The user may switch layouts while the program runs: the keymap is read
// again when it is older than this and no spare keycode is in use.
constexpr auto kKeymapMaxAge = std::chrono::seconds(2);
// How long a round typed into a window that gives no answer is held; how
// long a receiver that answers may read nothing before it is reported (it is
// waited for while its window exists), and how long it is waited for when
// the key output is destroyed.
constexpr auto kUnpingedHold = std::chrono::seconds(1);
constexpr auto kStallReport = std::chrono::seconds(3);
constexpr auto kStopPatience = std::chrono::seconds(5);
// How long the active window read for a send is taken as known, when no
// change of it was seen (a change's announcement may still be on its way).
constexpr auto kActiveMaxAge = std::chrono::milliseconds(200);
// How long after a window fetched the rows of a change the keys typed before
// the change are held: it has them in its queue and translates them next.
constexpr auto kFetchGrace = std::chrono::milliseconds(200);
// How long after the receiver read the last of a stretch of finished text
// its input method is given its state back.
constexpr auto kInputMethodSettle = std::chrono::milliseconds(100);
// How long a receiver's input method that hands back no key (it keeps the
// last one handed to it, or has stopped) holds up the switch back after
// finished text.
constexpr auto kHandBackPatience = std::chrono::seconds(5);
// How long an input-method module that a receiver hands its keys to (IBus's
// or fcitx5's GTK and Qt modules) is taken to need to hand them back: the
// text the window answered for is kept this long after the answer, and
// reported should the window go away before it ran this long after it.
constexpr auto kModuleHandBack = std::chrono::seconds(1);
// How long the typing thread, woken from idle, lets a burst of sends arrive.
constexpr auto kBurstGather = std::chrono::milliseconds(2);
// How often a window that keeps a ping waiting is checked for being gone.
constexpr auto kGoneCheck = std::chrono::milliseconds(250);
// How often the share of the spare keycodes is worked out again while the
// claims stay as they are.
constexpr auto kShareRecheck = std::chrono::seconds(1);
// Mappings outlive the typing by this much, so that characters picked one
// after another reuse them without a key-map change.
constexpr auto kIdleRestore = std::chrono::seconds(1);

}  // namespace korvane::keyout
