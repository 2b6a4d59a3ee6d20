// Round trips and server grabs of the typing program's own connections,
// counted in the benchmark's process: Xlib's reply wait (_XReply), the
// grab and its release, and the flushes between them are wrapped here, so
// the key output's code is measured as it is, with no counter of its own.
#pragma once

#include <map>
#include <string>

namespace korvane::bench {

// The reply waits of one Xlib call: how many, and the time spent in them.
struct ReplyWaits {
  unsigned count = 0;
  double seconds = 0;
};

struct RoundTripCounts {
  // By the Xlib call that waited for the reply (XSync, XGetInputFocus, ...).
  std::map<std::string, ReplyWaits> all, inGrab;
  unsigned grabs = 0;
  // From the moment a grab was first written out (a flush or a reply wait
  // after it) to the moment its release was written out.
  double grabbedSeconds = 0;
  unsigned Total(bool grabbed) const;
  double WaitSeconds() const;  // spent waiting for replies, all of them
  // Adds another run's counts to these.
  void Add(const RoundTripCounts& run);
};

// Connections opened from now until StopCapturing are counted.
void StartCapturing();
void StopCapturing();
// What was counted since the last Take; the counts start again at zero.
RoundTripCounts TakeRoundTrips();
// Forgets the connections counted so far.
void ForgetConnections();

}  // namespace korvane::bench
