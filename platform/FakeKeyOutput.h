// Recording KeyOutput for tests: one entry per Send call, with a US layout.
#pragma once

#include <string>
#include <vector>

#include "platform/KeyOutput.h"
#include "platform/RecordLog.h"

namespace korvane {

class FakeKeyOutput : public KeyOutput {
 public:
  void Send(const std::vector<KeyRecord>& records) override {
    RecordInLog(sends, records, logLimit);
    if (textDepth > 0) RecordInLog(textSends, records, logLimit);
  }
  void BeginText() override { ++textDepth; }
  void EndText() override { --textDepth; }
  int16_t KeyScan(char16_t ch) override;
  bool CapsLockOn() override { return capsLock; }
  bool ShiftKeyDown() override { return shiftDown; }
  bool ControlKeyDown() override { return controlDown; }

  // Every send, in order; each holds the records of one call.
  std::vector<std::vector<KeyRecord>> sends;
  // The sends made as finished text (between BeginText and EndText), also in sends.
  std::vector<std::vector<KeyRecord>> textSends;
  int textDepth = 0;
  bool capsLock = false;
  // Characters the layout has no key for (KeyScan answers -1).
  std::u16string noKey;
  // Nonzero: only the latest logLimit sends are kept.
  std::size_t logLimit = 0;
  bool shiftDown = false;
  bool controlDown = false;

  // The sends rendered compactly, one token per record: "A" down, "A^" up,
  // "u4E2D" / "u4E2D^" for Unicode records; records of one send joined with
  // '+', sends separated by ' '. Virtual keys print as letters or digits where
  // they are those, as "Shift"/"Ctrl"/"Alt", else as "vk%02X".
  std::string Trace() const;
  void Clear() {
    sends.clear();
    textSends.clear();
  }
};

}  // namespace korvane
