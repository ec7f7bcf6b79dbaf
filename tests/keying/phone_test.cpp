// The voice keyer with a fake player, fake serial ports and a recording
// parallel register: keying order, release, the repeat, the edge cases and
// the mended faults; wave2.txt written and read.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "fakemainwindow.h"
#include "keying/keyingservice.h"
#include "keying/phonefrm.h"
#include "platform/forms.h"
#include "testenv.h"

namespace fd::test {
namespace {

// The fake player, noting at play whether the PTT line was already keyed, and
// at a stop whether it was still keyed; `touched` gets the lines at every
// stop and close.
class KeyedCheckPlayer : public FakeAudioPlayer {
 public:
  KeyedCheckPlayer(std::map<QString, int>* lengths, QStringList* log, QStringList* touched,
                   std::function<QString()> lines)
      : FakeAudioPlayer(lengths, log), log_(log), touched_(touched), lines_(std::move(lines)) {}
  bool play() override {
    log_->append("lines at play: " + lines_());
    return FakeAudioPlayer::play();
  }
  void stop() override {
    log_->append("lines at stop: " + lines_());
    touched_->append("Stop: " + lines_());
    FakeAudioPlayer::stop();
  }
  void close() override {
    touched_->append("Close: " + lines_());
    FakeAudioPlayer::close();
  }

 private:
  QStringList* log_;
  QStringList* touched_;
  std::function<QString()> lines_;
};

class PhoneTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    setSerialFactory([this] {
      auto p = std::make_unique<FakeSerialPort>();
      ports.push_back(p.get());
      return p;
    });
    setAudioFactory([this] {
      return std::make_unique<KeyedCheckPlayer>(&lengths, &log, &touched, [this] { return lines(); });
    });
    lengths["/w/cq.wav"] = 1000;
    lengths["/w/exch.wav"] = 500;
    svc = std::make_unique<KeyingService>(state);
    svc->attach(main);
    keyer = &svc->phoneKeyer();
    keyer->out32 = [this](int address, int value) {
      log << QStringLiteral("out %1 %2").arg(address).arg(value);
      return true;
    };
    keyer->closeWinKey = [this] { log << "close WinKey"; };
    keyer->closeCwPort = [this] { log << "close CW port"; };
  }
  void TearDown() override {
    svc.reset();
    setSerialFactory({});
    setAudioFactory({});
  }
  FakeSerialPort& port() { return *ports.at(1); }  // Comm is made first, then CommPhone
  QString lines() {
    return QStringLiteral("DTR %1 RTS %2").arg(port().dtrEnable()).arg(port().rtsEnable());
  }
  WaveSettings& set() { return keyer->settings; }
  void configure(const QString& portText, int option, const QString& loop = "0") {
    set().Text[0] = "/w/cq.wav";
    set().Text[1] = "/w/exch.wav";
    set().Text10 = portText;
    set().option = option;
    set().txtPHLoop = loop;
    QString t = loop;
    set().repeatMs = checkLoopBox(t);
  }
  void press(int key) { svc->fKeyPhone(key); }
  // Virtual time passes, then Timer1 ticks once.
  void tick(int ms = 40) {
    fake->clock->advanceMs(ms);
    keyer->Timer1_Timer();
  }
  // Events run, as in the event loop of a box or a window: the real timers
  // fire until done() holds or ms pass, the program clock keeping pace;
  // done()'s last answer. (Not QEventLoop::exec(): an earlier test's exit()
  // of the application makes every later exec() return at once.)
  bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer real;
    real.start();
    std::int64_t seen = 0;
    QTimer pace;  // wakes the wait below
    pace.setTimerType(Qt::PreciseTimer);
    pace.start(5);
    while (!done() && real.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      const std::int64_t e = real.elapsed();
      fake->clock->advanceMs(e - seen);
      seen = e;
    }
    return done();
  }
  void runFor(int ms) { runUntil([] { return false; }, ms); }
  // Timer1 ticks (virtual time) while PTT is keyed, or (keyed false) while it
  // is not, at most limitMs; the time that took.
  int tickWhileKeyed(bool keyed, int limitMs) {
    int t = 0;
    for (; port().rtsEnable() == keyed && t < limitMs; t += 40) tick();
    return t;
  }
  // A WAV file of ms milliseconds by its header (8-bit mono at 8000 bytes a
  // second) in the program folder, known to the fake player; its path.
  QString writeWav(const QString& name, int ms) {
    QByteArray wav("RIFF\0\0\0\0WAVEfmt ", 16);
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    wav += u32(16) + QByteArray("\x01\x00\x01\x00", 4) + u32(8000) + u32(8000) + QByteArray("\x01\x00\x08\x00", 4);
    const quint32 bytes = static_cast<quint32>(ms) * 8;
    wav += "data" + u32(bytes) + QByteArray(static_cast<qsizetype>(bytes), '\x80');
    writeFile(name, wav);
    const QString path = QDir(state.ProgDir).filePath(name);
    lengths[path] = ms;
    return path;
  }

  std::vector<FakeSerialPort*> ports;
  std::map<QString, int> lengths;
  QStringList log;
  QStringList touched;  // the lines at each stop and close of the player
  FakeMainWindow main{&state};
  std::unique_ptr<KeyingService> svc;
  PhoneKeyer* keyer = nullptr;
};

// A message named without a folder is found in the program folder, wherever
// the program was started from; the current folder is never changed for it.
TEST_F(PhoneTest, AMessageWithoutAFolderIsTheProgramFolders) {
  configure("0", WaveSettings::RTS);
  set().Text[0] = "cq.wav";
  const QString before = QDir::currentPath();
  press(112);
  EXPECT_TRUE(log.contains("Open " + QDir(state.ProgDir).filePath("cq.wav"))) << log.join(" | ").toStdString();
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(PhoneTest, F1KeysDtrBeforePlayAndReleasesItAnEndTailAfterTheEnd) {
  configure("2", WaveSettings::DTR);
  press(112);
  // The sound is set up on the output before the port is opened and keyed,
  // and started once keyed.
  EXPECT_EQ(log.join(" | ").toStdString(),
            "Close | Open /w/cq.wav | Load /w/cq.wav | Outputs | close CW port | lines at play: DTR 1 RTS 0 | "
            "play /w/cq.wav");
  EXPECT_TRUE(port().isOpen());
  EXPECT_EQ(port().commPort(), 2);
  EXPECT_TRUE(keyer->Timer1.isActive());
  EXPECT_TRUE(svc->voicePlaying());
  tick(960);
  EXPECT_TRUE(port().dtrEnable());  // still playing
  tick(40);
  EXPECT_TRUE(port().dtrEnable());  // ended: its last sample may still be on its way out
  tick(PhoneKeyer::kEndTailMs - 1);
  EXPECT_TRUE(port().dtrEnable());
  tick(1);
  EXPECT_FALSE(port().dtrEnable());
  EXPECT_FALSE(keyer->Timer1.isActive());
  EXPECT_FALSE(keyer->tmrRepeat.isActive());  // repeat "0": played once
  EXPECT_EQ(state.PhoneRepeat, 0);
}

TEST_F(PhoneTest, TheRepeatCyclesUntilCancelled) {
  configure("2", WaveSettings::RTS, "0.05");
  press(112);
  EXPECT_EQ(state.PhoneRepeat, 1);
  tick(1000);
  tick(PhoneKeyer::kEndTailMs);
  EXPECT_FALSE(port().rtsEnable());
  ASSERT_TRUE(keyer->tmrRepeat.isActive());
  EXPECT_EQ(keyer->tmrRepeat.interval(), 50);
  log.clear();
  // The real pause timer fires and plays F1 again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("play /w/cq.wav"); }, 2000));
  EXPECT_TRUE(port().rtsEnable());
  EXPECT_FALSE(keyer->tmrRepeat.isActive());

  // Any main-window key: PhoneRepeat 0 and tmrRepeat off (the main window does both).
  state.PhoneRepeat = 0;
  svc->disablePhoneRepeat();
  tick(1000);
  tick(PhoneKeyer::kEndTailMs);
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_FALSE(keyer->tmrRepeat.isActive());

  // "Stop" in the pause, and during play.
  press(112);
  tick(1000);
  tick(PhoneKeyer::kEndTailMs);
  ASSERT_TRUE(keyer->tmrRepeat.isActive());
  keyer->stopRepeat();
  EXPECT_FALSE(keyer->tmrRepeat.isActive());
  press(112);
  keyer->stopRepeat();
  tick(500);
  EXPECT_TRUE(port().rtsEnable());  // the message plays to its end
  tick(500);
  tick(PhoneKeyer::kEndTailMs);
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_FALSE(keyer->tmrRepeat.isActive());

  // Esc (stopVoice): released at once; Timer1 ends the play at its next tick.
  press(112);
  svc->stopVoice();
  EXPECT_FALSE(svc->voicePlaying());
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_TRUE(keyer->Timer1.isActive());
  tick();
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_FALSE(keyer->Timer1.isActive());
}

// Esc, Exit (and the signals) and the main window's close release PTT before
// anything touches the player: a stalled sound server holds a stop or close,
// and the transmitter must not stay keyed meanwhile.
TEST_F(PhoneTest, EscExitAndTheCloseReleasePttBeforeThePlayerIsTouched) {
  const struct {
    const char* way;
    std::function<void()> run;
    const char* touched;
  } ways[] = {
      {"Esc", [this] { svc->stopVoice(); }, "Stop: DTR 0 RTS 0"},
      {"Exit", [this] { svc->releaseAll(); }, "Stop: DTR 0 RTS 0"},
      {"the main window's close", [this] { svc->unload(SideWindow::PhoneFrm); }, "Close: DTR 0 RTS 0"},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    fake->clock->advanceMs(PhoneKeyer::kStopTailMs);  // the last one's stop long answered
    svc->loadWaveSettings();  // the window loaded, hidden, as the main window's load step does it
    keyer = &svc->phoneKeyer();
    configure("2", WaveSettings::DTR);
    press(112);
    ASSERT_TRUE(port().dtrEnable());
    touched.clear();
    w.run();
    EXPECT_EQ(touched.join(" | ").toStdString(), w.touched);
    EXPECT_FALSE(port().dtrEnable());
  }
  EXPECT_EQ(svc->phoneWindow, nullptr);
}

TEST_F(PhoneTest, EmptyBoxMissingFileAndNoSoundOutput) {
  configure("2", WaveSettings::RTS);
  press(112);
  log.clear();
  press(114);  // F3: empty box
  EXPECT_EQ(log, QStringList({"Close"}));  // the message playing stops
  EXPECT_TRUE(port().rtsEnable());
  tick();
  EXPECT_FALSE(port().rtsEnable());

  set().Text[2] = "/w/missing.wav";
  press(114);
  EXPECT_TRUE(port().rtsEnable());
  EXPECT_TRUE(keyer->Timer1.isActive());
  tick();
  EXPECT_FALSE(port().rtsEnable());

  // A file that opens but cannot be played: keyed for one tick too, untold.
  lengths["/w/bad.wav"] = -1;
  set().Text[2] = "/w/bad.wav";
  press(114);
  EXPECT_TRUE(port().rtsEnable());
  tick();
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_EQ(main.status, "");

  // No sound output: nothing keyed; not sent, and said.
  static_cast<FakeAudioPlayer&>(keyer->player()).outputs = false;
  log.clear();
  port().lineLog.clear();
  press(112);
  EXPECT_TRUE(log.contains("Outputs"));
  EXPECT_FALSE(port().lineLog.contains("RTS 1"));
  EXPECT_FALSE(svc->voicePlaying());
  EXPECT_EQ(main.status, "F1 was not sent: there is no sound output.");
  EXPECT_FALSE(keyer->Timer1.isActive());

  // Keys outside F1..F9 do nothing.
  log.clear();
  press(121);
  press(111);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(PhoneTest, SerialAndParallelTogether) {
  for (const QString& address : {QStringLiteral("&H378"), QStringLiteral("888")}) {
    SCOPED_TRACE(address.toStdString());
    configure("3", WaveSettings::Parallel);
    set().Text11 = address;
    log.clear();
    press(112);
    EXPECT_EQ(port().commPort(), 3);
    EXPECT_TRUE(port().rtsEnable());
    EXPECT_TRUE(log.contains("out 890 3"));
    EXPECT_LT(log.indexOf("out 890 3"), log.indexOf("play /w/cq.wav"));
    tick(1000);
    tick(PhoneKeyer::kEndTailMs);
    EXPECT_FALSE(port().rtsEnable());
    EXPECT_EQ(log.last(), "out 890 2");
  }
}

// The box and the window run their own event loops, Timer1 ticking in them;
// closed with the port still invalid, the message plays unkeyed and ends.
TEST_F(PhoneTest, AnInvalidPortWarnsShowsTheWindowAndPlaysUnkeyed) {
  port().failOpen = true;
  configure("99", WaveSettings::RTS);
  int modalShows = 0;
  ScopedModalHook hook([&](QWidget* w) {
    ++modalShows;
    EXPECT_EQ(w->windowTitle(), "Phone Wave Selections");
    runFor(200);
    w->hide();
  });
  fake->dialogs->whileShown = [&](const ScriptedDialogs::Shown&) { runFor(200); };
  press(112);
  ASSERT_EQ(fake->dialogs->shown.size(), 1);
  EXPECT_EQ(fake->dialogs->shown[0].title, "Invalid port.");
  EXPECT_EQ(fake->dialogs->shown[0].text,
            "The port you have selected for Phone keying is invalid.  Please select another or enter 0 for none.");
  EXPECT_EQ(fake->dialogs->beeps, 1);
  EXPECT_EQ(modalShows, 1);
  EXPECT_FALSE(port().isOpen());
  EXPECT_TRUE(log.contains("play /w/cq.wav"));
  EXPECT_TRUE(keyer->Timer1.isActive());
  EXPECT_TRUE(runUntil([&] { return !svc->voiceOnAir(); }, 3000));  // it ends, by Timer1
  EXPECT_FALSE(keyer->Timer1.isActive());
}

// "Invalid port.", OK, the window, the port typed again in its box, Done:
// while the box and the window are up nothing ends or repeats (Timer1 runs
// on, waiting); after Done PTT is keyed, the message plays and PTT goes
// within one tick or so of its end; with Loop one repeat follows it.
TEST_F(PhoneTest, TheInvalidPortBoxAndWindowHoldTheMessageUntilDone) {
  port().failOpen = true;
  configure("2", WaveSettings::DTR, "0.5");
  bool boxChecked = false, windowChecked = false;
  fake->dialogs->whileShown = [&](const ScriptedDialogs::Shown&) {
    runFor(300);
    EXPECT_TRUE(keyer->Timer1.isActive());
    EXPECT_FALSE(keyer->tmrRepeat.isActive());
    boxChecked = true;
  };
  ScopedModalHook hook([&](QWidget* w) {
    auto* frm = static_cast<PhoneFrm*>(w);
    bool repeatArmed = false;
    runUntil([&] {
      repeatArmed = repeatArmed || keyer->tmrRepeat.isActive();
      return false;
    }, 1500);  // longer than the message and its pause
    EXPECT_TRUE(keyer->Timer1.isActive());
    EXPECT_FALSE(repeatArmed);
    EXPECT_FALSE(log.contains("play /w/cq.wav"));
    EXPECT_FALSE(port().dtrEnable());
    port().failOpen = false;  // the adapter plugged in meanwhile
    frm->Text10->setFocus(Qt::OtherFocusReason);
    frm->Text10->selectAll();
    QTest::keyClicks(frm->Text10, "2");
    frm->Command1_Click();  // Done, after the box's leave check
    windowChecked = true;
  });
  press(112);
  EXPECT_TRUE(boxChecked);
  EXPECT_TRUE(windowChecked);
  const std::int64_t playedAt = fake->clock->monotonicMs();
  ASSERT_TRUE(port().isOpen());
  EXPECT_TRUE(port().dtrEnable());
  EXPECT_EQ(log.filter("play ").join(",").toStdString(), "play /w/cq.wav");
  EXPECT_TRUE(log.contains("lines at play: DTR 1 RTS 0"));
  EXPECT_TRUE(keyer->Timer1.isActive());
  ASSERT_TRUE(runUntil([&] { return !port().dtrEnable(); }, 3000));
  const std::int64_t releasedAfter = fake->clock->monotonicMs() - playedAt;
  EXPECT_GE(releasedAfter, 1000);
  EXPECT_LE(releasedAfter, 1200);
  ASSERT_TRUE(runUntil([&] { return log.filter("play ").size() == 2; }, 3000)) << log.join(" | ").toStdString() << state.PhoneRepeat;  // the repeat
  EXPECT_TRUE(port().dtrEnable()) << log.join(" | ").toStdString() << port().lineLog.join(" ").toStdString();
  svc->releaseAll();
}

// Exit or a signal (both release everything) or the main window's close
// while the box or the window is up: nothing is keyed or played after it,
// and a cancel during the box opens no window.
TEST_F(PhoneTest, ACancelWhileTheInvalidPortBoxOrWindowIsUpKeysNothing) {
  const struct {
    const char* name;
    bool inBox;
    bool close;  // the main window's close (the keyer and its window end), else Exit or a signal
  } cases[] = {
      {"a signal during the box", true, false},
      {"Exit in the window", false, false},
      {"the close during the box", true, true},
      {"the close in the window", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    svc->unload(SideWindow::PhoneFrm);
    keyer = &svc->phoneKeyer();
    port().failOpen = true;
    port().lineLog.clear();
    configure("2", WaveSettings::DTR, "0.5");
    log.clear();
    auto cancel = [&] {
      runFor(150);
      if (c.close) svc->unload(SideWindow::PhoneFrm);
      else svc->releaseAll();
      port().failOpen = false;
    };
    int modalShows = 0;
    fake->dialogs->whileShown = [&](const ScriptedDialogs::Shown&) {
      if (c.inBox) cancel();
    };
    ScopedModalHook hook([&](QWidget* w) {
      ++modalShows;
      QPointer<QWidget> window(w);
      if (!c.inBox) cancel();
      if (window) static_cast<PhoneFrm*>(w)->Command1_Click();
    });
    press(112);
    runFor(300);
    EXPECT_EQ(modalShows, c.inBox ? 0 : 1);
    EXPECT_FALSE(port().lineLog.contains("DTR 1")) << port().lineLog.join(" ").toStdString();
    EXPECT_FALSE(log.contains("play /w/cq.wav"));
    EXPECT_EQ(svc->phone == nullptr, c.close);
    if (svc->phone) {
      EXPECT_FALSE(keyer->Timer1.isActive());
      EXPECT_FALSE(keyer->tmrRepeat.isActive());
      EXPECT_FALSE(svc->voiceOnAir());
    }
    fake->dialogs->whileShown = {};
  }
}

TEST_F(PhoneTest, PhoneSetupFreesThePortFromTheOtherKeyers) {
  configure("2", WaveSettings::RTS);
  state.WinKeyOpen = 1;
  keyer->PhoneSetup();
  EXPECT_EQ(log, QStringList({"close WinKey", "close CW port"}));
  state.WinKeyOpen = 0;
  log.clear();
  keyer->PhoneSetup();
  EXPECT_EQ(log, QStringList({"close CW port"}));
  // 0 or below: nothing happens, an open port stays open.
  set().Text10 = "0";
  log.clear();
  keyer->PhoneSetup();
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(port().isOpen());
}

TEST_F(PhoneTest, MendedReleases) {
  // A parallel address that is not a number: the serial line keyed before is released at once.
  configure("2", WaveSettings::Parallel);
  set().Text11 = "abc";
  press(112);
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_FALSE(log.contains("play /w/cq.wav"));
  EXPECT_TRUE(port().lineLog.contains("RTS 1"));

  // The port changed to 0 while the message plays: port 2's line is still released.
  configure("2", WaveSettings::DTR);
  press(112);
  EXPECT_TRUE(port().dtrEnable());
  set().Text10 = "0";
  set().option = WaveSettings::RTS;
  tick(1000);
  tick(PhoneKeyer::kEndTailMs);
  EXPECT_FALSE(port().dtrEnable());

  // A pause that rounds to 0 ms plays once.
  configure("2", WaveSettings::RTS, "0.0001");
  EXPECT_EQ(set().repeatMs, 0);
  press(112);
  EXPECT_EQ(state.PhoneRepeat, 1);
  tick(1000);
  EXPECT_FALSE(keyer->tmrRepeat.isActive());
}

// A sound system that never answers cannot hold PTT: a sound that does not
// advance short of its end is cut, and said (2 s while it has not passed its
// first 0.3 s, else 1 s); one at its end whose end is never reported goes at
// its length (the WAV header's, else the player's) plus 2 s.
TEST_F(PhoneTest, PttCeilingWhenTheSoundSystemDoesNotAnswer) {
  const QString withHeader = writeWav("timed.wav", 1000);
  ASSERT_EQ(wavLengthMs(withHeader), 1000);
  EXPECT_EQ(wavLengthMs("/w/cq.wav"), std::nullopt);
  const struct {
    const char* name;
    bool header;
    int beginAfterMs;
    bool reportsDuration;
    int releasedAtMs;  // at the first tick at or after this
    bool cut;
  } cases[] = {
      {"never begins", false, -1, true, 2000, true},
      {"begins, never ends; the header's length", true, 0, false, 3000, false},
      {"begins late, never ends; the header's length", true, 500, false, 3500, false},
      {"begins, never ends; the player's length", false, 0, true, 3000, false},
      {"begins, never ends, no length known", false, 0, false, 2000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake->clock->advanceMs(PhoneKeyer::kStopTailMs);  // the last one's stop long answered
    configure("2", WaveSettings::RTS);
    set().Text[0] = c.header ? withHeader : QStringLiteral("/w/cq.wav");
    auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
    player.beginAfterMs = c.beginAfterMs;
    player.reportsEnd = false;
    player.reportsDuration = c.reportsDuration;
    log.clear();
    main.status.clear();
    press(112);
    const int elapsed = tickWhileKeyed(true, 10000);
    EXPECT_GE(elapsed, c.releasedAtMs);
    EXPECT_LT(elapsed, c.releasedAtMs + 40);
    EXPECT_EQ(main.status, c.cut ? "F1 was cut: the sound output stopped answering." : "");
    EXPECT_FALSE(svc->voicePlaying());  // stopped, so it cannot sound later unkeyed
    // Released before the stop, which a stalled sound server holds.
    EXPECT_EQ(log.filter("lines at stop").join(" | ").toStdString(), "lines at stop: DTR 0 RTS 0");
    EXPECT_FALSE(keyer->Timer1.isActive());
  }
}

// Until the player knows whether a sound output exists, a message waits
// unkeyed: it goes once the answer comes, and is dropped, keying and playing
// nothing, when the answer is 2 s late, on Esc, Exit or the close; another
// F-key replaces it.
TEST_F(PhoneTest, AMessageWaitsUnkeyedForTheOutputsAnswer) {
  const struct {
    const char* name;
    int answerAfterMs;                 // -1: never
    std::function<void()> meanwhile;  // 100 ms after F1
    const char* played;               // "" for none
  } cases[] = {
      {"the answer after 300 ms", 300, [] {}, "/w/cq.wav"},
      {"no answer", -1, [] {}, ""},
      {"an answer after 2 s", 2100, [] {}, ""},
      {"Esc (the main window's key cancel, then the stop)", 300,
       [this] {
         state.PhoneRepeat = 0;
         svc->disablePhoneRepeat();
         svc->stopVoice();
       },
       ""},
      {"Exit", 300, [this] { svc->releaseAll(); }, ""},
      {"the close", 300, [this] { keyer->unload(); }, ""},
      {"F2 replaces it", 300, [this] { press(113); }, "/w/exch.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    svc->unload(SideWindow::PhoneFrm);  // a new keyer, whose player has not been asked yet
    keyer = &svc->phoneKeyer();
    keyer->out32 = [](int, int) { return true; };
    configure("2", WaveSettings::RTS, "5");
    static_cast<FakeAudioPlayer&>(keyer->player()).outputAfterMs = c.answerAfterMs;
    log.clear();
    port().lineLog.clear();
    press(112);
    EXPECT_FALSE(port().rtsEnable());
    EXPECT_TRUE(keyer->Timer1.isActive());
    tick(100);
    c.meanwhile();
    for (int t = 100; t < 3000 && keyer->Timer1.isActive() && !port().rtsEnable(); t += 40) tick();
    EXPECT_EQ(log.filter("play ").join(",").toStdString(), *c.played ? std::string("play ") + c.played : "");
    if (*c.played) {
      // Keyed before the play, as ever.
      EXPECT_TRUE(log.contains("lines at play: DTR 0 RTS 1"));
      EXPECT_TRUE(port().rtsEnable());
    } else {
      EXPECT_FALSE(port().lineLog.contains("RTS 1"));
      EXPECT_FALSE(keyer->Timer1.isActive());
      EXPECT_EQ(state.PhoneRepeat, 0);  // nothing played: no repeat either
    }
    keyer->cancel();
  }
}

// A sound system that holds everything before the message: nothing is ever
// keyed, Esc drops the waiting message, and one left alone is not sent and
// said, once, 2 s after the request; a held play never sounds when the
// system catches up. With a repeat set, 20 s bring no keying and no replay.
TEST_F(PhoneTest, AStalledSoundSystemKeysNothingAndSaysSo) {
  configure("2", WaveSettings::RTS, "4");
  auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
  player.stalled = true;
  press(112);
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_TRUE(svc->voiceOnAir());  // waiting for the output
  // Esc: the main window's key cancel, then the stop.
  state.PhoneRepeat = 0;
  svc->disablePhoneRepeat();
  svc->stopVoice();
  EXPECT_FALSE(svc->voiceOnAir());
  player.catchUp();
  tick();
  EXPECT_FALSE(svc->voicePlaying());
  EXPECT_EQ(main.status, "");  // dropped by the operator: nothing to say

  player.stalled = true;
  port().lineLog.clear();
  press(112);
  for (int t = 0; t < 20000; t += 40) {
    tick();
    if (keyer->tmrRepeat.isActive()) keyer->tmrRepeat_Timer();  // as its pause would
  }
  EXPECT_FALSE(port().lineLog.contains("RTS 1")) << port().lineLog.join(" ").toStdString();
  EXPECT_EQ(main.status, "F1 was not sent: the sound output does not answer.");
  EXPECT_EQ(main.calls.filter("setStatus").size(), 1);
  EXPECT_EQ(fake->dialogs->beeps, 1);
  EXPECT_EQ(state.PhoneRepeat, 0);
  EXPECT_FALSE(keyer->tmrRepeat.isActive());
  EXPECT_EQ(log.filter("Load").size(), 2);  // no replay
  EXPECT_TRUE(log.contains("Discard"));    // the next message starts afresh
}

// A message that stops sounding is cut: its sound stops advancing (1 s; in
// its first 0.3 s 2 s, from the keying when it has moved once at most or
// the sound server has gone quiet, else from its last move; a move 0.5 s
// past the server's last answer is none), its
// player dies or fails it, or it ends more than 0.5 s short of its WAV
// length. PTT goes at the next tick after that, the cut is said once with
// one beep, and the repeat ends. A sound ending less short than that is a message sent.
// (The failures on a file with no WAV header, whose length only the player knows.)
TEST_F(PhoneTest, AMessageThatStopsSoundingIsCutAndSaid) {
  constexpr int kUnknown = -2, kAnswering = -1;
  const QString wav = writeWav("long.wav", 10000);
  const QString noHeader = QStringLiteral("/w/long.wav");
  lengths[noHeader] = 10000;
  const char* const stalled = "F1 was cut: the sound output stopped answering.";
  const char* const stopped = "F1 was cut: the sound player stopped.";
  const struct {
    const char* name;
    int beginAfterMs, stallAtMs, endAtMs;
    std::function<void(FakeAudioPlayer&)> at1s;  // 1 s after the keying
    int releasedFrom, releasedBy;                // ms after the keying
    const char* said;                            // nullptr: sent whole
    bool header = true;
    // The sound server's own answers: kUnknown none known, kAnswering
    // throughout, else silent from this long after the keying.
    int serverSilentAfterMs = kUnknown;
  } cases[] = {
      {"the sound stops advancing 1 s in", 0, 1000, -1, {}, 2000, 2040, stalled},
      {"it stops just after it began", 400, 20, -1, {}, 2000, 2040, stalled},
      {"its start rests at 256 ms", 0, 256, -1, {}, 2256, 2336, stalled},
      // The position moves twice (buffers the server took) and rests.
      {"its start rests at 80 ms, the server silent from the keying", 0, 80, -1, {}, 2000, 2040, stalled, true, 0},
      {"its start rests at 80 ms, the server answering", 0, 80, -1, {}, 2080, 2120, stalled, true, kAnswering},
      {"its start rests at 256 ms, the server answering", 0, 256, -1, {}, 2256, 2336, stalled, true, kAnswering},
      // The player's clock runs on through what the stopped server holds.
      {"the server silent from the keying, the position running on", 0, -1, -1, {}, 1500, 1540, stalled, true, 0},
      {"the server silent 3 s in, the position running on", 0, -1, -1, {}, 4500, 4540, stalled, true, 3000},
      {"the player dies", 0, -1, -1, [](FakeAudioPlayer& p) { p.die(); }, 1000, 1040, stopped},
      {"the player fails it", 0, -1, -1, [](FakeAudioPlayer& p) { p.fail(SoundFailure::Player); }, 1000, 1040,
       stopped, false},
      {"the decoder fails it", 0, -1, -1, [](FakeAudioPlayer& p) { p.fail(SoundFailure::Media); }, 1000, 1040,
       stopped, false},
      {"it ends 9 s short", 0, -1, 1000, {}, 1000, 1040, stopped},
      {"it ends 0.4 s short", 0, -1, 9600, {}, 9600 + PhoneKeyer::kEndTailMs, 9640 + PhoneKeyer::kEndTailMs, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake->clock->advanceMs(PhoneKeyer::kStopTailMs);  // the last one's stop long answered
    configure("2", WaveSettings::RTS, "4");
    set().Text[0] = c.header ? wav : noHeader;
    auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
    player.beginAfterMs = c.beginAfterMs;
    player.stallAtMs = c.stallAtMs;
    player.endAtMs = c.endAtMs;
    player.serverAnswers = c.serverSilentAfterMs != kUnknown;
    player.serverSilentAt = c.serverSilentAfterMs >= 0 ? fake->clock->monotonicMs() + c.serverSilentAfterMs : -1;
    main.status.clear();
    const int beeps = fake->dialogs->beeps;
    press(112);
    ASSERT_TRUE(port().rtsEnable());
    int t = 0;
    for (; t < 1000; t += 40) tick();
    if (c.at1s) c.at1s(player);
    t += tickWhileKeyed(true, 12000);
    EXPECT_GE(t, c.releasedFrom);
    EXPECT_LE(t, c.releasedBy);
    EXPECT_EQ(main.status.toStdString(), c.said ? c.said : "");
    EXPECT_EQ(fake->dialogs->beeps - beeps, c.said ? 1 : 0);
    EXPECT_FALSE(keyer->Timer1.isActive());
    EXPECT_EQ(keyer->tmrRepeat.isActive(), !c.said);
    // Nothing follows a cut, however long it is waited for.
    const qsizetype loads = log.filter("Load").size();
    for (int w = 0; c.said && w < 6000; w += 40) {
      tick();
      if (keyer->tmrRepeat.isActive()) keyer->tmrRepeat_Timer();
    }
    if (c.said) {
      EXPECT_EQ(state.PhoneRepeat, 0);
      EXPECT_EQ(log.filter("Load").size(), loads);
      EXPECT_EQ(fake->dialogs->beeps - beeps, 1);
    }
    keyer->cancel();
    player.beginAfterMs = 0;
    player.stallAtMs = player.endAtMs = -1;
    player.serverAnswers = false;
  }
}

// A message the player gives up before it is set up is not sent, keys
// nothing, and is said: a WAV file no decoder takes as one that cannot be
// played, any other failure as a sound output that does not answer.
TEST_F(PhoneTest, AMessageItsPlayerFailsBeforeItIsSetUpIsNotSent) {
  const QString wav = writeWav("short.wav", 1000);
  const struct {
    const char* name;
    SoundFailure why;
    const char* said;
  } cases[] = {
      {"the decoder fails it", SoundFailure::Media, "F1 was not sent: the file cannot be played."},
      {"the player fails it", SoundFailure::Player, "F1 was not sent: the sound output does not answer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    configure("2", WaveSettings::RTS, "4");
    set().Text[0] = wav;
    auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
    player.readyAfterMs = 500;
    port().lineLog.clear();
    press(112);
    tick(100);
    player.fail(c.why);
    tick();
    EXPECT_EQ(main.status.toStdString(), c.said);
    EXPECT_FALSE(port().lineLog.contains("RTS 1"));
    EXPECT_FALSE(log.contains("play " + wav));
    EXPECT_EQ(state.PhoneRepeat, 0);
    EXPECT_FALSE(keyer->Timer1.isActive());
    player.readyAfterMs = 0;
  }
  // A good header on a file no decoder takes, failed at once.
  lengths[wav] = -1;
  press(112);
  EXPECT_EQ(main.status, "F1 was not sent: the file cannot be played.");
  EXPECT_FALSE(port().rtsEnable());
}

// A key that replaces a sounding message plays the new one whole. Another
// F-key, the same F-key and "Test" keep PTT keyed between the two; after Esc
// and an F-key in one turn PTT comes back only kStopTailMs after the stop was
// answered, so that the stopped sound's tail stays off the air. A stop of a
// message that had not begun to sound costs the next one nothing.
TEST_F(PhoneTest, AKeyThatReplacesASoundingMessagePlaysTheNewOne) {
  lengths["/w/long.wav"] = 10000;
  const struct {
    const char* name;
    std::function<void()> replace;
    const char* file;
    int length;
    bool keptKeyed;
  } cases[] = {
      {"another F-key", [this] { press(113); }, "/w/exch.wav", 500, true},
      {"the same F-key", [this] { press(112); }, "/w/long.wav", 10000, true},
      {"Test", [this] { svc->phoneFrm().Command11_Click(); }, "/w/long.wav", 10000, true},
      {"Esc and an F-key in one turn",
       [this] {
         state.PhoneRepeat = 0;  // the main window's key cancel, then the stop
         svc->disablePhoneRepeat();
         svc->stopVoice();
         press(113);
       },
       "/w/exch.wav", 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake->clock->advanceMs(PhoneKeyer::kStopTailMs);
    configure("2", WaveSettings::RTS);
    set().Text[0] = "/w/long.wav";
    press(112);
    for (int t = 0; t < 2000; t += 40) tick();
    ASSERT_TRUE(port().rtsEnable());
    port().lineLog.clear();
    log.clear();
    c.replace();
    const int keyedAfter = tickWhileKeyed(false, 1000);
    if (c.keptKeyed) {
      EXPECT_EQ(keyedAfter, 0);
      EXPECT_FALSE(port().lineLog.contains("RTS 0"));
    } else {
      EXPECT_GE(keyedAfter, PhoneKeyer::kStopTailMs);
      EXPECT_LT(keyedAfter, PhoneKeyer::kStopTailMs + 40);
    }
    EXPECT_EQ(log.filter("play ").join(",").toStdString(), std::string("play ") + c.file);
    const int sounded = tickWhileKeyed(true, 12000);
    EXPECT_GE(sounded, c.length + PhoneKeyer::kEndTailMs);
    EXPECT_LE(sounded, c.length + PhoneKeyer::kEndTailMs + 40);
  }

  // Esc while a message waits for the output: nothing had sounded.
  auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
  player.readyAfterMs = 500;
  press(112);
  tick(100);
  svc->stopVoice();
  player.readyAfterMs = 0;
  press(113);
  EXPECT_TRUE(port().rtsEnable());
}

// Audio of a message stopped while the server held its stop may still play
// when the server answers again: the next message is keyed only 250 ms after
// its output answered. Without that risk it is keyed at the answer, and a
// message replacing one on the air keeps PTT keyed between the two.
TEST_F(PhoneTest, PttWaitsOutAudioLeftInAHeldServer) {
  configure("2", WaveSettings::RTS);
  auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
  press(112);
  tick(500);
  ASSERT_TRUE(port().rtsEnable());
  // F2 replaces F1, the server answering: PTT stays keyed.
  port().lineLog.clear();
  press(113);
  EXPECT_TRUE(port().rtsEnable());
  EXPECT_FALSE(port().lineLog.contains("RTS 0"));
  EXPECT_TRUE(log.endsWith("play /w/exch.wav"));

  // The server stops; Esc; F1; the server answers again 1 s later.
  player.stalled = true;
  svc->stopVoice();
  EXPECT_FALSE(port().rtsEnable());
  ASSERT_TRUE(staleAudioRisk());
  press(112);
  tick(1000);
  EXPECT_FALSE(port().rtsEnable());
  player.catchUp();
  player.readyAfterMs = 0;
  tick();  // ready: the settling begins
  EXPECT_FALSE(port().rtsEnable());
  const int waited = tickWhileKeyed(false, 1000);
  EXPECT_GE(waited, kStaleSettleMs);
  EXPECT_LT(waited, kStaleSettleMs + 80);
  EXPECT_TRUE(log.endsWith("play /w/cq.wav"));
  EXPECT_FALSE(staleAudioRisk());  // waited out

  // Replacing a message whose stop the server holds: PTT goes, and comes
  // back only after the settling.
  tick(300);
  player.stalled = true;
  port().lineLog.clear();
  press(113);  // the close of F1 is held
  EXPECT_FALSE(port().rtsEnable());
  player.catchUp();
  tick();
  EXPECT_FALSE(port().rtsEnable());
  for (int t = 0; t < 400 && !port().rtsEnable(); t += 40) tick();
  EXPECT_TRUE(port().rtsEnable());
  EXPECT_EQ(port().lineLog.filter("RTS").join(" ").toStdString(), "RTS 0 RTS 1");
}

// "No sound output" is not kept: after the sound comes back the next
// message plays, keyed.
TEST_F(PhoneTest, TheSoundComesBackWithTheServer) {
  configure("2", WaveSettings::RTS);
  auto& player = static_cast<FakeAudioPlayer&>(keyer->player());
  player.outputs = false;
  press(112);
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_EQ(main.status, "F1 was not sent: there is no sound output.");
  EXPECT_TRUE(log.contains("Discard"));
  player.outputs = true;  // a server started meanwhile
  log.clear();
  press(112);
  EXPECT_TRUE(port().rtsEnable());
  EXPECT_TRUE(log.contains("play /w/cq.wav"));
}

TEST_F(PhoneTest, ReleaseAllAndUnloadLeaveEveryLineOff) {
  configure("3", WaveSettings::Parallel, "5");
  // The last two commands, the player's notes of the lines left out.
  auto lastTwo = [this] {
    QStringList t;
    for (const QString& l : log)
      if (!l.startsWith("lines at")) t << l;
    return t.mid(t.size() - 2).join(" | ").toStdString();
  };
  press(112);
  svc->releaseAll();  // what Exit and the signals run
  EXPECT_FALSE(port().rtsEnable());
  // The parallel line too goes before the player is touched.
  EXPECT_EQ(lastTwo(), "out 890 2 | Stop");
  EXPECT_EQ(state.PhoneRepeat, 0);
  EXPECT_FALSE(keyer->Timer1.isActive());
  fake->clock->advanceMs(PhoneKeyer::kStopTailMs);
  press(112);
  keyer->unload();  // what the window's unload runs
  EXPECT_FALSE(port().rtsEnable());
  EXPECT_FALSE(port().isOpen());
  EXPECT_EQ(lastTwo(), "out 890 2 | Close");
  svc->unload(SideWindow::PhoneFrm);
  EXPECT_EQ(svc->phone, nullptr);
}

// The example: F1 and F2 set, port 2, DTR, a 10 s repeat, the default address.
const QByteArray kExample =
    "\"C:\\Waves\\cq.wav\"\r\n\"C:\\Waves\\exch.wav\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
    "\"2\"\r\n1\r\n\"10\"\r\n\"&H378\"\r\n";

TEST(Wave2, WritesAndReadsTheExample) {
  WaveSettings w;
  w.Text[0] = "  C:\\Waves\\cq.wav ";
  w.Text[1] = "C:\\Waves\\exch.wav";
  w.Text10 = "2";
  w.option = WaveSettings::DTR;
  w.txtPHLoop = "10";
  EXPECT_EQ(writeWave2(w), kExample);
  WaveSettings r;
  EXPECT_TRUE(readWave2(kExample, r));
  EXPECT_EQ(r.Text[0], "C:\\Waves\\cq.wav");
  EXPECT_EQ(r.Text[1], "C:\\Waves\\exch.wav");
  EXPECT_EQ(r.Text[2], "");
  EXPECT_EQ(r.Text10, "2");
  EXPECT_EQ(r.option, WaveSettings::DTR);
  EXPECT_EQ(r.txtPHLoop, "10");
  EXPECT_EQ(r.repeatMs, 10000);
  EXPECT_EQ(r.Text11, "&H378");
  w.option = WaveSettings::None;
  EXPECT_EQ(writeWave2(w).split('\n')[10], "\r");  // no option ticked: an empty line 11
}

TEST(Wave2, ReadsDamagedFilesAsFarAsTheyGo) {
  auto with = [](int line, const QByteArray& value) {
    QList<QByteArray> lines = kExample.split('\n');
    lines[line - 1] = value + '\r';
    return lines.join('\n');
  };
  WaveSettings r;
  r.option = WaveSettings::Parallel;
  EXPECT_TRUE(readWave2(with(11, ""), r));
  EXPECT_EQ(r.option, WaveSettings::RTS);
  r.option = WaveSettings::DTR;
  EXPECT_TRUE(readWave2(with(11, "7"), r));
  EXPECT_EQ(r.option, WaveSettings::DTR);

  WaveSettings e;
  e.repeatMs = 1234;
  EXPECT_FALSE(readWave2(with(12, "\"\"").replace("&H378", "&H3BC"), e));
  EXPECT_EQ(e.txtPHLoop, "");
  EXPECT_EQ(e.repeatMs, 1234);
  EXPECT_EQ(e.Text11, "&H378");  // the value at load: the reading ended before line 13

  WaveSettings f;
  const QByteArray firstTen = kExample.left(kExample.indexOf("1\r\n\"10\""));
  EXPECT_FALSE(readWave2(firstTen, f));
  EXPECT_EQ(f.Text10, "2");
  EXPECT_EQ(f.option, WaveSettings::RTS);
}

// wave2.txt has no escape for a double quote: one inside a bare item is
// dropped when read, so what is read is written back the same.
TEST(Wave2, AQuoteInABareItemIsDropped) {
  QList<QByteArray> lines = kExample.split('\n');
  lines[0] = "/home/op/cq \"1\".wav\r";
  lines[11] = "1\"2\r";
  WaveSettings r;
  EXPECT_TRUE(readWave2(lines.join('\n'), r));
  EXPECT_EQ(r.Text[0], "/home/op/cq 1.wav");
  EXPECT_EQ(r.txtPHLoop, "12");
  EXPECT_EQ(r.repeatMs, 12000);
  WaveSettings again;
  EXPECT_TRUE(readWave2(writeWave2(r), again));
  EXPECT_EQ(again.Text[0], r.Text[0]);
  EXPECT_EQ(again.txtPHLoop, r.txtPHLoop);
}

TEST(Wave2, LoopBoxAndNumbers) {
  struct Case { QString in; int ms; QString out; };
  const Case cases[] = {{"59.9", 59900, "59.9"}, {"60", 0, "0"}, {"0.0005", 0, "0.0005"}, {"0.0015", 2, "0.0015"},
                        {"abc", 0, "0"}, {"", 0, "0"}, {"5", 5000, "5"}};
  for (const Case& c : cases) {
    QString t = c.in;
    EXPECT_EQ(checkLoopBox(t), c.ms) << c.in.toStdString();
    EXPECT_EQ(t, c.out);
  }
  EXPECT_EQ(boxValue("&H378"), 888.0);
  EXPECT_EQ(boxValue("888"), 888.0);
  EXPECT_FALSE(boxValue("abc"));
  EXPECT_TRUE(fitsWave2("/home/op/cq 1.wav"));
  EXPECT_FALSE(fitsWave2("/home/op/\"cq\".wav"));
  EXPECT_FALSE(fitsWave2(QString::fromUtf8("/home/op/\xe4\xb8\xad.wav")));
}

TEST_F(PhoneTest, LoadWaveSettingsFillsTheWindowAndDoneWritesTheFile) {
  EXPECT_FALSE(svc->loadWaveSettings());  // missing: the defaults
  PhoneFrm& w = svc->phoneFrm();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Text10->text(), "0");
  EXPECT_TRUE(w.Option1->isChecked());
  EXPECT_EQ(w.Text11->text(), "&H378");

  writeFile("wave2.txt", kExample);
  EXPECT_TRUE(svc->loadWaveSettings());
  EXPECT_EQ(w.Text[0]->text(), "C:\\Waves\\cq.wav");
  EXPECT_TRUE(w.Option2->isChecked());
  EXPECT_EQ(w.txtPHLoop->text(), "10");

  w.Text[2]->setText("  /w/three.wav  ");
  w.Option3->setChecked(true);
  w.Command1_Click();
  EXPECT_EQ(set().option, WaveSettings::Parallel);
  const QByteArray saved = readFile("wave2.txt");
  EXPECT_EQ(saved.split('\n')[2], "\"/w/three.wav\"\r");
  EXPECT_EQ(saved.split('\n')[10], "2\r");
}

// Esc is the window's Done; as a click on Done would, it runs the leave check
// of the box the cursor is in first.
TEST_F(PhoneTest, EscInABoxIsDoneAfterTheBoxsLeaveCheck) {
  svc->loadWaveSettings();
  PhoneFrm& w = svc->phoneFrm();
  struct Case { KeyBox* box; const char* typed; int line; QByteArray saved; };
  const Case cases[] = {
      {w.txtPHLoop, "7", 12, "\"7\"\r"},
      {w.Text10, "x2", 10, "\"0\"\r"},  // not a port: 0, as leaving the box makes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    c.box->setFocus(Qt::OtherFocusReason);
    c.box->setText("");
    QTest::keyClicks(c.box, c.typed);
    QTest::keyClick(c.box, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readFile("wave2.txt").split('\n').value(c.line - 1), c.saved);
  }
  EXPECT_EQ(set().repeatMs, 7000);
}

TEST_F(PhoneTest, DoneThatCannotWriteKeepsTheOldFileAndSaysWhy) {
  writeFile("wave2.txt", kExample);
  svc->loadWaveSettings();
  PhoneFrm& w = svc->phoneFrm();
  w.Text[0]->setText("/w/other.wav");
  fake->dialogs->answers.push_back(Answer::Ok);
  {
    ScopedFileSizeLimit limit(10);
    w.Command1_Click();
  }
  EXPECT_EQ(readFile("wave2.txt"), kExample);
  ASSERT_EQ(fake->dialogs->shown.size(), 1);
  EXPECT_TRUE(fake->dialogs->shown[0].text.contains("wave2.txt"));
}

TEST_F(PhoneTest, WindowBoxesFiltersBrowseAndTest) {
  svc->loadWaveSettings();
  PhoneFrm& w = svc->phoneFrm();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.txtPHLoop->setText("");
  w.txtPHLoop->setFocus();
  QTest::keyClicks(w.txtPHLoop, "5a-9.9x");
  EXPECT_EQ(w.txtPHLoop->text(), "59.9");
  w.txtPHLoop_LostFocus();
  EXPECT_EQ(set().repeatMs, 59900);
  w.txtPHLoop->setText("60");
  w.txtPHLoop_LostFocus();
  EXPECT_EQ(w.txtPHLoop->text(), "0");
  EXPECT_EQ(set().repeatMs, 0);

  w.Text11->setText("");
  w.Text11->setFocus();
  QTest::keyClicks(w.Text11, "&h3\"bc");
  EXPECT_EQ(w.Text11->text(), "&H3BC");
  w.Text[0]->setText("");
  w.Text[0]->pasteText("/w/\"q\".wav");
  EXPECT_EQ(w.Text[0]->text(), "/w/q.wav");
  w.Text[0]->setFocus();
  QTest::keyClicks(w.Text[0], "\"x");
  EXPECT_EQ(w.Text[0]->text(), "/w/q.wavx");

  w.Text10->setText("x2");
  w.Text10_LostFocus();
  EXPECT_EQ(w.Text10->text(), "0");

  // Browse: chosen, cancelled (beep, unchanged), refused.
  fake->dialogs->files.push_back("/w/cq.wav");
  w.Browse_Click(0);
  EXPECT_EQ(w.Text[0]->text(), "/w/cq.wav");
  EXPECT_EQ(fake->dialogs->shown.last().kind, "open");
  fake->dialogs->files.push_back("");
  w.Browse_Click(0);
  EXPECT_EQ(w.Text[0]->text(), "/w/cq.wav");
  EXPECT_EQ(fake->dialogs->beeps, 1);
  fake->dialogs->files.push_back("/w/\"bad\".wav");
  fake->dialogs->answers.push_back(Answer::Ok);
  w.Browse_Click(0);
  EXPECT_EQ(w.Text[0]->text(), "/w/cq.wav");
  EXPECT_EQ(fake->dialogs->shown.last().title, "Invalid file name.");

  // Test shows Stop only with a repeat above 0.
  w.txtPHLoop->setText("0");
  w.Command11_Click();
  EXPECT_TRUE(log.contains("play /w/cq.wav"));
  EXPECT_FALSE(w.Command12->isVisible());
  w.txtPHLoop->setText("5");
  w.txtPHLoop_LostFocus();
  w.Command11_Click();
  EXPECT_TRUE(w.Command12->isVisible());
  w.Command12_Click();
  EXPECT_FALSE(w.Command12->isVisible());
  EXPECT_EQ(state.PhoneRepeat, 0);
  w.hide();
}

}  // namespace
}  // namespace fd::test
