/* A preload shim for the end-to-end test: answers and logs the modem-line
 * calls a program makes on a serial device (a pseudo-terminal refuses them).
 * Each line of $FD_MODEM_LOG: monotonic ns, then "SET", "BIS" or "BIC" and
 * the bits (TIOCM_RTS 4, TIOCM_DTR 2). TIOCMGET answers with the last state.
 *
 * Then what the calling thread's scheduling was up to that moment, so that a
 * line change that came late can be laid to the machine or to the program:
 * the CPU it ran on, its time on a CPU, its time runnable but waiting for
 * one (both in ns, from /proc/thread-self/schedstat), the time on a CPU of
 * the process's other threads (ns), which may be what kept it waiting, and
 * the main thread's pauses since the last line, the latest 16: each stretch
 * of over 0.2 ms between two of its monotonic clock readings (a keyer's
 * timing loop reads the clock without a pause), as FROM:TO:WAITED:CPU (ns;
 * WAITED the time it waited runnable for a CPU since the pause before, CPU
 * where it went on), joined by ",", or "-" for none. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static int lines;

static int (*real_clock_gettime)(clockid_t, struct timespec*);

static long long ns_of(const struct timespec* t) { return (long long)t->tv_sec * 1000000000LL + t->tv_nsec; }

/* The first two numbers of a schedstat file: time on a CPU, time waiting. */
static int schedstat(const char* path, long long* run, long long* wait) {
  char buf[128];
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 0;
  buf[n] = 0;
  return sscanf(buf, "%lld %lld", run, wait) == 2;
}

static long long others_run(void) {
  long long sum = 0, run, wait;
  pid_t self = gettid();
  DIR* d = opendir("/proc/self/task");
  if (!d) return -1;
  struct dirent* e;
  char path[64];
  while ((e = readdir(d))) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9' || atoi(e->d_name) == self) continue;
    snprintf(path, sizeof path, "/proc/self/task/%s/schedstat", e->d_name);
    if (schedstat(path, &run, &wait)) sum += run;
  }
  closedir(d);
  return sum;
}

/* The main thread's pauses since the last line, the latest kept. */
enum { kGaps = 16 };
static struct { long long from, to, waited; int cpu; } gaps[kGaps];
static int gapCount;
static long long lastRead, waitMarked = -1;
/* 0 not yet known, 1 the main thread of a program that logs, 2 else */
static __thread int threadKind;

int clock_gettime(clockid_t id, struct timespec* t) {
  if (!real_clock_gettime) real_clock_gettime = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
  int rc = real_clock_gettime(id, t);
  if (rc != 0 || id != CLOCK_MONOTONIC) return rc;
  if (!threadKind) threadKind = gettid() == getpid() && getenv("FD_MODEM_LOG") ? 1 : 2;
  if (threadKind != 1) return rc;
  long long now = ns_of(t);
  if (lastRead && now - lastRead > 200000) {
    int saved = errno;
    long long run, wait, before = waitMarked;
    if (schedstat("/proc/thread-self/schedstat", &run, &wait)) {
      waitMarked = wait;
      if (gapCount == kGaps) {
        for (int i = 1; i < kGaps; i++) gaps[i - 1] = gaps[i];
        gapCount--;
      }
      gaps[gapCount].from = lastRead;
      gaps[gapCount].to = now;
      gaps[gapCount].waited = before < 0 ? -1 : wait - before;
      gaps[gapCount].cpu = sched_getcpu();
      gapCount++;
    }
    errno = saved;
  }
  lastRead = now;
  return rc;
}

static void note(const char* what, int bits) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t); /* a reading too: a pause up to the line's change is kept */
  const char* path = getenv("FD_MODEM_LOG");
  if (!path) return;
  long long run = -1, wait = -1;
  schedstat("/proc/thread-self/schedstat", &run, &wait);
  char line[1200];
  int n = snprintf(line, sizeof line, "%lld %s %d %d %lld %lld %lld ", ns_of(&t), what, bits, sched_getcpu(), run,
                   wait, others_run());
  for (int i = 0; i < gapCount; i++)
    n += snprintf(line + n, sizeof line - n, "%s%lld:%lld:%lld:%d", i ? "," : "", gaps[i].from, gaps[i].to,
                  gaps[i].waited, gaps[i].cpu);
  n += snprintf(line + n, sizeof line - n, "%s\n", gapCount ? "" : "-");
  gapCount = 0;
  if (threadKind == 1) waitMarked = wait;
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (write(fd, line, (size_t)n) < 0) { /* the record is the test's; nothing to answer */ }
  close(fd);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  static int (*real)(int, unsigned long, ...);
  if (!real) real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
  int saved = errno;
  switch (request) {
    case TIOCMSET: lines = *(int*)arg; note("SET", lines); break;
    case TIOCMBIS: lines |= *(int*)arg; note("BIS", *(int*)arg); break;
    case TIOCMBIC: lines &= ~*(int*)arg; note("BIC", *(int*)arg); break;
    case TIOCMGET: {
      int rc = real(fd, request, arg);
      if (rc != 0) *(int*)arg = lines;
      errno = saved;
      return 0;
    }
    default: return real(fd, request, arg);
  }
  real(fd, request, arg);
  errno = saved;
  return 0; /* the pseudo-terminal's refusal is answered as success */
}
