// Round trips and server grabs of the typing program's own connections,
// counted in the benchmark's process: Xlib's reply wait (_XReply), the
// grab and its release, and the flushes between them are wrapped here, so
// the key output's code is measured as it is, with no counter of its own.
#pragma once

#include <map>
#include <string>

namespace korvane::bench {

struct RoundTripCounts {
  // By the Xlib call that waited for the reply (XSync, XGetInputFocus, ...).
  std::map<std::string, unsigned> all, inGrab;
  unsigned grabs = 0;
  // From the moment a grab was first written out (a flush or a reply wait
  // after it) to the moment its release was written out.
  double grabbedSeconds = 0;
  double waitSeconds = 0;  // spent waiting for replies
  // The same by the Xlib call, and of those inside grabs.
  std::map<std::string, double> waitOf, waitInGrabOf;
  unsigned Total(bool grabbed) const;
};

// Connections opened from now until StopCapturing are counted.
void StartCapturing();
void StopCapturing();
// What was counted since the last Take; the counts start again at zero.
RoundTripCounts TakeRoundTrips();
// Forgets the connections counted so far.
void ForgetConnections();

}  // namespace korvane::bench
