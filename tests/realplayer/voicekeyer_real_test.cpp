// The voice keyer and the voice prompts against Qt's real player, which
// plays in its helper process, and a real sound server. Each row runs the
// keying service in a child process of this executable (started with
// "--child ROW FOLDER"), with PULSE_SERVER pointing at the server of the row;
// the helper processes are this executable too. The child keys a recording
// serial port and prints each step on its own line with the milliseconds
// since its request and the monotonic clock's milliseconds (the same clock
// in every process); this process stops and continues the server when the
// child says, and watches.
//   silent: a socket that accepts and never answers. The helper's first
//           listing of the devices waits on it: the message waits unkeyed
//           and is dropped, told, 2 s after the request.
//   stalled rows: a private pulseaudio with a pipe sink plays a first
//           message to its end (PTT goes because the player reported the
//           end); the server is then stopped (SIGSTOP) at one moment of the
//           table and a 3 s message asked for; 0.5 s later Esc, Exit (what
//           the signals run too), the main window's close, or nothing.
//           A message asked for while the server is stopped never keys PTT:
//           the action drops it, or, left alone, it is told as not sent 2 s
//           after the request. One playing when the server stops is released
//           within 100 ms of the action, or, left alone, cut and told about
//           1 s after the stall. The child's event loop must answer a 10 ms
//           timer within 100 ms throughout (less the time the kernel kept
//           the ready child off both cores, which a load run makes long,
//           or the machine's host held the child's CPU, which a thread
//           pinned beside it at real-time priority sees),
//           and the child must end tidily at once, whatever the stopped
//           server holds.
//   held rows: the main window over the keying service; F2 held down as X
//           delivers a held key, PTT on a pseudo-terminal through the
//           modem-line shim, what goes out read as a card plays it.
// A real-clock row may run again, five runs at most, only when a run fell
// short through what the machine did, seen in that run: the recorder held
// off longer than the pipe holds, or a loop gap that reached the bound only
// with the machine's part of it. Every run, kept or set aside, fails at once
// on a fault of the program's (a message told cut or not sent, PTT keyed
// over silence the recorder saw, a loop hold the machine's part does not
// cover), so that a fault that comes and goes fails too.
//   script rows: the child carries out one command a line from this
//           process (press a key, Esc, a prompt, ...), while this process
//           stops, continues, kills and starts servers. Where the row
//           listens to what goes out, the server's sink is a pipe that this
//           process reads at the pace of a sound card (AirRecorder): a null
//           sink would render the time a server was stopped at once when it
//           continues, sounds it still held with it, where a card plays them
//           from the continue on. What was read is lined up with the child's
//           PTT by the monotonic clock; sounds are told apart by frequency
//           (each message a tone of its own).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "keying/keyingservice.h"
#include "keying/phonefrm.h"
#include "keying/phonefrm_keyer.h"
#include "log/form1.h"
#include "platform/serial.h"
#include "platform/soundhelper.h"

namespace fd::test {
namespace {

// A mono 8 kHz 16-bit WAV of a tone (440 Hz unless told).
void writeTone(const QString& file, int ms, int hz = 440) {
  const quint32 samples = static_cast<quint32>(ms) * 8;
  QByteArray b;
  auto u32 = [&](quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](quint16 v) { b.append(reinterpret_cast<const char*>(&v), 2); };
  b += "RIFF";
  u32(36 + samples * 2);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  b += "data";
  u32(samples * 2);
  const double step = 2 * M_PI * hz / 8000.0;
  for (quint32 i = 0; i < samples; ++i) u16(static_cast<quint16>(static_cast<qint16>(3000 * std::sin(i * step))));
  QFile f(file);
  if (f.open(QIODevice::WriteOnly)) f.write(b);
}

// CLOCK_MONOTONIC in ms: the same clock in this process, the child and the recorder's watch.
qint64 monoMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---- the child ----------------------------------------------------------

QElapsedTimer sinceRequest;
std::string lastSaid = "start";  // the step the child was at, for the loop watch

// "WHAT MS MONO": MS a figure (mostly the ms since the request), MONO the monotonic clock now.
void say(const std::string& what, qint64 ms) {
  std::printf("%s %lld %lld\n", what.c_str(), static_cast<long long>(ms), static_cast<long long>(monoMs()));
  std::fflush(stdout);
  lastSaid = what;
}
void say(const std::string& what) { say(what, sinceRequest.elapsed()); }
// What the keyer tells the operator (the status line): "told MS MONO TEXT".
void sayTold(const QString& text) {
  std::printf("told %lld %lld %s\n", static_cast<long long>(sinceRequest.elapsed()), static_cast<long long>(monoMs()),
              qPrintable(text));
  std::fflush(stdout);
  lastSaid = "told";
}

// The PTT port: every change of RTS is printed as it happens.
class WatchedPort : public FakeSerialPort {
 public:
  bool setRTSEnable(bool on) override {
    say(on ? "RTS 1" : "RTS 0");
    if (on && keyed) keyed();
    if (!on) {
      offAt = sinceRequest.elapsed();
      playingAtOff = playing && playing();
    }
    return FakeSerialPort::setRTSEnable(on);
  }
  qint64 offAt = -1;          // the last switch off
  bool playingAtOff = false;  // the player still playing then (the end not reported)
  std::function<bool()> playing;
  std::function<void()> keyed;  // at each keying
};

// This thread's time on a CPU and waiting for one, in ns, as the kernel
// counts them (/proc/thread-self/schedstat); zeros where it does not.
struct SchedTimes {
  qint64 run = 0, waited = 0;
  long majflt = 0, nvcsw = 0;
};
SchedTimes schedTimes() {
  SchedTimes t;
  if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
    long long run = 0, waited = 0;
    if (std::fscanf(f, "%lld %lld", &run, &waited) == 2) t = {run, waited};
    std::fclose(f);
  }
  rusage u{};
  if (::getrusage(RUSAGE_THREAD, &u) == 0) { t.majflt = u.ru_majflt; t.nvcsw = u.ru_nvcsw; }
  return t;
}

// CLOCK_MONOTONIC in ns.
qint64 monoNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<qint64>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A thread pinned to each CPU this process may use, at real-time priority,
// waking every 4 ms and noting each time it woke more than 4 ms late: a
// stretch in which the machine's host held that CPU. The host may hold a
// virtual CPU off for a tenth of a second; the kernel in here neither sees
// it nor counts it, and a thread asleep on that CPU wakes that much late. No
// process in here holds a real-time thread off, so neither the other work of
// a loaded machine nor the event loop's own block, sleep or busy loop makes
// the witness late. Where real-time priority is refused, the witness is not
// heard (it could be late for any other process's work).
class HoldOffWitness {
 public:
  HoldOffWitness() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) threads_.emplace_back([this, cpu] { watch(cpu); });
    }
  }
  ~HoldOffWitness() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  HoldOffWitness(const HoldOffWitness&) = delete;
  HoldOffWitness& operator=(const HoldOffWitness&) = delete;

  // How many ms of [fromNs, toNs] the witness on cpu was held off (0 where
  // a witness ran without real-time priority).
  qint64 heldMs(int cpu, qint64 fromNs, qint64 toNs) const {
    if (!realtime()) return 0;
    std::lock_guard<std::mutex> lock(m_);
    qint64 held = 0;
    for (const Stretch& s : held_) {
      if (s.cpu != cpu) continue;
      const qint64 a = std::max(s.from, fromNs), b = std::min(s.to, toNs);
      if (b > a) held += b - a;
    }
    return held / 1000000;
  }
  bool realtime() const { return refused_ == 0; }

 private:
  struct Stretch {
    int cpu;
    qint64 from, to;
  };
  static constexpr qint64 kPeriodNs = 4000000;
  void watch(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (::pthread_setaffinity_np(::pthread_self(), sizeof one, &one) != 0) return;
    sched_param rt{};
    rt.sched_priority = 50;  // above the recorder's reader and the server stopper
    if (::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &rt) != 0) ++refused_;
    qint64 due = monoNs() + kPeriodNs;
    while (!stop_) {
      const timespec at{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
      ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
      const qint64 now = monoNs();
      if (now - due > kPeriodNs) {
        std::lock_guard<std::mutex> lock(m_);
        held_.push_back({cpu, due, now});
      }
      due = now + kPeriodNs;
    }
  }
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::atomic<int> refused_{0};
  mutable std::mutex m_;
  std::vector<Stretch> held_;
};

// The longest gap between two ticks of a 10 ms timer: how long the event
// loop was held. The program holds it by working or by waiting (a blocking
// call, a sleep). The machine's part of a gap, as seen in it: the time this
// thread sat ready while other processes had both cores (the busy loops of a
// load run), as the kernel counts it, or, where longer, the time the host
// held the CPU it slept on, as that CPU's witness saw it. Said: the worst
// hold the machine's part does not cover, with the step the child was at,
// and the worst gap as the clock saw it, with the machine's part of it.
class LoopWatch {
 public:
  LoopWatch() {
    t_.setInterval(10);
    QObject::connect(&t_, &QTimer::timeout, [this] {
      measure();
      sched_ = schedTimes();
      cpu_ = ::sched_getcpu();
      lastNs_ = monoNs();
    });
    t_.start();
  }
  // "worst loop gap HELD after STEP (...)" and "worst raw gap GAP MACHINE
  // after STEP (...)", the stretch since the last tick included.
  void report() {
    measure();
    std::printf("worst loop gap %lld after %s\n", static_cast<long long>(worst_), where_.c_str());
    std::printf("worst raw gap %lld %lld after %s\n", static_cast<long long>(rawWorst_),
                static_cast<long long>(rawMachine_), rawWhere_.c_str());
    std::fflush(stdout);
  }

 private:
  // The gap from the last tick to now, and how much of it the loop was held.
  void measure() {
    if (lastNs_ < 0) return;
    const SchedTimes now = schedTimes();
    const qint64 nowNs = monoNs();
    const qint64 gap = (nowNs - lastNs_) / 1000000;
    const qint64 ready = (now.waited - sched_.waited) / 1000000;
    // The CPU it went to sleep on, or the one it woke on, where it moved.
    const int cpuNow = ::sched_getcpu();
    qint64 cpuHeld = witness_.heldMs(cpu_, lastNs_, nowNs);
    if (cpuNow != cpu_) cpuHeld = std::max(cpuHeld, witness_.heldMs(cpuNow, lastNs_, nowNs));
    const qint64 machine = std::max(ready, cpuHeld);
    const qint64 held = gap - machine;
    auto where = [&] {
      return lastSaid + " (a gap of " + std::to_string(gap) + " ms, " + std::to_string(ready) +
             " of them ready to run, " + std::to_string((now.run - sched_.run) / 1000000) + " running, " +
             std::to_string(cpuHeld) + " with its CPU held by the host" +
             (witness_.realtime() ? "" : " (no real-time witness)") + "; CPU " + std::to_string(cpu_) + " to " +
             std::to_string(cpuNow) + "; majflt " + std::to_string(now.majflt - sched_.majflt) + " nvcsw " +
             std::to_string(now.nvcsw - sched_.nvcsw) + ")";
    };
    if (gap > rawWorst_) {
      rawWorst_ = gap;
      rawMachine_ = machine;
      rawWhere_ = where();
    }
    if (held > worst_) {
      worst_ = held;
      where_ = where();
    }
  }
  HoldOffWitness witness_;
  QTimer t_;
  qint64 lastNs_ = -1;
  int cpu_ = -1;
  SchedTimes sched_;
  qint64 worst_ = 0, rawWorst_ = 0, rawMachine_ = 0;
  std::string where_ = "start", rawWhere_ = "start";
};

// Lets events run until this process's input holds a line; returns it
// ("" at the limit or the input's end). Read by hand, not through std::cin,
// so that lines that came together wait in `pending` rather than in a
// buffer the poll cannot see.
std::string awaitLine(int limitMs) {
  static std::string pending;
  static bool closed = false;
  auto takeLine = [](std::string& l) {
    const size_t at = pending.find('\n');
    if (at == std::string::npos) return false;
    l = pending.substr(0, at);
    pending.erase(0, at + 1);
    return true;
  };
  std::string l;
  if (takeLine(l)) return l;
  (void)QTest::qWaitFor(
      [&] {
        if (closed) return true;
        pollfd p{0, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char buf[512];
        const ssize_t n = ::read(0, buf, sizeof buf);
        if (n <= 0) closed = true;
        else pending.append(buf, static_cast<size_t>(n));
        return pending.find('\n') != std::string::npos;
      },
      limitMs);
  return takeLine(l) ? l : std::string();
}

// The keying service of the stalled and script rows, its PTT port (the
// second port it makes, CommPhone) watched: F-keys key RTS of port 2, no
// loop, and what the keyer tells is printed. No message is set, so the
// player asks the output nothing until the first one.
struct ServiceUnderTest {
  explicit ServiceUnderTest(const QString& folder) {
    state.ProgDir = folder;
    int made = 0;
    setSerialFactory([this, made]() mutable -> std::unique_ptr<SerialPort> {
      if (made++ != 1) return std::make_unique<FakeSerialPort>();
      auto p = std::make_unique<WatchedPort>();
      port = p.get();
      return p;
    });
    svc = std::make_unique<KeyingService>(state);
    svc->loadWaveSettings();
    PhoneKeyer& keyer = svc->phoneKeyer();
    keyer.tell = sayTold;
    port->playing = [this] { return svc->voicePlaying(); };
    keyer.settings.Text10 = QStringLiteral("2");
    keyer.settings.option = WaveSettings::RTS;
    keyer.settings.txtPHLoop = QStringLiteral("0");
  }
  ProgramState state;
  WatchedPort* port = nullptr;
  std::unique_ptr<KeyingService> svc;
};

// The stalled rows: "MOMENT ACTION" with MOMENT one of before, after0,
// after100, after300, after1000, playing, prompt and ACTION one of esc,
// exit, close, alone.
int runStalled(const std::string& moment, const std::string& action, const QString& folder) {
  LoopWatch watch;
  ServiceUnderTest t(folder);
  ProgramState& state = t.state;
  WatchedPort* port = t.port;
  std::unique_ptr<KeyingService>& svc = t.svc;
  PhoneKeyer& keyer = svc->phoneKeyer();
  writeTone(folder + "/one.wav", 300);
  writeTone(folder + "/three.wav", 3000);
  writeTone(folder + "/Call.wav", 1000);
  int f1 = 112;
  auto press = [&](const char* file) {
    keyer.settings.Text[0] = folder + "/" + file;
    sinceRequest.start();
    say("request");
    svc->fKeyPhone(f1);
  };

  // The first message, the server answering: listed, played, its end
  // reported. The watch ticks first, so that the key's call lies inside one
  // of its gaps.
  QTest::qWait(30);
  press("one.wav");
  (void)QTest::qWaitFor([&] { return !keyer.Timer1.isActive(); }, 8000);
  say("playing at the release", port->playingAtOff ? 1 : 0);
  say("released", port->offAt);
  if (moment == "before" || moment == "prompt") QTest::qWait(moment == "before" ? 1000 : 300);
  if (moment == "playing") {
    // Stopped well past the sound's first 300 ms, where a stall counts from 1 s.
    QTest::qWait(300);
    press("three.wav");
    (void)QTest::qWaitFor([&] { return keyer.player().positionMs() >= 600; }, 5000);
    say("begun", keyer.player().positionMs());
  }
  say("stop the server");
  if (awaitLine(15000) != "go") return 1;
  if (moment == "prompt") {
    svc->blindKeyPhone(QStringLiteral("Call"));
    QTest::qWait(200);
  }
  if (moment != "playing") press("three.wav");
  QTest::qWait(500);
  say("keyed at the action", port->rtsEnable() ? 1 : 0);
  say("on air at the action", svc->voiceOnAir() ? 1 : 0);
  say(action);
  if (action == "esc") svc->stopVoice();
  if (action == "exit") svc->releaseAll();
  if (action == "close") svc->unload(SideWindow::PhoneFrm);
  if (action != "alone") say("on air after the action", svc->voiceOnAir() ? 1 : 0);
  // Left alone: the message waits for its ceiling, or plays until it is cut.
  (void)QTest::qWaitFor([&] { return !port->rtsEnable() && !svc->voiceOnAir(); }, 9000);
  say(port->rtsEnable() ? "still keyed" : "off", port->offAt);
  if (action != "close") say("repeat armed", keyer.tmrRepeat.isActive() || state.PhoneRepeat != 0 ? 1 : 0);
  watch.report();
  // The end as the program has it: the service goes, its players with their helpers.
  QElapsedTimer end;
  end.start();
  svc.reset();
  say("ended", end.elapsed());
  std::fflush(stdout);
  return 0;
}

// A keyer of its own on the watched port, F1 set to a tone of `ms` ms.
struct BareKeyer {
  BareKeyer(const QString& folder, const QString& file, int ms) : keyer(state, port) {
    state.ProgDir = folder;
    keyer.settings.Text10 = QStringLiteral("2");
    keyer.settings.option = WaveSettings::RTS;
    keyer.settings.txtPHLoop = QStringLiteral("0");
    keyer.tell = sayTold;
    writeTone(folder + "/" + file, ms);
    keyer.settings.Text[0] = folder + "/" + file;
  }
  ProgramState state;
  WatchedPort port;
  PhoneKeyer keyer;
};

// With the server answering: how long after F1 PTT is keyed and the sound
// is heard (the player's position leaves 0), for the first message after
// start and a second one. Printed; the parent also finds the first sample
// in its recording of the output.
int runStart(const QString& folder) {
  BareKeyer k(folder, QStringLiteral("one.wav"), 600);
  writeTone(folder + "/two.wav", 600, 1000);  // the second message: told apart by its tone
  for (const char* which : {"first", "second"}) {
    if (which[0] == 's') k.keyer.settings.Text[0] = folder + "/two.wav";
    sinceRequest.start();
    say(std::string("request ") + which);
    k.keyer.FKeyPhone(112);
    (void)QTest::qWaitFor([&] { return k.keyer.player().started(); }, 5000);
    say(std::string("heard ") + which, k.keyer.player().started() ? sinceRequest.elapsed() : -1);
    (void)QTest::qWaitFor([&] { return !k.keyer.Timer1.isActive(); }, 5000);
    QTest::qWait(300);
  }
  say("done");
  return 0;
}

// Stops a process (the sound server) a set time after PTT's first keying,
// on a thread of its own: the keying's own work holds the event loop for
// some milliseconds. The thread is made, and given real-time priority where
// that is allowed, before the keying: a thread made on a busy machine may
// wait tens of milliseconds for its first turn.
class ServerStopper {
 public:
  ~ServerStopper() {
    {
      std::lock_guard<std::mutex> l(m_);
      quit_ = true;
    }
    cv_.notify_all();
    if (t_.joinable()) t_.join();
  }
  void arm(pid_t pid, int ms) {
    if (t_.joinable()) return;
    t_ = std::thread([this, pid, ms] {
      sched_param rt{};
      rt.sched_priority = 1;
      (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &rt);
      std::unique_lock<std::mutex> l(m_);
      cv_.wait(l, [this] { return quit_ || keyedAt_; });
      if (quit_) return;
      const auto at = *keyedAt_;  // steady_clock: CLOCK_MONOTONIC
      l.unlock();
      std::this_thread::sleep_until(at + std::chrono::milliseconds(ms));
      ::kill(pid, SIGSTOP);
      const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - at);
      std::printf("server stopped %lld %lld\n", static_cast<long long>(after.count()), static_cast<long long>(monoMs()));
      std::fflush(stdout);
    });
  }
  void keyed() {
    {
      std::lock_guard<std::mutex> l(m_);
      if (keyedAt_) return;
      keyedAt_ = std::chrono::steady_clock::now();
    }
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<std::chrono::steady_clock::time_point> keyedAt_;
  bool quit_ = false;
  std::thread t_;
};

// A script row: the keying service as in the stalled rows, and one command
// a line from the parent, each answered by a line:
//   write NAME MS HZ   a tone file in the program folder     -> "written"
//   loop SECS          the Loop (Sec) box                     -> "loop"
//   press K NAME       F<K> set to NAME and pressed           -> "request"
//   run K NAME         the same, then waits until the message is over
//                      (nothing under way, Timer1 stopped)    -> "request", "over"
//   set K NAME         F<K> set to NAME, not pressed          -> "set"
//   test               "Test" of the voice keyer's window     -> "request"
//   escpress K NAME [GAP]  Esc and F<K> (set to NAME) in one turn, or
//                      GAP ms apart                           -> "request"
//   wait               waits until the message is over        -> "over"
//   warm               the helper started and asked for the output -> "warm 1|0"
//   esc                what the main window's Esc does with a message on
//                      the air (stopVoice); whether one was     -> "on air at the esc", "esc"
//   prompt NAME        the voice-navigation prompt NAME       -> "prompt"
//   pos MS / ppos MS   waits until the message's / the prompt's position
//                      reaches MS                              -> "pos POSITION"
//   state              "repeat armed" (tmrRepeat or PhoneRepeat) and "on air"
//   stopserver PID MS  the process PID (the sound server) stopped MS ms
//                      after the next keying, timed here rather than by the
//                      parent, which reads of the keying late on a busy
//                      machine                                 -> "armed",
//                      then "server stopped MS_AFTER_THE_KEYING" at the stop
//   end                the service ended                      -> "worst loop gap", "ended"
// Besides: "RTS 1|0" at each change of PTT, "told ..." for what the
// operator is told, and "repeat fired" when the F1 repeat comes.
int runScript(const QString& folder) {
  LoopWatch watch;
  ServiceUnderTest t(folder);
  ProgramState& state = t.state;
  std::unique_ptr<KeyingService>& svc = t.svc;
  PhoneKeyer& keyer = svc->phoneKeyer();
  // The repeat firing is said too (the keyer's own slot runs first).
  QObject::connect(&keyer.tmrRepeat, &QTimer::timeout, [] { say("repeat fired"); });
  // "K NAME": F<K> set to NAME; its key code.
  auto setKey = [&](std::istringstream& in) {
    int k = 1;
    std::string name;
    in >> k >> name;
    keyer.settings.Text[static_cast<size_t>(std::clamp(k, 1, 9) - 1)] = folder + "/" + QString::fromStdString(name);
    return 111 + k;
  };
  auto awaitOver = [&] {
    (void)QTest::qWaitFor([&] { return !keyer.Timer1.isActive() && !keyer.onAir(); }, 15000);
    say("over");
  };
  ServerStopper stopper;  // "stopserver"'s
  sinceRequest.start();
  say("ready for commands");
  for (;;) {
    const std::string line = awaitLine(60000);
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "write") {
      std::string name;
      int ms = 0, hz = 0;
      in >> name >> ms >> hz;
      writeTone(folder + "/" + QString::fromStdString(name), ms, hz);
      say("written");
    } else if (verb == "loop") {
      int secs = 0;
      in >> secs;
      keyer.settings.txtPHLoop = QString::number(secs);
      keyer.setRepeatMs(secs * 1000);
      say("loop", secs);
    } else if (verb == "press" || verb == "run" || verb == "escpress") {
      int code = setKey(in);
      sinceRequest.start();
      say("request");
      if (verb == "escpress") {
        int gap = 0;
        in >> gap;
        svc->stopVoice();
        if (gap > 0) QTest::qWait(gap);
      }
      svc->fKeyPhone(code);
      if (verb == "run") awaitOver();
    } else if (verb == "set") {
      (void)setKey(in);
      (void)svc->phoneFrm();  // made now, so that "test" clicks at once
      say("set");
    } else if (verb == "test") {
      sinceRequest.start();
      say("request");
      svc->phoneFrm().Command11->click();
    } else if (verb == "wait") {
      awaitOver();
    } else if (verb == "warm") {
      // The program starts the helper and asks it at its start when a
      // message is set: its start-up is not the first message's.
      (void)QTest::qWaitFor([&] { return keyer.player().hasOutput().has_value(); }, 10000);
      say("warm", keyer.player().hasOutput().value_or(false) ? 1 : 0);
    } else if (verb == "esc") {
      say("on air at the esc", svc->voiceOnAir() ? 1 : 0);
      svc->stopVoice();
      say("esc");
    } else if (verb == "prompt") {
      std::string name;
      in >> name;
      svc->blindKeyPhone(QString::fromStdString(name));
      say("prompt");
    } else if (verb == "pos" || verb == "ppos") {
      qint64 ms = 0;
      in >> ms;
      AudioPlayer& p = verb == "pos" ? keyer.player() : svc->voiceNav->player();
      (void)QTest::qWaitFor([&] { return p.positionMs() >= ms; }, 10000);
      say("pos", p.positionMs());
    } else if (verb == "stopserver") {
      long long pid = 0;
      int ms = 0;
      in >> pid >> ms;
      stopper.arm(static_cast<pid_t>(pid), ms);
      t.port->keyed = [&stopper] { stopper.keyed(); };
      say("armed");
    } else if (verb == "state") {
      say("repeat armed", keyer.tmrRepeat.isActive() || state.PhoneRepeat != 0 ? 1 : 0);
      say("on air", svc->voiceOnAir() ? 1 : 0);
    } else {  // "end", or the parent gone
      break;
    }
  }
  watch.report();
  QElapsedTimer end;
  end.start();
  svc.reset();
  say("ended", end.elapsed());
  return 0;
}

// The held-key rows: the main window over the keying service, its call box
// focused, F1 and F2 set; PTT on port 2, a pseudo-terminal mapped as
// ports/com2, whose modem-line calls the parent's preload shim answers and
// logs. F2 is held down 1.5 s, delivered through the window system's key
// path as X delivers a held key to Qt: the press, then after the repeat
// delay (660 ms) an auto-repeated release and press every 40 ms, then the
// release. With MODE "over", F1 (a 3 s tone) is pressed first and F2 held
// once F1 has sounded 0.5 s. Said: "warm", "F1 sounding", "F2 down",
// "F2 up REPEATS", "over", "ended"; what the keyer tells.
int runHeld(const std::string& mode, const QString& folder) {
  int master = -1, slave = -1;
  char name[256] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 1;
  QDir(folder).mkpath(QStringLiteral("ports"));
  if (!QFile::link(QString::fromLocal8Bit(name), folder + "/ports/com2")) return 1;
  writeTone(folder + "/three.wav", 3000, 440);
  writeTone(folder + "/two.wav", 1500, 1000);
  ProgramState state;
  state.ProgDir = folder;
  state.OpInitials = QStringLiteral("AB");
  state.CurBand = QStringLiteral("20");
  state.CurMode = QStringLiteral("PH");
  Services services;
  auto owned = std::make_unique<KeyingService>(state);
  KeyingService& keying = *owned;
  services.keying = std::move(owned);
  Form1 form(state, services);
  services.attach(form);
  PhoneKeyer& keyer = keying.phoneKeyer();
  keyer.tell = sayTold;
  keyer.settings.Text[0] = folder + "/three.wav";
  keyer.settings.Text[1] = folder + "/two.wav";
  keyer.settings.Text10 = QStringLiteral("2");
  keyer.settings.option = WaveSettings::RTS;
  keyer.settings.txtPHLoop = QStringLiteral("0");
  form.show();
  if (!QTest::qWaitForWindowActive(&form)) return 1;
  form.txtCall->setFocus(Qt::OtherFocusReason);
  (void)QTest::qWaitFor([&] { return keyer.player().hasOutput().has_value(); }, 10000);
  sinceRequest.start();
  say("warm", keyer.player().hasOutput().value_or(false) ? 1 : 0);
  // A key as the window system hands it to the application.
  auto key = [&](Qt::Key k, QEvent::Type type, bool autoRepeat) {
    qt_handleKeyEvent(form.windowHandle(), type, k, Qt::NoModifier, QString(), autoRepeat, 1);
  };
  if (mode == "over") {
    key(Qt::Key_F1, QEvent::KeyPress, false);
    key(Qt::Key_F1, QEvent::KeyRelease, false);
    (void)QTest::qWaitFor([&] { return keyer.player().positionMs() >= 500; }, 10000);
    say("F1 sounding", keyer.player().positionMs());
  }
  constexpr qint64 kHoldMs = 1500, kRepeatDelayMs = 660, kRepeatMs = 40;
  sinceRequest.start();
  say("F2 down");
  key(Qt::Key_F2, QEvent::KeyPress, false);
  int repeats = 0;
  for (qint64 due = kRepeatDelayMs; due < kHoldMs; due += kRepeatMs) {
    QTest::qWait(static_cast<int>(std::max<qint64>(0, due - sinceRequest.elapsed())));
    key(Qt::Key_F2, QEvent::KeyRelease, true);
    key(Qt::Key_F2, QEvent::KeyPress, true);
    ++repeats;
  }
  QTest::qWait(static_cast<int>(std::max<qint64>(0, kHoldMs - sinceRequest.elapsed())));
  key(Qt::Key_F2, QEvent::KeyRelease, false);
  say("F2 up", repeats);
  (void)QTest::qWaitFor([&] { return !keyer.Timer1.isActive() && !keyer.onAir(); }, 15000);
  say("over");
  QTest::qWait(200);
  form.close();
  ::close(slave);
  ::close(master);
  say("ended");
  return 0;
}

int runChild(const QString& row, const QString& folder) {
  if (row == "start") return runStart(folder);
  if (row.startsWith(QStringLiteral("held "))) return runHeld(row.mid(5).toStdString(), folder);
  if (row == "script") return runScript(folder);
  if (row != "silent") {
    const QStringList w = row.split(' ');
    return runStalled(w.value(0).toStdString(), w.value(1).toStdString(), folder);
  }
  LoopWatch watch;
  BareKeyer k(folder, QStringLiteral("five.wav"), 5000);
  QTest::qWait(30);  // the watch ticking: the key's call lies inside one of its gaps
  sinceRequest.start();
  say("request");
  k.keyer.FKeyPhone(112);  // the helper's first listing waits on the silent server
  say("returned");
  (void)QTest::qWaitFor([&] { return !k.keyer.Timer1.isActive(); }, 5000);
  say(k.keyer.Timer1.isActive() ? "still waiting" : "dropped");
  say("keyed", k.port.lineLog.contains(QStringLiteral("RTS 1")) ? 1 : 0);
  watch.report();
  std::fflush(stdout);
  return 0;
}

// ---- this process -------------------------------------------------------

// A child running one row; its printed lines are read as they come and kept.
class Child {
 public:
  Child(const QString& row, const QString& folder, const QString& pulseServer,
        const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    env.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), row, folder});
    started = p.waitForStarted(5000);
  }
  ~Child() {
    p.kill();
    p.waitForFinished(5000);
  }
  // Waits up to limitMs for a line that starts with `what`; its first figure
  // (mostly the milliseconds since the request), or -1 when it did not come.
  // The line's monotonic time is left in `mono`, its place in `seen` in `at`.
  qint64 waitFor(const std::string& what, int limitMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
      for (; next_ < seen.size(); ++next_) {
        if (seen[next_].rfind(what + " ", 0) != 0) continue;
        at = static_cast<int>(next_++);
        return figure(at, what, &mono);
      }
      read();
      if (next_ < seen.size()) continue;
      const qint64 left = limitMs - t.elapsed();
      if (left <= 0 || p.state() == QProcess::NotRunning) return -1;
      p.waitForReadyRead(static_cast<int>(left));
    }
  }
  // Sends a command line; waits for the line its answer starts with.
  qint64 command(const std::string& line, const std::string& answer, int limitMs = 5000) {
    p.write(QByteArray::fromStdString(line + "\n"));
    return waitFor(answer, limitMs);
  }
  // Reads for `ms` without looking for anything.
  void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && p.state() != QProcess::NotRunning) {
      p.waitForReadyRead(static_cast<int>(ms - t.elapsed()));
      read();
    }
    read();
  }
  // The first line from index `from` on that starts with `what`; -1 none.
  int find(const std::string& what, int from = 0) {
    read();
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < seen.size(); ++i)
      if (seen[i].rfind(what + " ", 0) == 0) return static_cast<int>(i);
    return -1;
  }
  // Line i's first figure and monotonic time, and what follows them (a told text).
  qint64 figure(int i, const std::string& what, qint64* monoOut = nullptr, std::string* rest = nullptr) const {
    std::istringstream in(seen[static_cast<size_t>(i)].substr(what.size()));
    long long ms = -1, m = -1;
    in >> ms >> m;
    if (monoOut) *monoOut = m;
    if (rest) {
      std::getline(in >> std::ws, *rest);
    }
    return ms;
  }
  std::string told(int i) const {
    std::string text;
    (void)figure(i, "told", nullptr, &text);
    return text;
  }
  std::string all() {
    read();
    std::string out;
    for (const std::string& l : seen) out += l + "\n";
    return out + "--- stderr:\n" + p.readAllStandardError().right(2000).toStdString();
  }
  QProcess p;
  bool started = false;
  std::vector<std::string> seen;
  qint64 mono = -1;
  int at = -1;

 private:
  void read() {
    while (p.canReadLine()) seen.push_back(p.readLine().trimmed().toStdString());
  }
  size_t next_ = 0;  // waitFor looks from here on
};

// Without a sound server the rows cannot run; CI sets FIELDDAY_REQUIRE_SOUND
// so that they fail there rather than pass unseen.
#define SKIP_OR_FAIL(why)                                                       \
  do {                                                                          \
    if (qEnvironmentVariableIsSet("FIELDDAY_REQUIRE_SOUND")) FAIL() << (why);   \
    GTEST_SKIP() << (why);                                                      \
  } while (0)

// The loop's worst hold of the program's own: on this kind of machine a
// thread asleep in the event loop now and then wakes 50-120 ms after its
// timer, with nothing of this process running, ready or waiting (measured):
// the host held its CPU, which the witness sees. A wait of the program's on
// the stopped server, or any block, sleep or busy loop of its own, is not
// the machine's and fails the run it shows in.
constexpr qint64 kLoopHeldMs = 100;
// How many runs a row may take in all while the machine alone spoils them (a
// recorder held off, a loop gap the host took over the bound): under a full
// parallel test run the host now and then holds this machine's processors
// a tenth of a second several times in a row.
constexpr int kRunsAtMost = 5;

// A run set aside: said with its evidence, and a line "ROW: EVIDENCE" added
// to the file $FD_SET_ASIDE_LOG names (one write, so that rows of parallel
// test processes do not mix), which the suite counts at its end.
void noteSetAside(const std::string& evidence) {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string line = std::string(t->test_suite_name()) + "." + t->name() + ": " + evidence;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cout << "set aside, the machine's doing: " << line << "\n";
  const QByteArray log = qgetenv("FD_SET_ASIDE_LOG");
  if (log.isEmpty()) return;
  const int fd = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  line += '\n';
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

// Runs a row until one run is kept, at most kRunsAtMost runs. Every run
// judges the program's fault signatures as it goes, and any failure ends the
// row; a run names the machine's evidence in `setAside` only when what fell
// short was the machine's doing, seen in that run. A row never kept fails.
void runUntilKept(const std::function<void(std::string* setAside)>& run) {
  std::string evidence;
  for (int n = 1; n <= kRunsAtMost; ++n) {
    evidence.clear();
    run(&evidence);
    if (::testing::Test::HasFailure() || evidence.empty()) return;
    noteSetAside(evidence);
  }
  ADD_FAILURE() << "the machine could not run it: all " << kRunsAtMost << " runs were set aside, the last for "
                << evidence;
}

// The child's loop report, judged: a hold the machine's part of its gap does
// not cover fails; the machine's evidence when a gap reached kLoopHeldMs only
// with the machine's part (the run is then set aside), else "".
std::string judgeLoop(Child& child) {
  const qint64 held = child.waitFor("worst loop gap", 1000);
  EXPECT_GE(held, 0) << "no loop report\n" << child.all();
  if (held < 0) return "";
  const std::string heldLine = child.seen[static_cast<size_t>(child.at)];
  const qint64 raw = child.waitFor("worst raw gap", 1000);
  const qint64 machine = child.mono;  // the line's second figure
  const std::string rawLine = raw >= 0 ? child.seen[static_cast<size_t>(child.at)] : std::string();
  EXPECT_LT(held, kLoopHeldMs) << "the program held its event loop " << held
                               << " ms beyond what the machine took: " << heldLine << "\n" << child.all();
  if (held >= kLoopHeldMs || raw < kLoopHeldMs) return "";
  return "the loop's 10 ms timer came " + std::to_string(raw) + " ms apart, " + std::to_string(machine) +
         " ms of it the machine's (" + rawLine + ")";
}

// The silent server holds the helper's first listing: the message waits
// unkeyed and is dropped, told, 2 s after the request, and the loop is never
// held.
void runSilentServer(std::string* setAside) {
  QTemporaryDir folder;
  QTemporaryDir sockets(QStringLiteral("/tmp/fdsock-XXXXXX"));  // a socket path fits 107 bytes
  ASSERT_TRUE(folder.isValid() && sockets.isValid());
  const QByteArray path = QFile::encodeName(sockets.filePath(QStringLiteral("silent")));
  // Listening, never accepting: a client's connect succeeds and nothing ever answers.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.constData());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 16), 0);

  Child child(QStringLiteral("silent"), folder.path(), QStringLiteral("unix:") + QString::fromLocal8Bit(path));
  ASSERT_TRUE(child.started);
  ASSERT_GE(child.waitFor("request", 10000), 0) << child.all();
  // The key's call is inside one of the loop's gaps: judged with them.
  const qint64 returned = child.waitFor("returned", 1000);
  const qint64 dropped = child.waitFor("dropped", 8000);
  ::close(fd);
  EXPECT_GE(returned, 0) << child.all();
  EXPECT_GE(dropped, 2000) << child.all();
  EXPECT_LT(dropped, 2000 + 250) << child.all();
  EXPECT_EQ(child.waitFor("keyed", 1000), 0) << "PTT keyed while the helper waits on the sound server\n" << child.all();
  *setAside = judgeLoop(child);
  const int told = child.find("told");
  ASSERT_GE(told, 0) << "the operator was not told\n" << child.all();
  EXPECT_EQ(child.told(told), "F1 was not sent: the sound output does not answer.") << child.all();
  EXPECT_LT(child.find("told", told + 1), 0) << "told twice\n" << child.all();
  std::cout << "the key's call took " << returned << " ms, dropped " << dropped << " ms after the request\n";
}

TEST(VoiceKeyerRealPlayer, ASilentSoundServerHoldsOnlyTheHelperAndTheMessageIsDroppedUnkeyed) {
  runUntilKept(runSilentServer);
}

// A private pulseaudio on a socket of its own or the one given, its one sink
// a null sink, or with `air` a pipe sink (48 kHz stereo, into the FIFO
// `fifo`) for an AirRecorder to read; killed by the end of the row, stopped
// or not.
class PulseServer {
 public:
  explicit PulseServer(const QString& at = QString(), bool air = false) {
    socket = at.isEmpty() ? sockets.filePath(QStringLiteral("native")) : at;
    fifo = air ? home.filePath(QStringLiteral("air.fifo")) : QString();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
      whyNot = "no pulseaudio program on this machine";
      return;
    }
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                      QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                      air ? QStringLiteral("--load=module-pipe-sink sink_name=air format=s16le rate=48000 "
                                           "channels=2 file=") + fifo
                          : QStringLiteral("--load=module-null-sink"),
                      QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!p.waitForStarted(5000)) {
      whyNot = "pulseaudio did not start: " + p.errorString().toStdString();
      return;
    }
    // Up when its socket takes a connection; a bounded wait.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && p.state() == QProcess::Running) {
      if (connects()) return;
      QTest::qWait(50);
    }
    whyNot = "pulseaudio did not come up within 5 s: " + p.readAllStandardError().right(1000).toStdString();
  }
  ~PulseServer() { kill9(); }
  bool connects() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", QFile::encodeName(socket).constData());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
  }
  qint64 pid() const { return p.processId(); }
  void stop() { ::kill(static_cast<pid_t>(p.processId()), SIGSTOP); }
  // Whether it is stopped now (its state in /proc).
  bool stopped() const {
    QFile f(QStringLiteral("/proc/%1/stat").arg(p.processId()));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    const qsizetype at = stat.lastIndexOf(')');
    return at >= 0 && stat.mid(at + 2, 1) == "T";
  }
  void resume() { ::kill(static_cast<pid_t>(p.processId()), SIGCONT); }
  // SIGKILL ends a stopped process too.
  void kill9() {
    if (p.state() == QProcess::NotRunning) return;
    p.kill();
    p.waitForFinished(5000);
  }

  std::string whyNot;  // empty when the server is up
  QString socket;
  QString fifo;  // the air sink's, or empty

 private:
  QTemporaryDir home;
  QTemporaryDir sockets{QStringLiteral("/tmp/fdsock-XXXXXX")};
  QProcess p;
};

// A 20 ms window of what went out: when its middle sample was read
// (monotonic ms), the amplitude of each test tone in it, and its loudness.
struct Window {
  qint64 at;
  double a440, a700, a1000, rms;
  double amplitude(int hz) const { return hz == 440 ? a440 : hz == 700 ? a700 : a1000; }
};
constexpr double kToneAmplitude = 600;  // the tones are written at 3000
// The allowance for the recording's timing: a window is taken to have
// sounded after a moment only when it was read this long after it (a window
// spans 20 ms, the reads go by 5 ms ticks).
constexpr int kRecorderDelayMs = 30;

// The amplitude of `hz` in n samples at `rate` (Goertzel).
double toneAmplitude(const qint16* x, int n, double hz, int rate) {
  const double w = 2 * M_PI * hz / rate;
  const double c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (int i = 0; i < n; ++i) {
    const double s0 = x[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
  return 2 * std::sqrt(re * re + im * im) / n;
}

// The sound card of an air server: a thread of this process reads the pipe
// sink's FIFO as a card plays, 192 bytes (1 ms of 48 kHz stereo) a
// millisecond, by 5 ms ticks, the pipe shrunk to kPipeBytes (the card's
// buffer); where the pipe holds less, the card plays silence. A server that
// stops leaves the card short, as a real one, and what it still held is
// then read at the same pace from the continue on. A sample's time is when
// it was read: when it went on the air.
class AirRecorder {
 public:
  // 85 ms: a small card buffer, and room for what the server writes between
  // two of the reads (a smaller one runs dry now and then on a busy machine,
  // and the player then drops sound).
  static constexpr int kPipeBytes = 16384;
  static constexpr qint64 kPipeMs = kPipeBytes / 192;
  explicit AirRecorder(const QString& fifo) {
    fd_ = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) return;
    (void)::fcntl(fd_, F_SETPIPE_SZ, kPipeBytes);
    watch_ = std::thread([this] {
      // A card reads as its clock says, whatever else runs: the reading
      // thread is put ahead of the busy processes of a load run where the
      // system lets it (else it reads late now and then, and the server
      // drops what the full pipe could not take).
      sched_param realtime{};
      realtime.sched_priority = 10;
      (void)::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &realtime);
      qint64 last = monoMs();
      std::vector<char> buf;
      while (!done_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const qint64 now = monoMs();
        if (now - last > kPipeMs) holds_.push_back({now, now - last});
        // What the card played meanwhile; where the pipe held less (nothing
        // playing, the server stopped), it played silence.
        const size_t due = static_cast<size_t>(now - last) * 192;
        last = now;
        buf.assign(due, 0);
        (void)::read(fd_, buf.data(), due);  // the sink writes whole frames
        raw_.append(buf.data(), static_cast<qsizetype>(due));
        marks_.push_back({now, raw_.size()});
      }
    });
  }
  ~AirRecorder() { finish(); }
  bool open() const { return fd_ >= 0; }
  // The reading ends; the windows of what was read are made (left channel).
  void finish() {
    if (finished_ || fd_ < 0) return;
    finished_ = true;
    done_ = true;
    watch_.join();
    ::close(fd_);
    const qsizetype frames = raw_.size() / 4;
    std::vector<qint16> left(static_cast<size_t>(frames));
    for (qsizetype i = 0; i < frames; ++i) std::memcpy(&left[static_cast<size_t>(i)], raw_.constData() + i * 4, 2);
    constexpr int n = 960;
    size_t mark = 0;
    for (qsizetype first = 0; first + n <= frames; first += n) {
      const qint64 middle = (first + n / 2) * 4;
      while (mark < marks_.size() && marks_[mark].second <= middle) ++mark;
      if (mark == marks_.size()) break;
      const qint16* x = left.data() + first;
      double sq = 0;
      for (int i = 0; i < n; ++i) sq += double(x[i]) * x[i];
      windows.push_back({marks_[mark].first, toneAmplitude(x, n, 440, 48000), toneAmplitude(x, n, 700, 48000),
                         toneAmplitude(x, n, 1000, 48000), std::sqrt(sq / n)});
    }
  }
  // Windows holding `hz` that sounded while PTT was keyed from `on` to `off`:
  // one counts when it was read kRecorderDelayMs or more after `on` (so it
  // sounded after `on`, however soon it was written), and by `off`.
  std::vector<qint64> toneUnder(int hz, qint64 on, qint64 off) const {
    std::vector<qint64> out;
    for (const Window& w : windows)
      if (w.amplitude(hz) >= kToneAmplitude && w.at - kRecorderDelayMs >= on && w.at <= off) out.push_back(w.at);
    return out;
  }
  // Windows holding `hz` read from `from` to `to`.
  std::vector<qint64> tone(int hz, qint64 from, qint64 to) const {
    std::vector<qint64> out;
    for (const Window& w : windows)
      if (w.amplitude(hz) >= kToneAmplitude && w.at >= from && w.at <= to) out.push_back(w.at);
    return out;
  }
  // The windows read from `from` to `to`, one a line: when (ms after
  // `from`), the three tones' amplitudes and the loudness.
  std::string table(qint64 from, qint64 to) const {
    std::string s = "window (ms after the continue): 440 700 1000 Hz, rms\n";
    char line[96];
    for (const Window& w : windows) {
      if (w.at < from || w.at > to) continue;
      std::snprintf(line, sizeof line, "%5lld: %5.0f %5.0f %5.0f %5.0f\n", static_cast<long long>(w.at - from), w.a440,
                    w.a700, w.a1000, w.rms);
      s += line;
    }
    return s;
  }
  std::vector<Window> windows;
  // After finish(): the longest time from `from` to `to` that this process
  // was kept from reading for longer than the pipe holds (the machine held
  // the thread off the processor; a virtual machine's host may, whatever its
  // priority). The server then found the pipe full and stopped, which no
  // card does: what was heard meanwhile tells nothing of the program.
  qint64 heldOff(qint64 from, qint64 to) const {
    qint64 longest = 0;
    for (const auto& [at, held] : holds_)
      if (at >= from && at - held <= to) longest = std::max(longest, held);
    return longest;
  }

 private:
  int fd_ = -1;
  std::thread watch_;
  std::atomic<bool> done_{false};
  bool finished_ = false;
  QByteArray raw_;                                // written by the thread until finish()
  std::vector<std::pair<qint64, qint64>> marks_;  // (monotonic ms, bytes read by then)
  std::vector<std::pair<qint64, qint64>> holds_;  // (monotonic ms, ms since the read before), over kPipeMs
};

// Times relative to `zero`, for the messages.
std::string relTimes(const std::vector<qint64>& at, qint64 zero) {
  std::string s;
  for (qint64 t : at) s += (s.empty() ? "" : " ") + std::to_string(t - zero);
  return s.empty() ? "none" : s;
}

// PTT keyed over nothing of its message this long fails in any run where
// the recorder was not held off meanwhile.
constexpr qint64 kKeyedSilenceMs = 500;

// The longest stretch from `from` to `to` with none of the windows read at
// `sounded` (sorted; each spans 20 ms up to its time): where it began, how long.
struct Silence {
  qint64 from = 0, ms = 0;
};
Silence longestSilence(const std::vector<qint64>& sounded, qint64 from, qint64 to) {
  Silence worst;
  qint64 quietFrom = from;
  auto quietUntil = [&](qint64 t) {
    if (t - quietFrom > worst.ms) worst = {quietFrom, t - quietFrom};
  };
  for (qint64 at : sounded) {
    if (at + 10 < from || at - 10 > to) continue;
    quietUntil(at - 20);
    quietFrom = std::max(quietFrom, at);
  }
  quietUntil(to);
  return worst;
}

// PTT keyed from `on` to `off` over nothing of its message (`sounded`) for
// kKeyedSilenceMs or more, with the recorder not held off meanwhile: the
// program's fault, in any run. Returns the longest keyed silence.
Silence expectNoKeyedSilence(const AirRecorder& rec, const std::vector<qint64>& sounded, qint64 on, qint64 off,
                              const std::string& seen) {
  const Silence quiet = longestSilence(sounded, on, off);
  const qint64 held = rec.heldOff(quiet.from, quiet.from + quiet.ms);
  EXPECT_TRUE(quiet.ms < kKeyedSilenceMs || held > 0)
      << "PTT keyed " << quiet.ms << " ms with nothing of the message at the output (from " << quiet.from - on
      << " ms after PTT), the recorder reading on time\n" << seen;
  return quiet;
}

// The sound helper on its own, spoken to on its wire: a close and the next
// load read together (one write) stop the old sound before the new one is
// set up, whose "go" then plays it; a file no decoder takes fails as
// "media"; a server killed under a sound fails it as "player".
TEST(VoiceKeyerRealPlayer, TheHelperStopsWhatSoundsBeforeTheNextAndReportsThePlayersFailures) {
  PulseServer server(QString(), true);
  if (!server.whyNot.empty()) SKIP_OR_FAIL("not tried: " + server.whyNot);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  AirRecorder rec(server.fifo);
  ASSERT_TRUE(rec.open()) << "the air sink's FIFO did not open";
  writeTone(folder.filePath("ten.wav"), 10000);
  writeTone(folder.filePath("one.wav"), 1000, 1000);
  writeTone(folder.filePath("odd.wav"), 1000);
  {
    QFile odd(folder.filePath("odd.wav"));  // a format no decoder takes, the header otherwise good
    ASSERT_TRUE(odd.open(QIODevice::ReadWrite));
    odd.seek(20);
    odd.write("\x34\x12", 2);
  }
  QProcess helper;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + server.socket);
  helper.setProcessEnvironment(env);
  helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // its reasons, next to a failure
  helper.start(QCoreApplication::applicationFilePath(), soundHelperArguments());
  ASSERT_TRUE(helper.waitForStarted(5000));
  std::vector<std::pair<qint64, std::string>> lines;  // (monotonic ms, report)
  auto send = [&](const QString& text) {
    helper.write(text.toUtf8());
    helper.waitForBytesWritten(1000);
  };
  auto file = [&](const char* name) { return QString::fromLatin1(QUrl::toPercentEncoding(folder.filePath(name))); };
  // Waits for a report that starts with `what` (and, for "pos", has reached `ms`); its time, or -1.
  auto await = [&](const std::string& what, int limitMs, qint64 ms = 0) -> qint64 {
    QElapsedTimer t;
    t.start();
    for (;;) {
      while (helper.canReadLine()) {
        lines.emplace_back(monoMs(), helper.readLine().trimmed().toStdString());
        const std::string& l = lines.back().second;
        if (l.rfind(what, 0) == 0 && (ms == 0 || std::atoll(l.substr(what.size()).c_str()) >= ms))
          return lines.back().first;
      }
      if (t.elapsed() >= limitMs || !helper.waitForReadyRead(static_cast<int>(limitMs - t.elapsed()))) return -1;
    }
  };
  auto all = [&] {
    std::string out;
    for (const auto& l : lines) out += std::to_string(l.first) + " " + l.second + "\n";
    return out;
  };
  send("load 1 " + file("ten.wav") + "\noutput\n");
  ASSERT_GE(await("ready 1", 5000), 0) << all();
  send("go 1\n");
  ASSERT_GE(await("pos 1 ", 5000, 500), 0) << all();
  send("close 2\nload 3 " + file("one.wav") + "\n");
  const qint64 done = await("done 2", 2000);
  ASSERT_GE(done, 0) << all();
  ASSERT_GE(await("ready 3", 3000), 0) << all();
  send("go 3\n");
  const qint64 ended = await("end 3", 4000);
  EXPECT_GE(ended, 0) << "the sound after the close did not play to its end\n" << all();

  send("load 4 " + file("odd.wav") + "\n");
  EXPECT_GE(await("fail 4 media", 3000), 0) << all();

  send("load 5 " + file("ten.wav") + "\n");
  ASSERT_GE(await("ready 5", 3000), 0) << all();
  send("go 5\n");
  ASSERT_GE(await("pos 5 ", 5000, 300), 0) << all();
  server.kill9();
  const qint64 killed = monoMs();
  const qint64 failed = await("fail 5 player", 3000);
  EXPECT_GE(failed, 0) << all();
  helper.kill();
  helper.waitForFinished(2000);
  rec.finish();
  const std::vector<qint64> next = rec.tone(1000, done, killed);
  const std::vector<qint64> old = rec.tone(440, done, ended + 100);
  EXPECT_GE(next.size() * 20, 950u) << "the sound after the close: " << relTimes(next, done) << "\n" << all();
  EXPECT_LE(old.size() * 20, 100u) << "the closed sound went on: " << relTimes(old, done) << "\n" << all();
  std::cout << "close and load read together: the next sound heard " << next.size() * 20 << " ms, the closed one "
            << (old.empty() ? std::string("not at all") : "until " + std::to_string(old.back() + 10 - done) + " ms")
            << " after the close's done; the server killed: fail " << (failed < 0 ? -1 : failed - killed)
            << " ms after\n";
}

// A message whose server stops sounding is cut within this of the stop: the
// keyer's 1 s without a move of the position, after the position has moved
// on over what the server had taken (with a pipe sink, up to 0.5 s).
constexpr qint64 kStalledCutMs = 1600;

// One stalled row: the server stopped at a moment, then an action.
struct StallRow {
  const char* moment;
  int stopDelayMs;  // after the child asks for the stop
  const char* action;
};

void PrintTo(const StallRow& r, std::ostream* os) { *os << r.moment << ' ' << r.action; }

class StalledServer : public ::testing::TestWithParam<StallRow> {};

void runStalledRow(const StallRow& r, std::string* setAside) {
  // A sink paced as a card: a null sink, given a long sound, takes its
  // first quarter second and then nothing for most of 2 s, which the
  // keyer rightly takes for a stall at the start.
  PulseServer server(QString(), true);
  if (!server.whyNot.empty()) SKIP_OR_FAIL("not tried: " + server.whyNot);
  AirRecorder rec(server.fifo);
  ASSERT_TRUE(rec.open()) << "the air sink's FIFO did not open";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Child child(QString::fromLatin1(r.moment) + ' ' + r.action, folder.path(), QStringLiteral("unix:") + server.socket);
  ASSERT_TRUE(child.started);

  // The first message (0.3 s), the server answering: PTT released because
  // the player reported the end, not by the ceiling.
  ASSERT_EQ(child.waitFor("playing at the release", 10000), 0)
      << "the first message's PTT went by the ceiling: the player never reported its end\n" << child.all();
  const qint64 first = child.waitFor("released", 1000);
  EXPECT_GE(first, 300) << child.all();
  EXPECT_LT(first, 5000) << child.all();
  ASSERT_GE(child.waitFor("stop the server", 10000), 0) << child.all();
  const int stopLine = child.at;
  QTest::qWait(r.stopDelayMs);
  server.stop();
  const qint64 stalledAt = monoMs();
  child.p.write("go\n");

  const std::string action = r.action;
  const bool playing = std::string(r.moment) == "playing";
  // A message asked for on the stopped server waits unkeyed; one that began before plays on, keyed.
  ASSERT_EQ(child.waitFor("keyed at the action", 5000), playing ? 1 : 0) << child.all();
  EXPECT_EQ(child.waitFor("on air at the action", 1000), 1) << child.all();
  const qint64 asked = child.waitFor(action, 1000);
  ASSERT_GE(asked, 0) << child.all();
  if (action != "alone") {
    EXPECT_EQ(child.waitFor("on air after the action", 1000), 0) << "the message outlived the action\n" << child.all();
  }
  const qint64 off = child.waitFor("off", 10000);
  const qint64 offMono = child.mono;
  ASSERT_GE(off, 0) << "PTT still keyed, or the message still under way\n" << child.all();
  const int told = child.find("told", stopLine);
  std::string figures;
  if (playing) {
    if (action == "alone") {
      // Stopped 600 ms or more into the sound: cut once its position has
      // not moved for 1 s (it moves on a little after the stop, over what
      // the server had taken).
      EXPECT_GE(offMono - stalledAt, PhoneKeyer::kStallMs - 100) << child.all();
      EXPECT_LT(offMono - stalledAt, kStalledCutMs) << child.all();
      EXPECT_GE(told, 0) << "the cut was not told\n" << child.all();
      if (told >= 0) {
        EXPECT_EQ(child.told(told), "F1 was cut: the sound output stopped answering.") << child.all();
      }
      figures = "cut " + std::to_string(offMono - stalledAt) + " ms after the stall";
    } else {
      EXPECT_LT(off - asked, 100) << child.all();
      EXPECT_LT(told, 0) << "told of a message the operator ended\n" << child.all();
      figures = "off " + std::to_string(off - asked) + " ms after the action";
    }
  } else {
    const int keyed = child.find("RTS 1", stopLine);
    EXPECT_LT(keyed, 0) << "PTT keyed for a message asked for while the server was stopped\n" << child.all();
    if (action == "alone") {
      ASSERT_GE(told, 0) << "the message not sent was not told\n" << child.all();
      EXPECT_EQ(child.told(told), "F1 was not sent: the sound output does not answer.") << child.all();
      const qint64 toldAt = child.figure(told, "told");
      EXPECT_GE(toldAt, PhoneKeyer::kBeginLimitMs) << child.all();
      EXPECT_LT(toldAt, PhoneKeyer::kBeginLimitMs + 250) << child.all();
      figures = "told not sent " + std::to_string(toldAt) + " ms after the request";
    } else {
      EXPECT_LT(told, 0) << "told of a message the operator ended\n" << child.all();
      figures = "never keyed, dropped by the action";
    }
  }
  if (action != "close") {
    EXPECT_EQ(child.waitFor("repeat armed", 1000), 0) << child.all();
  }
  *setAside = judgeLoop(child);
  const int report = child.find("worst loop gap", stopLine);
  const std::string gapAt = report >= 0 ? child.seen[static_cast<size_t>(report)] : std::string();
  EXPECT_LT(child.waitFor("ended", 3000), 500) << "the end waited\n" << child.all();
  server.resume();
  std::cout << r.moment << " +" << r.stopDelayMs << " ms, " << action << ": " << figures << "; " << gapAt << "\n";
}

TEST_P(StalledServer, NothingIsKeyedForAStoppedServerPttGoesAtOnceAndTheLoopNeverWaits) {
  const StallRow& r = GetParam();
  runUntilKept([&r](std::string* setAside) { runStalledRow(r, setAside); });
}

std::vector<StallRow> stallRows() {
  const struct {
    const char* moment;
    int delay;
  } moments[] = {{"before", 0},       {"after0", 0},   {"after100", 100}, {"after300", 300},
                 {"after1000", 1000}, {"playing", 0}, {"prompt", 0}};
  std::vector<StallRow> rows;
  for (const auto& m : moments)
    for (const char* a : {"esc", "exit", "close", "alone"}) rows.push_back({m.moment, m.delay, a});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(VoiceKeyerRealPlayer, StalledServer, ::testing::ValuesIn(stallRows()),
                         [](const ::testing::TestParamInfo<StallRow>& i) {
                           return std::string(i.param.moment) + "_" + i.param.action;
                         });

// The sound helpers this process has started, by process id.
std::vector<pid_t> soundHelpers() {
  std::vector<pid_t> out;
  for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = static_cast<pid_t>(e.toInt(&number));
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid)), cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !cmd.open(QIODevice::ReadOnly)) continue;
    const QByteArray st = stat.readAll();
    const QList<QByteArray> after = st.mid(st.lastIndexOf(')') + 2).split(' ');  // state, ppid, ...
    if (after.value(1).toInt() == ::getpid() && after.value(0) != "Z" && cmd.readAll().contains("--sound-helper"))
      out.push_back(pid);
  }
  return out;
}

// A helper that does not answer a stop or close within 200 ms is killed by
// its process id; the next sound, and a play asked for behind the unanswered
// command, go to a new helper.
TEST(VoiceKeyerRealPlayer, AHelperThatDoesNotAnswerIsKilledAndANewOneTakesTheNextSound) {
  PulseServer server;
  if (!server.whyNot.empty()) SKIP_OR_FAIL("not tried: " + server.whyNot);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  writeTone(folder.filePath("three.wav"), 3000);
  qputenv("PULSE_SERVER", ("unix:" + server.socket).toLocal8Bit());  // the helpers inherit it
  struct Unset {
    ~Unset() { qunsetenv("PULSE_SERVER"); }
  } unset;
  auto player = makeQtAudioPlayer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player->hasOutput().has_value(); }, 10000));
  ASSERT_TRUE(*player->hasOutput());
  auto playThree = [&] {
    player->setFileName(folder.filePath("three.wav"));
    ASSERT_TRUE(player->open());
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->started(); }, 5000));
  };
  const struct {
    const char* name;
    bool replaced;  // close, then another play at once; else a stop
  } cases[] = {{"a stop", false}, {"a close followed by a play", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    playThree();
    if (HasFatalFailure()) return;
    const std::vector<pid_t> before = soundHelpers();
    ASSERT_EQ(before.size(), 1u);
    ::kill(before[0], SIGSTOP);  // held, as by a server that has stopped
    QElapsedTimer t;
    t.start();
    if (c.replaced) {
      player->close();
      playThree();  // begins on a new helper
      if (HasFatalFailure()) return;
    } else {
      player->stop();
      EXPECT_FALSE(player->playing());
      ASSERT_TRUE(QTest::qWaitFor([&] { return soundHelpers().empty(); }, 2000));
    }
    const qint64 gone = t.elapsed();
    EXPECT_GE(gone, kHelperAnswerMs);
    EXPECT_LT(gone, c.replaced ? 3000 : kHelperAnswerMs + 300);
    std::cout << c.name << ": the helper that did not answer gone after " << gone << " ms\n";
    const std::vector<pid_t> now = soundHelpers();
    EXPECT_TRUE(std::find(now.begin(), now.end(), before[0]) == now.end());
    player->stop();
    QTest::qWait(300);
  }
}

// With the server answering and what goes out read as a card plays it:
// F1 -> PTT, PTT -> the player's first position and PTT -> the first sample
// out, for the first message after start and a second one (a tone of its
// own). No sound before PTT, and PTT 100 ms ahead of it; the rest are
// figures to compare between builds.
TEST(VoiceKeyerRealPlayer, SoundStartAfterF1WithTheServerAnswering) {
  PulseServer server(QString(), true);
  if (!server.whyNot.empty()) SKIP_OR_FAIL("not tried: " + server.whyNot);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  AirRecorder rec(server.fifo);
  ASSERT_TRUE(rec.open()) << "the air sink's FIFO did not open";
  Child child(QStringLiteral("start"), folder.path(), QStringLiteral("unix:") + server.socket);
  ASSERT_TRUE(child.started);
  struct Seen {
    qint64 ptt = -1, pttMono = -1, heard = -1, offMono = -1;
  } seen[2];
  for (int m = 0; m < 2; ++m) {
    const std::string which = m == 0 ? "first" : "second";
    seen[m].ptt = child.waitFor("RTS 1", 10000);
    seen[m].pttMono = child.mono;
    seen[m].heard = child.waitFor("heard " + which, 10000);
    ASSERT_GE(child.waitFor("RTS 0", 10000), 0) << child.all();
    seen[m].offMono = child.mono;
    EXPECT_GE(seen[m].ptt, 0) << child.all();
    EXPECT_GE(seen[m].heard, 0) << child.all();
  }
  ASSERT_GE(child.waitFor("done", 5000), 0) << child.all();
  rec.finish();
  for (int m = 0; m < 2; ++m) {
    const std::vector<qint64> tone = rec.tone(m == 0 ? 440 : 1000, 0, std::numeric_limits<qint64>::max());
    ASSERT_FALSE(tone.empty()) << "no tone recorded for message " << m + 1 << "\n" << child.all();
    EXPECT_GT(tone.front(), seen[m].pttMono) << "sound before PTT\n" << child.all();
    // PTT leads the first sample by 100 ms or more.
    EXPECT_GE(tone.front() - seen[m].pttMono, 100) << "PTT keyed too late for the sound\n" << child.all();
    std::cout << (m == 0 ? "first" : "second") << " message: F1 -> PTT " << seen[m].ptt << " ms, F1 -> heard "
              << seen[m].heard << " ms, PTT -> heard (position leaves 0) " << seen[m].heard - seen[m].ptt
              << " ms, PTT -> first sample out " << tone.front() - 10 - seen[m].pttMono << " ms; its last sample out "
              << tone.back() - seen[m].offMono << " ms after PTT's release (before it: < 0)\n";
  }
}

// Started on a stopped server (before the helper asks it anything), F1, Esc
// 200 ms later, the server continued 200 ms after that: PTT never keyed,
// and nothing goes out for 2 s after the continue. The next F1 then plays.
TEST(VoiceKeyerRealPlayer, EscOnAMessageWaitingForAStoppedServerDropsItForGood) {
  PulseServer server(QString(), true);
  if (!server.whyNot.empty()) SKIP_OR_FAIL("not tried: " + server.whyNot);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  AirRecorder rec(server.fifo);
  ASSERT_TRUE(rec.open()) << "the air sink's FIFO did not open";
  server.stop();
  Child child(QStringLiteral("script"), folder.path(), QStringLiteral("unix:") + server.socket);
  ASSERT_TRUE(child.started);
  ASSERT_GE(child.waitFor("ready for commands", 10000), 0) << child.all();
  ASSERT_GE(child.command("write one.wav 3000 440", "written"), 0) << child.all();
  ASSERT_GE(child.command("write next.wav 500 1000", "written"), 0) << child.all();
  ASSERT_GE(child.command("press 1 one.wav", "request"), 0) << child.all();
  QTest::qWait(200);
  EXPECT_EQ(child.command("esc", "on air at the esc"), 1) << "nothing waiting at the Esc\n" << child.all();
  ASSERT_GE(child.waitFor("esc", 1000), 0) << child.all();
  QTest::qWait(200);
  server.resume();
  const qint64 cont = monoMs();
  child.pump(2000);
  EXPECT_LT(child.find("RTS 1"), 0) << "PTT keyed after the Esc\n" << child.all();
  EXPECT_LT(child.find("told"), 0) << "told of a message the operator ended\n" << child.all();
  // The server plays what is asked now.
  ASSERT_GE(child.command("run 1 next.wav", "over", 15000), 0) << child.all();
  const int on = child.find("RTS 1"), off = child.find("RTS 0", on);
  ASSERT_GE(on, 0) << "the next F1 was not keyed\n" << child.all();
  ASSERT_GE(off, 0) << child.all();
  qint64 onAt = -1, offAt = -1;
  (void)child.figure(on, "RTS 1", &onAt);
  (void)child.figure(off, "RTS 0", &offAt);
  ASSERT_GE(child.command("end", "ended"), 0) << child.all();
  rec.finish();
  std::vector<qint64> loud;
  for (const Window& w : rec.windows)
    if (w.at >= cont && w.at <= cont + 2000 && w.rms >= kToneAmplitude / 2) loud.push_back(w.at);
  EXPECT_TRUE(loud.empty()) << "sound went out after the continue, at (ms after it) " << relTimes(loud, cont);
  const std::vector<qint64> next = rec.toneUnder(1000, onAt, offAt);
  EXPECT_GE(next.size(), 10u) << "the next F1 was not heard\n" << child.all();
  std::cout << "Esc on a waiting message, server continued: PTT never keyed, " << loud.size() * 20
            << " ms of sound in the 2 s after the continue; the next F1 heard for " << next.size() * 20 << " ms\n";
}

// A script row's fixture: a server (with `air`, a pipe sink and its
// recorder), and the child waiting for commands.
template <class Case, bool air = true>
class ScriptRow : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!server.whyNot.empty()) SKIP_OR_FAIL("not tried: " + server.whyNot);
    ASSERT_TRUE(folder.isValid());
    start();
  }
  // A new child and recorder on the same server (answering again): the row
  // once more.
  void start() {
    script.reset();
    recorder.reset();
    if (air) {
      recorder = std::make_unique<AirRecorder>(server.fifo);
      ASSERT_TRUE(recorder->open()) << "the air sink's FIFO did not open";
    }
    script = std::make_unique<Child>(QStringLiteral("script"), folder.path(), QStringLiteral("unix:") + server.socket);
    ASSERT_TRUE(script->started);
    ASSERT_GE(script->waitFor("ready for commands", 10000), 0) << script->all();
    ASSERT_EQ(script->command("warm", "warm", 12000), 1) << script->all();
  }
  PulseServer server{QString(), air};
  QTemporaryDir folder;
  std::unique_ptr<AirRecorder> recorder;
  std::unique_ptr<Child> script;
};

// A sound ended while the server is stopped (a message stopped by Esc, or a
// prompt that the next message's keying stops), then F2, then the server
// continued: none of the ended sound is heard while PTT is keyed for F2,
// and F2's own sound is.
struct StaleCase {
  const char* name;
  bool prompt;
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class StaleAudio : public ScriptRow<StaleCase> {};

TEST_P(StaleAudio, NothingOfAnEndedSoundGoesOutUnderTheNextMessagesPtt) {
  const StaleCase& c = GetParam();
  AirRecorder& rec = *recorder;
  Child& child = *script;
  const int firstHz = c.prompt ? 700 : 440;
  ASSERT_GE(child.command(c.prompt ? "write Call.wav 4000 700" : "write one.wav 4000 440", "written"), 0);
  ASSERT_GE(child.command("write two.wav 800 1000", "written"), 0);
  if (c.prompt) {
    ASSERT_GE(child.command("prompt Call", "prompt"), 0) << child.all();
    ASSERT_GE(child.command("ppos 1500", "pos", 12000), 1500) << child.all();
  } else {
    ASSERT_GE(child.command("press 1 one.wav", "RTS 1"), 0) << child.all();
    ASSERT_GE(child.command("pos 1500", "pos", 12000), 1500) << child.all();
  }
  server.stop();
  const qint64 stopped = monoMs();
  QTest::qWait(200);
  // The message's Esc is continued 150 ms later, before the helper held by
  // its stop is killed (200 ms): the server then carries out the stop, and
  // the most of the sound it holds is heard (killed, less).
  if (!c.prompt) {
    ASSERT_GE(child.command("esc", "esc"), 0) << child.all();
    QTest::qWait(50);
  }
  ASSERT_GE(child.command("press 2 two.wav", "request"), 0) << child.all();
  const int request = child.at;
  QTest::qWait(c.prompt ? 300 : 100);
  server.resume();
  const qint64 cont = monoMs();
  ASSERT_GE(child.waitFor("RTS 1", 5000), 0) << "F2 never keyed\n" << child.all();
  const qint64 on = child.mono;
  ASSERT_GE(child.waitFor("RTS 0", 5000), 0) << "F2 never released\n" << child.all();
  const qint64 off = child.mono;
  QTest::qWait(200);
  rec.finish();
  EXPECT_LT(child.find("told", request), 0) << child.all();
  const std::vector<qint64> stale = rec.toneUnder(firstHz, on, off);
  const std::vector<qint64> own = rec.toneUnder(1000, on, off);
  const std::vector<qint64> after = rec.tone(firstHz, cont, off + 200);
  EXPECT_TRUE(stale.empty()) << firstHz << " Hz under F2's PTT (keyed " << on - cont
                             << " ms after the continue), at (ms after PTT) " << relTimes(stale, on)
                             << "; all of it after the continue at " << relTimes(after, cont) << "\n"
                             << rec.table(cont, on + 100) << child.all();
  EXPECT_GE(own.size(), 20u) << "F2's own tone short under its PTT: " << relTimes(own, on) << "\n" << child.all();
  ASSERT_GE(child.command("end", "ended"), 0) << child.all();
  const std::vector<qint64> f2 = rec.tone(1000, cont, off + 200);
  std::cout << c.name << ": stopped " << cont - stopped << " ms; " << firstHz << " Hz heard after the continue "
            << (after.empty() ? std::string("never")
                              : "from " + std::to_string(after.front() - cont) + " to " +
                                    std::to_string(after.back() - cont) + " ms")
            << " (" << after.size() * 20 << " ms of it)"
            << "; F2's PTT keyed " << on - cont << " ms after it"
            << (after.empty() ? std::string()
                              : " (the last " + std::to_string(firstHz) + " Hz window went out " +
                                    std::to_string(after.back() - on) + " ms after PTT)")
            << ", its tone from "
            << (f2.empty() ? std::string("never") : std::to_string(f2.front() - on) + " ms after PTT") << "; "
            << stale.size() * 20 << " ms of " << firstHz << " Hz under PTT\n";
}

INSTANTIATE_TEST_SUITE_P(VoiceKeyerRealPlayer, StaleAudio,
                         ::testing::Values(StaleCase{"message", false}, StaleCase{"prompt", true}),
                         [](const ::testing::TestParamInfo<StaleCase>& i) { return std::string(i.param.name); });

// A message sounding (a 10 s tone, 2.5 s into it), then another F-key, the
// same F-key, "Test", or Esc with an F-key in one turn, 1 ms or 20 ms later, the
// server healthy or stopped at that moment (from 20 ms before the key, or
// the Esc, to 60 ms after it):
// the new message (a 2 s tone of its own) goes out whole while PTT is
// keyed, PTT goes within 200 ms of its last sample, and at most 300 ms of
// the old one's goes out after the key (after an Esc, none under the new
// PTT beyond 30 ms). Nothing is told.
struct ReplaceCase {
  const char* name;
  const char* command;  // what replaces the message sounding
  bool stalled;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// What one run of a row heard.
struct Heard {
  qint64 key = -1, onAt = -1, offAt = -1;
  qint64 heldOff = 0;  // the recorder's longest hold-off, from the key to PTT's release
  Silence quiet;       // the longest stretch of the new message's PTT with none of its tone
  std::vector<qint64> own, all, old, stale;
  std::string told, seen;
};

class ReplacedWhileSounding : public ScriptRow<ReplaceCase> {
 protected:
  static constexpr qint64 kToneMs = 2000, kWholeMs = 1960;
  void run(Heard& h);
};

// One run. Judged in every run: nothing told, PTT released at the end, no
// keyed silence the recorder saw; the new tone short under its PTT sets the
// run aside only when the recorder was held off longer than the pipe holds
// from the key to the release (the server found the pipe full and stopped,
// which no card makes it do), and fails otherwise.
void ReplacedWhileSounding::run(Heard& h) {
  const ReplaceCase& c = GetParam();
  const std::string command = c.command;
  AirRecorder& rec = *recorder;
  Child& child = *script;
  ASSERT_GE(child.command("write ten.wav 10000 440", "written"), 0);
  ASSERT_GE(child.command("write two.wav 2000 1000", "written"), 0);
  // "Test" sounds F1: the message sounding is F3's then.
  const bool test = command == "test";
  if (test) ASSERT_GE(child.command("set 1 two.wav", "set"), 0) << child.all();
  ASSERT_GE(child.command(test ? "press 3 ten.wav" : "press 1 ten.wav", "RTS 1"), 0) << child.all();
  ASSERT_GE(child.command("pos 2500", "pos", 12000), 2500) << child.all();
  if (c.stalled) {
    server.stop();
    QTest::qWait(20);
  }
  ASSERT_GE(child.command(command, "request"), 0) << child.all();
  const int request = child.at;
  h.key = child.mono;
  if (c.stalled) {
    QTest::qWait(60);
    server.resume();
  }
  ASSERT_GE(child.command("wait", "over", 15000), 0) << child.all();
  // The new message's PTT: from its last keying (the old one's, when PTT
  // stayed keyed) to the release that ended it.
  int on = -1, off = -1;
  for (int i = child.find("RTS 0", request); i >= 0; i = child.find("RTS 0", i + 1)) off = i;
  for (int i = child.find("RTS 1"); i >= 0 && i < off; i = child.find("RTS 1", i + 1)) on = i;
  ASSERT_GE(off, 0) << "PTT not released\n" << child.all();
  ASSERT_GE(on, 0) << child.all();
  ASSERT_LT(child.find("RTS 1", off), 0) << "PTT keyed at the end\n" << child.all();
  (void)child.figure(on, "RTS 1", &h.onAt);
  (void)child.figure(off, "RTS 0", &h.offAt);
  const int told = child.find("told", request);
  h.told = told >= 0 ? child.told(told) : "";
  ASSERT_GE(child.command("end", "ended"), 0) << child.all();
  QTest::qWait(100);
  rec.finish();
  const qint64 key = h.key;
  h.heldOff = rec.heldOff(key, h.offAt);
  h.own = rec.toneUnder(1000, h.onAt, h.offAt);
  h.all = rec.tone(1000, key, std::numeric_limits<qint64>::max());
  h.old = rec.tone(440, key + kRecorderDelayMs, std::numeric_limits<qint64>::max());
  h.stale = rec.toneUnder(440, h.onAt, h.offAt);
  h.seen = "the new tone at (ms after the key) " + relTimes(h.all, key) + "; PTT " + std::to_string(h.onAt - key) +
           " to " + std::to_string(h.offAt - key) + "; the old tone at " + relTimes(h.old, key) +
           (h.heldOff > 0 ? "; the recorder held off " + std::to_string(h.heldOff) + " ms" : std::string()) + "\n" +
           child.all();
  EXPECT_EQ(h.told, "") << "told: " << h.told << "\n" << h.seen;
  const qint64 from = std::max(h.onAt, key);
  h.quiet = expectNoKeyedSilence(rec, rec.tone(1000, from, h.offAt), from, h.offAt, h.seen);
}

TEST_P(ReplacedWhileSounding, TheNewMessageGoesOutWholeUnderPtt) {
  const ReplaceCase& c = GetParam();
  const bool esc = std::string(c.command).rfind("escpress", 0) == 0;
  Heard h;
  bool first = true;
  runUntilKept([&](std::string* setAside) {
    if (!first) ASSERT_NO_FATAL_FAILURE(start());
    first = false;
    h = Heard();
    ASSERT_NO_FATAL_FAILURE(run(h));
    const qint64 under = static_cast<qint64>(h.own.size()) * 20;
    if (under < kWholeMs && h.heldOff > 0) {
      *setAside = "the recorder was held off " + std::to_string(h.heldOff) + " ms (the pipe holds " +
                  std::to_string(AirRecorder::kPipeMs) + ") while the new tone was short: " + std::to_string(under) +
                  " ms under PTT";
      return;
    }
    EXPECT_GE(under, kWholeMs) << "the new message not whole under PTT: " << h.seen;
  });
  if (HasFailure()) return;
  const qint64 key = h.key;
  if (!h.all.empty()) {
    EXPECT_LE(h.offAt - h.all.back(), 200 + 10) << "PTT held past the new message's end: " << h.seen;
  }
  EXPECT_LE(h.old.size() * 20, 300u) << "the old message went on after the key: " << h.seen;
  if (esc) {
    EXPECT_LE(h.stale.size() * 20, 30u) << "the old message under the new PTT after the Esc: " << h.seen;
  }
  std::cout << c.name << ": PTT "
            << (h.onAt < key ? "kept" : "keyed " + std::to_string(h.onAt - key) + " ms after the key")
            << ", the new tone from " << (h.all.empty() ? -1 : h.all.front() - key) << " ms after the key for "
            << h.own.size() * 20 << " ms under PTT, PTT down "
            << (h.all.empty() ? -1 : h.offAt - h.all.back() - 10) << " ms after its last sample; the old tone "
            << h.old.size() * 20 << " ms after the key"
            << (h.old.empty() ? std::string() : " (to " + std::to_string(h.old.back() - key) + " ms)") << ", "
            << h.stale.size() * 20 << " ms of it under the new PTT; the longest keyed silence " << h.quiet.ms
            << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(
    VoiceKeyerRealPlayer, ReplacedWhileSounding,
    ::testing::Values(ReplaceCase{"another_key", "press 2 two.wav", false},
                      ReplaceCase{"another_key_stalled", "press 2 two.wav", true},
                      ReplaceCase{"same_key", "press 1 two.wav", false},
                      ReplaceCase{"same_key_stalled", "press 1 two.wav", true},
                      ReplaceCase{"test", "test", false}, ReplaceCase{"test_stalled", "test", true},
                      ReplaceCase{"esc_and_key", "escpress 2 two.wav", false},
                      ReplaceCase{"esc_and_key_stalled", "escpress 2 two.wav", true},
                      ReplaceCase{"esc_1ms_key", "escpress 2 two.wav 1", false},
                      ReplaceCase{"esc_1ms_key_stalled", "escpress 2 two.wav 1", true},
                      ReplaceCase{"esc_20ms_key", "escpress 2 two.wav 20", false},
                      ReplaceCase{"esc_20ms_key_stalled", "escpress 2 two.wav 20", true}),
    [](const ::testing::TestParamInfo<ReplaceCase>& i) { return std::string(i.param.name); });

// Loop 4, a 10 s message, the server stopped 1 s in, or killed 1.5 s in:
// PTT released within 1.6 s of the stall or 300 ms of the kill, the cut
// told (a stall as the output's, a dead server as the player's), and the
// repeat ended.
struct CutCase {
  const char* name;
  int atMs;   // into the message
  bool kill;  // else stopped
  qint64 offFrom, offTo;  // PTT released this long after
  const char* told;
  qint64 toldBy;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class ACutMessage : public ScriptRow<CutCase> {};

TEST_P(ACutMessage, IsToldAndNotRepeated) {
  const CutCase& c = GetParam();
  Child& child = *script;
  ASSERT_GE(child.command("write ten.wav 10000 440", "written"), 0);
  ASSERT_EQ(child.command("loop 4", "loop"), 4);
  ASSERT_GE(child.command("press 1 ten.wav", "RTS 1"), 0) << child.all();
  ASSERT_GE(child.command("pos " + std::to_string(c.atMs), "pos", 12000), c.atMs) << child.all();
  const qint64 at = monoMs();  // before: kill9() waits for the server to be gone
  if (c.kill) server.kill9();
  else server.stop();
  ASSERT_GE(child.waitFor("RTS 0", 4000), 0) << "PTT held\n" << child.all();
  const int offLine = child.at;
  const qint64 off = child.mono - at;
  EXPECT_GE(off, c.offFrom) << child.all();
  EXPECT_LE(off, c.offTo) << child.all();
  const qint64 toldAt = child.waitFor("told", 2500) >= 0 ? child.mono - at : -1;
  const int told = child.find("told");
  EXPECT_GE(told, 0) << "the cut was not told\n" << child.all();
  if (told >= 0) {
    EXPECT_EQ(child.told(told), c.told) << child.all();
    EXPECT_LE(toldAt, c.toldBy) << child.all();
  }
  EXPECT_EQ(child.command("state", "repeat armed"), 0) << child.all();
  child.pump(5000);  // past the 4 s pause
  EXPECT_LT(child.find("RTS 1", offLine), 0) << "repeated after the cut\n" << child.all();
  EXPECT_LT(child.find("repeat fired", offLine), 0) << "repeated after the cut\n" << child.all();
  EXPECT_LT(child.find("told", told + 1), 0) << "told again\n" << child.all();
  if (!c.kill) server.resume();
  ASSERT_GE(child.command("end", "ended"), 0) << child.all();
  std::cout << c.name << " " << c.atMs << " ms into a looped message: PTT off " << off << " ms after it, told " << toldAt
            << " ms after it, no repeat\n";
}

INSTANTIATE_TEST_SUITE_P(
    VoiceKeyerRealPlayer, ACutMessage,
    ::testing::Values(CutCase{"stalled", 1000, false, PhoneKeyer::kStallMs - 100, kStalledCutMs,
                              "F1 was cut: the sound output stopped answering.", 1600},
                      CutCase{"killed", 1500, true, 0, 300, "F1 was cut: the sound player stopped.", 2000}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// The server stopped just after it took F1's stream (15 to 40 ms after
// PTT, which is keyed as the stream is taken): PTT released within 2.1 s of
// the keying, and the operator told. A server stopped this early has often
// taken the first buffers, so the position still moves in the first half
// second (the player's clock running through them) and then rests, as a
// healthy slow start's does, or now and then runs on to the sound's end;
// the helper's own questions to the server tell the two apart. The child
// stops the server, timed from the keying (stopserver).
class StoppedAfterReady : public ScriptRow<int> {};

TEST_P(StoppedAfterReady, PttGoesWithinTheStartAllowance) {
  const std::string cut = "F1 was cut: ";  // the message keyed: only a cut may be told
  bool first = true;
  runUntilKept([&](std::string* setAside) {
    if (!first) {
      server.resume();
      ASSERT_NO_FATAL_FAILURE(start());
    }
    first = false;
    Child& child = *script;
    ASSERT_GE(child.command("write two.wav 2000 440", "written"), 0);
    // The helper settled, as the program's is by a first key (it starts the
    // helper at its own start): its own line to the server is up.
    child.pump(300);
    ASSERT_GE(child.command("stopserver " + std::to_string(server.pid()) + " " + std::to_string(GetParam()), "armed"), 0)
        << child.all();
    ASSERT_GE(child.command("press 1 two.wav", "RTS 1"), 0) << child.all();
    const qint64 keyed = child.mono;
    const qint64 stopped = child.waitFor("server stopped", 2000);
    ASSERT_GE(stopped, 0) << child.all();
    ASSERT_GE(child.waitFor("RTS 0", 4000), 0) << "PTT held\n" << child.all();
    const int offLine = child.at;
    const qint64 off = child.mono - keyed;
    // The stop comes from a real-time thread timed from the keying: one
    // late past the moment, or a server not stopped, is the machine's, and
    // the row did not run as meant.
    const bool stillStopped = server.stopped();
    child.pump(300);
    const int told = child.find("told");
    const std::string toldText = told >= 0 ? child.told(told) : std::string();
    // The end (what Exit and the signals run) with the server still stopped: at once.
    const qint64 ended = child.command("end", "ended");
    EXPECT_GE(ended, 0) << child.all();
    EXPECT_LT(ended, 500) << "the end waited\n" << child.all();
    EXPECT_LT(child.find("RTS 1", offLine), 0) << "PTT keyed again\n" << child.all();
    server.resume();
    if (!stillStopped || stopped > 45) {
      EXPECT_TRUE(toldText.empty() || toldText.rfind(cut, 0) == 0) << "told: " << toldText << "\n" << child.all();
      *setAside = "the server was stopped " + std::to_string(stopped) + " ms after PTT" +
                  (stillStopped ? "" : " and did not stay stopped") + " (the row stops it 15 to 45 ms after)";
      return;
    }
    EXPECT_LE(off, 2100) << "PTT held " << off << " ms after its keying\n" << child.all();
    EXPECT_EQ(toldText.rfind(cut, 0), 0u) << "not told, or told: " << toldText << "\n" << child.all();
    std::cout << "server stopped " << stopped << " ms after PTT: PTT off " << off << " ms after its keying, told \""
              << toldText << "\", the end took " << ended << " ms\n";
  });
}

INSTANTIATE_TEST_SUITE_P(VoiceKeyerRealPlayer, StoppedAfterReady, ::testing::Values(15, 25, 40),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "ms"; });

// Started with no server (nothing listens on its socket): F1 is told not
// sent. A server then started there: the next F1 plays, keyed. That server
// killed and a new one started on the same socket: the next F1 plays (one
// told failure allowed first).
TEST(VoiceKeyerRealPlayer, TheSoundComesBackWithAServerStartedOrRestartedLater) {
  QTemporaryDir folder;
  QTemporaryDir sockets(QStringLiteral("/tmp/fdsock-XXXXXX"));
  ASSERT_TRUE(folder.isValid() && sockets.isValid());
  const QString socket = sockets.filePath(QStringLiteral("native"));
  Child child(QStringLiteral("script"), folder.path(), QStringLiteral("unix:") + socket);
  ASSERT_TRUE(child.started);
  ASSERT_GE(child.waitFor("ready for commands", 10000), 0) << child.all();
  ASSERT_GE(child.command("write one.wav 600 440", "written"), 0);

  // One F1, to its end: whether it was keyed, and what was told.
  struct Outcome {
    bool keyed = false;
    qint64 on = -1, off = -1;
    std::string told;
  };
  auto run = [&]() {
    Outcome o;
    if (child.command("run 1 one.wav", "request") < 0) return o;
    const int from = child.at;
    if (child.waitFor("over", 15000) < 0) return o;
    const int keyed = child.find("RTS 1", from), released = child.find("RTS 0", std::max(keyed, from));
    o.keyed = keyed >= 0 && keyed < child.at;
    if (o.keyed) (void)child.figure(keyed, "RTS 1", &o.on);
    if (released >= 0 && released < child.at) (void)child.figure(released, "RTS 0", &o.off);
    const int told = child.find("told", from);
    if (told >= 0 && told < child.at) o.told = child.told(told);
    return o;
  };

  const Outcome none = run();
  EXPECT_FALSE(none.keyed) << child.all();
  EXPECT_EQ(none.told.rfind("F1 was not sent: ", 0), 0u) << "not told\n" << child.all();

  for (const char* server : {"started", "restarted"}) {
    SCOPED_TRACE(server);
    PulseServer pulse(socket, true);
    if (!pulse.whyNot.empty()) SKIP_OR_FAIL("not tried: " + pulse.whyNot);
    AirRecorder rec(pulse.fifo);
    ASSERT_TRUE(rec.open()) << "the air sink's FIFO did not open";
    Outcome o = run();
    std::string failed;
    if (!o.keyed && !o.told.empty()) {
      failed = o.told;
      o = run();
    }
    rec.finish();
    EXPECT_TRUE(o.keyed) << "F1 not keyed with the server " << server << "\n" << child.all();
    EXPECT_EQ(o.told, "") << "F1 not sent with the server " << server << "\n" << child.all();
    const std::vector<qint64> heard = rec.toneUnder(440, o.on, o.off);
    EXPECT_GE(heard.size(), 10u) << "F1's tone not at the output under its PTT\n" << child.all();
    std::cout << "server " << server << " later: F1 keyed and heard for " << heard.size() * 20 << " ms"
              << (failed.empty() ? std::string() : ", after one told failure (\"" + failed + "\")") << "\n";
    // The first server goes as a crash would take it; the second by the end of the row.
    if (std::string(server) == "started") pulse.kill9();
  }
  EXPECT_LT(child.command("end", "ended"), 500) << child.all();
}

// The PTT line's changes in a modem-line log of the preload shim (lines
// "NS SET|BIS|BIC BITS"): (monotonic ms, keyed).
std::vector<std::pair<qint64, bool>> pttChanges(const QString& log) {
  std::vector<std::pair<qint64, bool>> out;
  QFile f(log);
  if (!f.open(QIODevice::ReadOnly)) return out;
  bool keyed = false;
  for (const QByteArray& l : f.readAll().split('\n')) {
    const QList<QByteArray> w = l.simplified().split(' ');
    if (w.size() < 3) continue;  // the first three: when, the call, the bits
    const int bits = w[2].toInt();
    bool now = keyed;
    if (w[1] == "SET") now = (bits & TIOCM_RTS) != 0;
    else if (w[1] == "BIS" && (bits & TIOCM_RTS)) now = true;
    else if (w[1] == "BIC" && (bits & TIOCM_RTS)) now = false;
    if (now != keyed) out.emplace_back(w[0].toLongLong() / 1000000, now);
    keyed = now;
  }
  return out;
}

std::string readModemLog(const QString& log) {
  QFile f(log);
  return f.open(QIODevice::ReadOnly) ? f.readAll().right(2000).toStdString() : "(none)";
}

// F2 held down 1.5 s, from idle or while F1 sounds, delivered as X delivers
// a held key (the child's runHeld), the PTT line through the modem-line
// shim, what goes out read as a card plays it: F2 acts once, as one press:
// its tone goes out whole under PTT, once, and PTT is never keyed 500 ms
// over nothing of a message; nothing is told, PTT is down at the end.
struct HeldCase {
  const char* name;
  const char* mode;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldFKey : public ::testing::TestWithParam<HeldCase> {};

void runHeldRow(const HeldCase& c, const QString& shim, std::string* setAside) {
  PulseServer server(QString(), true);
  ASSERT_TRUE(server.whyNot.empty()) << server.whyNot;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  AirRecorder rec(server.fifo);
  ASSERT_TRUE(rec.open()) << "the air sink's FIFO did not open";
  const QString modemLog = folder.filePath(QStringLiteral("modem.log"));
  QProcessEnvironment extra;
  extra.insert(QStringLiteral("LD_PRELOAD"), shim);
  extra.insert(QStringLiteral("FD_MODEM_LOG"), modemLog);
  extra.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
  Child child(QStringLiteral("held ") + QString::fromLatin1(c.mode), folder.path(),
              QStringLiteral("unix:") + server.socket, extra);
  ASSERT_TRUE(child.started);
  ASSERT_EQ(child.waitFor("warm", 15000), 1) << child.all();
  const bool overF1 = std::string(c.mode) == "over";
  if (overF1) ASSERT_GE(child.waitFor("F1 sounding", 10000), 500) << child.all();
  ASSERT_GE(child.waitFor("F2 down", 10000), 0) << child.all();
  const qint64 down = child.mono;
  const qint64 repeats = child.waitFor("F2 up", 5000);
  ASSERT_GT(repeats, 0) << child.all();
  const qint64 up = child.mono;
  ASSERT_GE(child.waitFor("over", 15000), 0) << "the message never ended\n" << child.all();
  ASSERT_GE(child.waitFor("ended", 5000), 0) << child.all();
  QTest::qWait(100);
  rec.finish();
  const std::vector<std::pair<qint64, bool>> ptt = pttChanges(modemLog);
  std::string changes;
  for (const auto& [at, keyed] : ptt) changes += std::to_string(at - down) + (keyed ? " on, " : " off, ");
  const std::vector<qint64> f1 = rec.tone(440, 0, std::numeric_limits<qint64>::max());
  const std::vector<qint64> f2 = rec.tone(1000, down, std::numeric_limits<qint64>::max());
  const std::string seen = "F2 down to up " + std::to_string(up - down) + " ms, " + std::to_string(repeats) +
                           " repeats; PTT (ms after F2 down) " + changes + "F1's tone at " + relTimes(f1, down) +
                           "; F2's at " + relTimes(f2, down) + "\n" + child.all() + "--- the modem-line log:\n" +
                           readModemLog(modemLog);
  EXPECT_LT(child.find("told"), 0) << "told\n" << seen;
  ASSERT_FALSE(ptt.empty()) << "PTT never keyed\n" << seen;
  ASSERT_FALSE(ptt.back().second) << "PTT keyed at the end\n" << seen;
  // Every keyed stretch from F2's press on: over some message all along,
  // and F2's tone under one of them.
  std::vector<qint64> sounded = f1;
  sounded.insert(sounded.end(), f2.begin(), f2.end());
  std::sort(sounded.begin(), sounded.end());
  qint64 underPtt = 0, heldOff = 0;
  Silence worst;
  for (size_t i = 0; i + 1 < ptt.size(); ++i) {
    if (!ptt[i].second || ptt[i + 1].first < down) continue;
    const qint64 on = std::max(ptt[i].first, down), off = ptt[i + 1].first;
    const Silence quiet = expectNoKeyedSilence(rec, sounded, on, off, seen);
    if (quiet.ms > worst.ms) worst = quiet;
    underPtt += static_cast<qint64>(rec.toneUnder(1000, ptt[i].first, off).size()) * 20;
    heldOff = std::max(heldOff, rec.heldOff(on, off));
  }
  // Played once: no more of it than its length.
  EXPECT_LE(static_cast<qint64>(f2.size()) * 20, 1500 + 40) << "F2 went out more than once\n" << seen;
  const bool short2 = underPtt < 1500 - 40;
  if ((short2 || worst.ms >= kKeyedSilenceMs) && heldOff > 0) {
    *setAside = "the recorder was held off " + std::to_string(heldOff) + " ms (the pipe holds " +
                std::to_string(AirRecorder::kPipeMs) + ") while PTT was keyed, F2's tone " +
                std::to_string(underPtt) + " ms under it, the longest keyed silence " + std::to_string(worst.ms) +
                " ms";
    return;
  }
  EXPECT_FALSE(short2) << "F2's tone not whole under PTT: " << underPtt << " ms\n" << seen;
  std::cout << c.name << ": F2 held " << up - down << " ms with " << repeats << " auto-repeats; PTT (ms after F2 down) "
            << changes << "F2's tone " << underPtt << " ms under PTT from "
            << (f2.empty() ? -1 : f2.front() - down) << " ms; the longest keyed silence " << worst.ms << " ms\n";
}

TEST_P(HeldFKey, ActsOnceItsMessageWholeUnderPttAndNeverKeyedOverSilence) {
  const QString shim = QCoreApplication::applicationDirPath() + QStringLiteral("/libfdmodemshim.so");
  if (!QFile::exists(shim)) SKIP_OR_FAIL("not tried: no modem-line shim at " + shim.toStdString());
  if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
    SKIP_OR_FAIL("not tried: no pulseaudio program on this machine");
  const HeldCase& c = GetParam();
  runUntilKept([&](std::string* setAside) { runHeldRow(c, shim, setAside); });
}

INSTANTIATE_TEST_SUITE_P(VoiceKeyerRealPlayer, HeldFKey,
                         ::testing::Values(HeldCase{"from_idle", "idle"}, HeldCase{"while_F1_sounds", "over"}),
                         [](const ::testing::TestParamInfo<HeldCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace fd::test

int main(int argc, char** argv) {
  // The real player's helper process is this executable, as it is the program in the program.
  if (fd::isSoundHelperCall(argc, argv)) return fd::runSoundHelper(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the keying service's windows are widgets
  fd::setSoundHelperProgram(QCoreApplication::applicationFilePath());
  if (argc == 4 && std::string(argv[1]) == "--child")
    return fd::test::runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
