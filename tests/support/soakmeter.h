#pragma once
// Runs against hostile peers: the run's length (FD_SOAK_SECONDS, a few
// seconds by default; `make soak-peers` sets a minute), the process's resident
// memory sampled while events run, and the event loop's turns as a 5 ms probe
// timer sees them: each gap between two of its ticks, the thread's own CPU
// time in it (on a loaded machine a gap can be long while the loop was merely
// not scheduled, which the CPU time tells apart) and the bytes the thread
// read in it (its rchar: what the turn took in from the peer).
#include <QString>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace fd::test {

// FD_SOAK_SECONDS when it holds a whole number above 0, else fallback.
int soakSeconds(int fallback = 3);
// The process's VmRSS and VmHWM in MB (0 when /proc cannot be read).
double residentMB();
double highWaterMB();

// What one turn of the loop may cost, in milliseconds of this machine at its
// pace when idle: a fixed part for the window's own work (a poll, a reopened
// link, laying out a changed monitor) and a part for each KB the turn took
// in. A loop that waits longer (a busy machine) takes in more at its next
// turn and may work longer on it; work that grows with what came before
// does not fit. Each turn's bound stays below the gap bound, so it can fail
// where no gap did. perKBOverRun, when set, bounds the loop's work over the
// whole run for each KB taken in: a turn that does its work several times
// over fails it.
struct TurnWork {
  double baseMs = 30.0;
  double msPerKB = 0.0;
  double perKBOverRun = 0.0;  // 0: not checked
};

struct SoakRun {
  // The gap no turn may reach even with the machine busy with other work.
  static constexpr double kGapMs = 500.0;
  // A turn's bound never reaches half the gap bound.
  static constexpr double kTurnCapMs = kGapMs / 2;
  // The machine's pace: the median CPU time of a fixed piece of string work
  // done every 50 ms on the loop's thread, against kIdlePaceMs, what it takes
  // this machine with little else running (at least 1). The same work takes
  // the thread more CPU time while other work loads the machine (1.1-1.45
  // times as much here beside a build or the unit tests on every core); the
  // bounds grow with it.
  static constexpr double kIdlePaceMs = 0.8;

  struct Turn {
    double busyMs = 0;   // the thread's CPU time in the gap (less the meter's own)
    double takenKB = 0;  // what the thread read in it
  };
  TurnWork work;              // the peer's bound, set before run()
  double paceMs = 0;          // the pace's work, the median of the run
  double startMB = 0;         // resident memory when the warm-up ended
  double peakMB = 0;          // highest resident memory sampled after it
  double highWaterMB = 0;     // VmHWM at the end (the whole process so far; the
                              // kernel updates it lazily, so it can lag VmRSS)
  double longestStallMs = 0;  // over the whole run, warm-up included
  double longestBusyMs = 0;   // the most CPU time the thread spent in one gap
  std::vector<Turn> turns;    // every turn after the warm-up
  int samples = 0;

  double pace() const;  // paceMs against kIdlePaceMs, at least 1
  // Runs events on the real clock for ms, calling each() every 20 ms and
  // sampling memory every 50 ms; the first warmupMs set the starting point.
  void run(int ms, const std::function<void()>& each = {}, int warmupMs = 500);
  double growthMB() const { return peakMB - startMB; }
  double takenKB() const;
  double busyMs() const;  // the turns' work together
  // A turn's bound at this run's pace, below kTurnCapMs.
  double boundMs(double kb) const;
  // The turn after the warm-up that came nearest its bound (or went furthest past it).
  Turn heaviestTurn() const;
  // The checks every hostile peer shares: memory grew less than 16 MB after
  // the warm-up, no turn after it worked longer than `work` allows for what
  // it took in (nor the turns together, where `work` says), and no gap
  // reached kGapMs.
  void expectBounded() const;
  // One line for the soak report: "[soak] <peer>: highest memory ... MB ...".
  QString summary(const QString& peer) const;
};

}  // namespace fd::test
