// The keyboard's base modifiers as the key output last knows them: read at
// a moment (the serial of the request that read them), and brought up to
// date by the keyboard extension's state events that follow it. Pure
// bookkeeping: the typing thread reads the state and the events.
#pragma once

namespace korvane {

class ModifierNotes {
 public:
  // The state as a request with serial read it.
  void Read(unsigned long serial, unsigned baseMods) {
    serial_ = serial;
    latest_ = baseMods;
  }
  // A state event: one made before the read (an earlier serial) is older
  // than what the read found.
  void Note(unsigned long serial, unsigned baseMods) {
    if (serial >= serial_) latest_ = baseMods;
  }
  unsigned Latest() const { return latest_; }
  // Read once: the events keep it up to date from then on.
  bool Known() const { return serial_ != 0; }

 private:
  unsigned long serial_ = 0;
  unsigned latest_ = 0;
};

}  // namespace korvane
