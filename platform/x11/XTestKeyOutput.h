// KeyOutput over the XTest extension.
//
// Virtual keys are translated to keysyms and then to keycodes of the current
// keymap; Shift is sent as the records say. A character without a key (a
// Unicode record, or a virtual key whose keysym the keymap lacks) is mapped on
// a spare keycode: the keycodes without any keysym form a pool, the least
// recently used one is reused, and a newly mapped character waits about 10 ms
// before the next new one, because receivers read the keymap late. Once input
// has been idle for about 100 ms, the spare keycodes are restored to empty.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/KeyOutput.h"

typedef struct _XDisplay Display;

namespace korvane {

class XTestKeyOutput : public KeyOutput {
 public:
  // Opens its own connection to the display named (nullptr: $DISPLAY).
  explicit XTestKeyOutput(const char* displayName = nullptr);
  ~XTestKeyOutput() override;
  XTestKeyOutput(const XTestKeyOutput&) = delete;
  XTestKeyOutput& operator=(const XTestKeyOutput&) = delete;

  // False when the display or the XTest extension is missing (then every
  // call does nothing; the reason went to stderr once).
  bool ok() const { return display_ != nullptr; }

  void Send(const std::vector<KeyRecord>& records) override;
  int16_t KeyScan(char16_t ch) override;
  bool CapsLockOn() override;
  bool ShiftKeyDown() override;
  bool ControlKeyDown() override;

  // Spare keycodes in the pool (for tests and diagnostics).
  size_t SparePoolSize() const { return pool_.size(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct KeyPlace {
    unsigned keycode = 0;
    bool shift = false;  // the keysym sits on the Shift level
  };

  // A modifier of the mask (ShiftMask, ControlMask) is down now.
  bool ModifierDown(unsigned mask);
  void LoadKeymap();
  void ReloadKeymapIfStale();
  bool FindKeysym(unsigned long keysym, KeyPlace* place) const;
  unsigned KeycodeForKeysym(unsigned long keysym);  // a spare keycode if needed
  unsigned KeycodeForVirtualKey(unsigned long keysym);  // first level, else a spare
  unsigned MapOnSpare(unsigned long keysym);
  void RestoreSpares();
  void IdleLoop();
  void Fake(unsigned keycode, bool down);

  Display* display_ = nullptr;
  int minKeycode_ = 8;
  int maxKeycode_ = 255;
  int keysymsPerKeycode_ = 0;
  std::vector<unsigned long> keymap_;  // (max - min + 1) * keysymsPerKeycode_
  std::vector<unsigned> pool_;         // spare keycodes
  std::list<unsigned> lru_;            // spare keycodes in use, least recent first
  std::map<unsigned long, unsigned> spareOf_;  // keysym -> spare keycode
  std::map<unsigned, unsigned long> keysymOnSpare_;
  Clock::time_point lastNewMapping_{};
  Clock::time_point lastInput_{};
  Clock::time_point keymapLoaded_{};
  char16_t pendingHighSurrogate_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool sparesDirty_ = false;
  std::thread idleThread_;
};

}  // namespace korvane
