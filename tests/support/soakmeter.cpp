/*
 * Measures a soak run on the real event loop: three timers on one QEventLoop probe the loop every
 * 5 ms, call the caller's work every 20 ms, and every 50 ms time a fixed pace task and sample
 * resident memory. Each probe tick turns the gap since the last tick into a Turn, holding thread
 * CPU time from clock_gettime and bytes read from /proc. The pace task's own CPU time is
 * subtracted, so the meter does not count itself. After the run, the median pace scales the
 * per-turn bounds that expectBounded checks and summary reports.
 */
#include "soakmeter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace fd::test {

namespace {
// The bytes this file's own reads of /proc added to the thread's rchar.
qint64 ownReads = 0;

// A /proc file's text, read with plain read calls (whose bytes rchar counts).
QByteArray readProc(const char* path) {
  QByteArray text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  // When /proc cannot be read the text is empty, so every field taken from it is 0.
  if (fd < 0) return text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, n);
  ::close(fd);
  // Counted so threadReadBytes can take this file's own reads back out of rchar.
  ownReads += text.size();
  return text;
}
// "Key:   value ..." of a /proc text, as a number.
double field(const QByteArray& text, const char* key) {
  for (const QByteArray& line : text.split('\n'))
    if (line.startsWith(key)) return line.mid(qstrlen(key)).replace("kB", "").trimmed().toDouble();
  return 0;
}
// kB to MB: 204800 kB gives 200.
double statusMB(const char* key) { return field(readProc("/proc/self/status"), key) / 1024.0; }
// What this thread has read through read calls, less this file's own reads
// (the figure is taken before the read that returns it is counted).
qint64 threadReadBytes() {
  const qint64 before = ownReads;
  return static_cast<qint64>(field(readProc("/proc/thread-self/io"), "rchar:")) - before;
}
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // 2 s and 500000 ns give 2000 + 0.5 = 2000.5 ms.
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
// The fixed piece of work that sets the pace: 64 KB of Latin-1 text turned
// into a string, cased and hashed (the kind of work the links do).
size_t paceWork() {
  static const QByteArray text = [] {
    QByteArray t(64 * 1024, '\0');
    // The modulo keeps every byte within 32..255; the text is built once and reused by every
    // sample.
    for (int i = 0; i < t.size(); ++i) t[i] = static_cast<char>(32 + (i * 7919) % 224);
    return t;
  }();
  return qHash(QString::fromLatin1(text).toUpper());
}
}  // namespace

// Example: paceMs 1.2 against 0.8 gives 1.5; a machine faster than idle is clamped to 1.
double SoakRun::pace() const { return std::max(1.0, paceMs / kIdlePaceMs); }
// Example: baseMs 30, msPerKB 0 and pace 1.5 give 45 ms; no bound exceeds kTurnCapMs, 250 ms.
double SoakRun::boundMs(double kb) const { return std::min((work.baseMs + work.msPerKB * kb) * pace(), kTurnCapMs); }

int soakSeconds(int fallback) {
  bool ok = false;
  const int s = qEnvironmentVariableIntValue("FD_SOAK_SECONDS", &ok);
  // Unset, non-numeric, zero or negative values all give the fallback.
  return ok && s > 0 ? s : fallback;
}

double residentMB() { return statusMB("VmRSS:"); }
double highWaterMB() { return statusMB("VmHWM:"); }

void SoakRun::run(int ms, const std::function<void()>& each, int warmupMs) {
  QElapsedTimer clock;
  double lastTick = -1, lastCpu = 0, paceCpu = 0;  // paceCpu: the meter's own work so far
  std::vector<double> paces;
  qint64 lastRead = 0;
  bool warm = false;
  QTimer probe, poke, sample;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const double now = clock.nsecsElapsed() / 1e6, cpu = threadCpuMs();
    const qint64 read = threadReadBytes();
    if (lastTick >= 0) {
      // lastCpu already excludes pace work up to the last tick, so subtracting paceCpu now leaves
      // only the loop's own CPU time in the gap.
      const Turn turn{cpu - paceCpu - lastCpu, (read - lastRead) / 1024.0};
      // Stalls count from the first gap, warm-up included; turns are kept only once warm.
      longestStallMs = std::max(longestStallMs, now - lastTick);
      longestBusyMs = std::max(longestBusyMs, turn.busyMs);
      if (warm) turns.push_back(turn);
    }
    lastTick = now;
    lastCpu = cpu - paceCpu;
    lastRead = read;
  });
  poke.setInterval(20);
  QObject::connect(&poke, &QTimer::timeout, [&] {
    if (each) each();
  });
  sample.setInterval(50);
  QObject::connect(&sample, &QTimer::timeout, [&] {
    const double before = threadCpuMs();
    // Writing to a volatile keeps the pace work from being optimised away.
    static volatile size_t sink;
    sink = paceWork();
    paces.push_back(threadCpuMs() - before);
    paceCpu += paces.back();
    const double rss = residentMB();
    // The first sample past the warm-up sets the start and peak; only later samples are counted.
    if (!warm && clock.elapsed() >= warmupMs) {
      warm = true;
      startMB = peakMB = rss;
    } else if (warm) {
      peakMB = std::max(peakMB, rss);
      ++samples;
    }
  });
  QEventLoop loop;
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  clock.start();
  lastCpu = threadCpuMs();
  probe.start();
  poke.start();
  sample.start();
  end.start(ms);
  loop.exec();
  highWaterMB = fd::test::highWaterMB();
  if (!paces.empty()) {
    // A partial sort finds the median; with an even count it takes the upper middle, e.g. four
    // paces give index 2.
    std::nth_element(paces.begin(), paces.begin() + paces.size() / 2, paces.end());
    paceMs = paces[paces.size() / 2];
  }
}

double SoakRun::takenKB() const {
  double kb = 0;
  for (const Turn& t : turns) kb += t.takenKB;
  return kb;
}

double SoakRun::busyMs() const {
  double ms = 0;
  for (const Turn& t : turns) ms += t.busyMs;
  return ms;
}

SoakRun::Turn SoakRun::heaviestTurn() const {
  Turn worst;
  // Starting at -1 makes the first turn always taken; with no turns a zero Turn is returned.
  double worstShare = -1;
  for (const Turn& t : turns) {
    const double share = t.busyMs / boundMs(t.takenKB);
    if (share > worstShare) {
      worstShare = share;
      worst = t;
    }
  }
  return worst;
}

void SoakRun::expectBounded() const {
  EXPECT_GT(samples, 0);
  EXPECT_LT(growthMB(), 16.0);
  EXPECT_GT(takenKB(), 0) << "no bytes read seen: the turns cannot be judged without /proc/thread-self/io";
  const Turn t = heaviestTurn();
  EXPECT_LT(t.busyMs, boundMs(t.takenKB))
      << QStringLiteral("a turn worked %1 ms on the %2 KB it took in: the bound is (%3 ms + %4 ms per KB) x the pace %5, "
                        "at most %6 ms")
             .arg(t.busyMs, 0, 'f', 1).arg(t.takenKB, 0, 'f', 1).arg(work.baseMs).arg(work.msPerKB)
             .arg(pace(), 0, 'f', 2).arg(kTurnCapMs).toStdString();
  if (work.perKBOverRun > 0)
    EXPECT_LT(busyMs() / takenKB(), work.perKBOverRun * pace())
        << QStringLiteral("the turns worked %1 ms on the %2 KB they took in: the bound is %3 ms per KB x the pace %4")
               .arg(busyMs(), 0, 'f', 0).arg(takenKB(), 0, 'f', 0).arg(work.perKBOverRun).arg(pace(), 0, 'f', 2)
               .toStdString();
  EXPECT_LT(longestStallMs, kGapMs);
}

QString SoakRun::summary(const QString& peer) const {
  const Turn t = heaviestTurn();
  return QStringLiteral("[soak] %1: highest memory %2 MB (grew %3 MB after the warm-up; VmHWM %4 MB), "
                        "longest stall %5 ms (at most %6 ms of the loop's own work in one gap); "
                        "%7 KB taken in with %8 ms of work, the heaviest turn %9 ms on %10 KB (bound %11 ms); "
                        "pace %12")
      .arg(peer)
      .arg(peakMB, 0, 'f', 1)
      .arg(growthMB(), 0, 'f', 1)
      .arg(highWaterMB, 0, 'f', 1)
      .arg(longestStallMs, 0, 'f', 1)
      .arg(longestBusyMs, 0, 'f', 1)
      .arg(takenKB(), 0, 'f', 0)
      .arg(busyMs(), 0, 'f', 0)
      .arg(t.busyMs, 0, 'f', 1)
      .arg(t.takenKB, 0, 'f', 1)
      .arg(boundMs(t.takenKB), 0, 'f', 1)
      .arg(paceMs / kIdlePaceMs, 0, 'f', 2);
}

}  // namespace fd::test
