/* Preloaded into the program measured by pointer_bench: counts every wait
 * for a reply from the X server, on every connection of the process (Qt's
 * xcb and Xlib's, which waits through xcb as well), in an 8-byte counter
 * kept in the file named by KORVANE_ROUND_TRIP_FILE, which the benchmark
 * reads while the program runs. With KORVANE_ROUND_TRIP_STACKS naming a
 * file, the call stack of every wait is written there too (to find where
 * round trips come from). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile int64_t* counter;
static int stacks = -1;

__attribute__((constructor)) static void Open(void) {
  const char* path = getenv("KORVANE_ROUND_TRIP_FILE");
  if (path == NULL) return;
  int fd = open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return;
  if (ftruncate(fd, sizeof(int64_t)) == 0) {
    void* p = mmap(NULL, sizeof(int64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) counter = (volatile int64_t*)p;
  }
  close(fd);
  const char* stackPath = getenv("KORVANE_ROUND_TRIP_STACKS");
  if (stackPath != NULL) stacks = open(stackPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
}

static void Count(void) {
  if (counter != NULL) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
  if (stacks >= 0) {
    void* frames[24];
    int depth = backtrace(frames, 24);
    static const char kEnd[] = "--\n";
    backtrace_symbols_fd(frames + 1, depth - 1, stacks);
    if (write(stacks, kEnd, sizeof kEnd - 1) < 0) stacks = -1;
  }
}

typedef struct xcb_connection_t xcb_connection_t;
typedef struct xcb_generic_error_t xcb_generic_error_t;
typedef struct {
  unsigned int sequence;
} xcb_void_cookie_t;

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
  static void* (*real)(xcb_connection_t*, unsigned int, xcb_generic_error_t**);
  if (real == NULL) real = dlsym(RTLD_NEXT, "xcb_wait_for_reply");
  Count();
  return real(c, request, e);
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e) {
  static void* (*real)(xcb_connection_t*, uint64_t, xcb_generic_error_t**);
  if (real == NULL) real = dlsym(RTLD_NEXT, "xcb_wait_for_reply64");
  Count();
  return real(c, request, e);
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  static xcb_generic_error_t* (*real)(xcb_connection_t*, xcb_void_cookie_t);
  if (real == NULL) real = dlsym(RTLD_NEXT, "xcb_request_check");
  Count();
  return real(c, cookie);
}
