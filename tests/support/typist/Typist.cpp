// A typing program for the end-to-end tests: types its first argument (UTF-8)
// through the XTest key output, one Unicode key press per character, and
// then waits to be stopped. With "--hold-shift" as second argument it presses
// Shift first and never releases it, so a test can see that stopping the
// program releases it. With "--exit-on-usr1" it calls exit() when SIGUSR1
// comes, typed or not, as Qt does when the X connection breaks (status 3
// here, so that it differs from a sanitizer's report). With "--busy-main"
// its main thread goes on without X after the sends, and ends the
// program with status 4 if the program's static objects are destroyed by
// another thread while it runs (exit() called off the main thread).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/XTestKeyOutput.h"

namespace {

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else {
      cp = c & 0x07, extra = 3;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Destroyed by exit(): on the main thread, or on the thread that called it.
struct DestroyedOnExit {
  ~DestroyedOnExit() {
    if (gettid() != getpid()) _exit(4);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: korvane_typist TEXT [--hold-shift | --exit-on-usr1 | --busy-main]\n");
    return 2;
  }
  const bool exitOnUsr1 = argc > 2 && std::strcmp(argv[2], "--exit-on-usr1") == 0;
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // Blocked before the typing thread starts, so only sigwait takes it.
  if (exitOnUsr1) pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
  korvane::XTestKeyOutput keys;
  if (!keys.ok()) return 1;
  if (argc > 2 && std::strcmp(argv[2], "--hold-shift") == 0) keys.Send({{korvane::kVkShift, 0, 0}});
  for (char16_t u : Utf8ToUtf16(argv[1])) {
    keys.Send({{0, u, korvane::kKeyEventUnicode}});
    keys.Send({{0, u, korvane::kKeyEventUnicode | korvane::kKeyEventKeyUp}});
  }
  if (argc > 2 && std::strcmp(argv[2], "--busy-main") == 0) {
    static DestroyedOnExit destroyedOnExit;
    for (;;) pause();
  }
  if (exitOnUsr1) {
    int sig = 0;
    sigwait(&usr1, &sig);
    std::exit(3);
  }
  keys.WaitTyped();
  std::printf("typed\n");
  std::fflush(stdout);
  for (;;) pause();
}
