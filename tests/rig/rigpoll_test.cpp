// The send and read ticks over a fake port: what each family writes in
// phase A and B, when a tick sends nothing, and how answers are assembled.
#include <gtest/gtest.h>

#include "fakemainwindow.h"
#include "rig/readback.h"
#include "rig/rigpoll.h"

namespace fd::rig {
namespace {

// Tests RigPoll's send and read ticks over a FakeSerialPort, and the read-back helpers that turn a
// reading into band, frequency text and mode. Fixture wires one poller to an opened fake port with
// a family's preset requests. Tests set port.pending to stand for the radio's answer and compare
// port.written with the expected bytes. A send tick followed by a read tick makes one cycle, and
// each cycle moves an alternating family from phase A to phase B. The ReadBack tests call
// BandFreqConversion and ModeSelection directly against a FakeMainWindow, which records every call
// it receives.
QByteArray hex(const char* h) { return cat::HexTextToBytes(QString::fromLatin1(h)); }

// Opens the fake port on comm port 1 and gives the poller the family's preset requests; tests may
// overwrite p.req after construction to try other request text.
struct Fixture {
  FakeSerialPort port;
  RigPoll p;
  explicit Fixture(const char* name) {
    port.setCommPort(1);
    port.open();
    p.port = &port;
    p.fam = family(QString::fromLatin1(name));
    p.req = {QString::fromLatin1(p.fam->freqRequest), QString::fromLatin1(p.fam->modeRequest)};
  }
  // One send tick and an empty read tick; what went out.
  QByteArray cycle() {
    // Cleared first, so the returned bytes are only this cycle's.
    port.written.clear();
    p.sendTick();
    bool ok;
    // The read tick finds nothing pending and its ok flag is ignored; it only completes the cycle
    // so the next send tick can run.
    p.readTick(ok);
    return port.written;
  }
};

TEST(RigPoll, SendTicksPerFamily) {
  // Each row gives the bytes of two consecutive cycles. Alternating families send the frequency
  // request in phase A and the mode request in phase B, as the Icom rows show with 03 and then 04;
  // the other families send the same bytes in both phases. A non-null freq replaces the preset
  // frequency request. "None" and "Ten Tec Pegasus" send nothing.
  const struct { const char* family; QByteArray a, b; const char* freq = nullptr; } rows[] = {
      {"Kenwood", "FA;MD;", "FA;MD;"},
      {"Elecraft", "FA;MD;", "FA;MD;"},
      {"Kenwood 2", "IF;", "IF;"},
      {"Icom", hex("FE FE 64 E0 03 FD"), hex("FE FE 64 E0 04 FD")},
      {"Icom 735", hex("FE FE 64 E0 03 FD"), hex("FE FE 64 E0 04 FD")},
      {"Ten Tec Omni VI", hex("FE FE 04 E0 03 FD"), hex("FE FE 04 E0 04 FD")},
      {"Yaesu", hex("00 00 00 00 03"), hex("00 00 00 00 03")},
      {"Yaesu 757 GX II", hex("00 00 00 00 10"), hex("00 00 00 00 10")},
      {"Yaesu 890", hex("00 00 00 02 10"), hex("00 00 00 02 10")},
      {"Yaesu 920", hex("00 00 00 02 10"), hex("00 00 00 02 10")},
      {"Yaesu 990", hex("00 00 00 02 10"), hex("00 00 00 02 10")},
      {"Yaesu 1000 D", hex("00 00 00 02 10"), hex("00 00 00 02 10")},
      {"Yaesu 1000", hex("00 00 00 02 10"), hex("00 00 00 02 10")},
      {"Yaesu FTdx9000", "FA;", "MD0;"},
      {"Ten Tec Fnt Pnl", hex("3F 41 0D"), hex("3F 4D 0D")},
      {"Ten Tec Fnt Pnl", hex("3F 41 00"), hex("3F 4D 0D"), "3F 41 0"},  // 7 characters: a lone last digit
      {"Ten Tec Orion", "?AF\r?RMM\r", "?AF\r?RMM\r"},
      {"None", "", ""},
      {"Ten Tec Pegasus", "", ""},
  };
  for (const auto& r : rows) {
    Fixture f(r.family);
    // A null freq keeps the family's preset request.
    if (r.freq) f.p.req.freq = QString::fromLatin1(r.freq);
    EXPECT_EQ(f.cycle(), r.a) << r.family;
    EXPECT_EQ(f.cycle(), r.b) << r.family;
  }
}

TEST(RigPoll, OtherSendsTypedTextOrHex) {
  Fixture f("Other");
  // Without convToHex, "Other" sends both boxes in one tick as typed text, one straight after the
  // other.
  f.p.req = {QStringLiteral("fe fe 64 e0 03 fd"), QStringLiteral("X;")};
  EXPECT_EQ(f.cycle(), QByteArray("fe fe 64 e0 03 fdX;"));
  f.p.convToHex = true;
  f.p.req.mode = QStringLiteral("GG");
  EXPECT_EQ(f.cycle(), hex("FE FE 64 E0 03 FD"));  // a bad pair sends nothing
}

// A request too short for its family's framing sends nothing. For alternating families the phase
// still moves on, so the next cycle carries the mode request.
TEST(RigPoll, ShortRequestsSendNothingButAlternatingFlips) {
  const struct { const char* family; const char* freq; } rows[] = {
      {"Icom", "FE FE 64 E0 03 F"}, {"Yaesu", "00 00 00 00 0"}, {"Ten Tec Fnt Pnl", "3F 41 "}, {"Yaesu FTdx9000", "F"}};
  for (const auto& r : rows) {
    Fixture f(r.family);
    f.p.req.freq = QString::fromLatin1(r.freq);
    EXPECT_EQ(f.cycle(), QByteArray()) << r.family;
    if (f.p.fam->alternates) {
      EXPECT_EQ(f.p.FreqRequestSent, 1);
      EXPECT_FALSE(f.cycle().isEmpty());  // the mode request goes out next
    }
  }
}

// A byte waiting in the input holds the send tick: nothing is written, the phase does not move,
// and ReadTickDue is set so a read tick comes next.
TEST(RigPoll, WaitingBytesHoldTheSendAndDoNotFlip) {
  Fixture f("Icom");
  f.port.pending = "x";
  f.p.sendTick();
  EXPECT_TRUE(f.port.written.isEmpty());
  EXPECT_EQ(f.p.FreqRequestSent, 0);
  EXPECT_EQ(f.p.ReadTickDue, 1);
}

// The first cycle gets no answer. The answer then arrives before the next send tick, so that tick
// sends nothing and the read tick parses it: 14025000 Hz becomes 14.025 MHz.
TEST(RigPoll, ALateAnswerIsParsed) {
  Fixture f("Kenwood");
  f.cycle();  // no answer in time
  f.port.pending = "FA00014025000;MD3;";
  f.port.written.clear();
  f.p.sendTick();  // bytes wait: nothing sent
  EXPECT_TRUE(f.port.written.isEmpty());
  bool ok;
  EXPECT_TRUE(f.p.readTick(ok).has_value());
  EXPECT_FLOAT_EQ(f.p.values.freq, 14.025f);
}

// The first ten bytes of the block set the frequency. The rest arrive in a later cycle, and that
// read yields no value and leaves the frequency as it was, yet still drains the input to zero so
// the next cycle can send.
TEST(RigPoll, TheTailOfALongBlockIsNeverParsed) {
  Fixture f("Yaesu 890");
  QByteArray block = hex("00 00 15 66 84 00 00 02 00 00 00 00 00 00 00 00 00 00 00");
  block[12] = '\x55';  // the tail would read as another frequency
  f.p.sendTick();
  f.port.pending = block.left(10);
  bool ok;
  f.p.readTick(ok);
  EXPECT_FLOAT_EQ(f.p.values.freq, 14.025f);
  f.port.pending = block.mid(10);
  f.port.written.clear();
  f.p.sendTick();
  EXPECT_TRUE(f.port.written.isEmpty());
  EXPECT_FALSE(f.p.readTick(ok).has_value());
  EXPECT_FLOAT_EQ(f.p.values.freq, 14.025f);
  EXPECT_EQ(f.port.inBufferCount(), 0);
  EXPECT_FALSE(f.cycle().isEmpty());  // polling goes on
}

// Only the FA reply arrives. The first read returns no value because it waits for more. The next
// send tick is held by the waiting bytes, and the read after it takes the partial text as it
// stands.
TEST(RigPoll, AnIncompleteAnswerIsParsedAsItStandsAfterOneExtraCycle) {
  Fixture f("Kenwood");
  f.p.sendTick();
  f.port.pending = "FA00014025000;";  // the MD; reply never comes
  bool ok;
  EXPECT_FALSE(f.p.readTick(ok).has_value());
  f.port.written.clear();
  f.p.sendTick();
  EXPECT_TRUE(f.port.written.isEmpty());
  EXPECT_EQ(f.p.readTick(ok), QByteArray("FA00014025000;"));
  EXPECT_FLOAT_EQ(f.p.values.freq, 14.025f);
}

// On a closed port sendTick returns false, and ReadTickDue stays 0, so the phase does not change.
TEST(RigPoll, AClosedPortEndsTheTickAndKeepsThePhase) {
  Fixture f("Kenwood");
  f.port.close();
  EXPECT_FALSE(f.p.sendTick());
  EXPECT_EQ(f.p.ReadTickDue, 0);
}

// 1.8 and 2.0 both lie inside band 160, while 1.7999 and 2.0001 give no band. curFreqText rounds
// to three decimals, so 1.7999 becomes "1.800". freqLabelText shows five decimals.
TEST(ReadBack, BandsAndCurFreq) {
  const struct { float f; const char* band; const char* text; } rows[] = {
      {1.7999f, "", "1.800"}, {2.0001f, "", "2.000"}, {1.8f, "160", "1.800"}, {2.0f, "160", "2.000"},
      {7.3001f, "", "7.300"}, {1300.0f, "23", "1300.000"}, {5.3f, "", "5.300"}, {14.025f, "20", "14.025"},
      {7.2f, "40", "7.200"}, {222.1f, "1.25", "222.100"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(bandOfFrequency(r.f), QString::fromLatin1(r.band)) << r.f;
    EXPECT_EQ(curFreqText(r.f), QString::fromLatin1(r.text)) << r.f;
  }
  EXPECT_EQ(freqLabelText(14.025f), QStringLiteral("14.02500"));
}

// 14.025 selects band 20 once; 14.2 is in the same band, so it only sets CurFreq; 5.3 has no band
// and only sets CurFreq; 0.0 makes no call. A repeated CW makes no second selectMode, and FM and
// an empty mode make none.
TEST(ReadBack, BandCommandOncePerBandAndNoZeroFrequency) {
  ProgramState s;
  s.CurBand = QStringLiteral("40");
  s.CurMode = QStringLiteral("PH");
  test::FakeMainWindow w(&s);
  BandFreqConversion(w, s, 14.025f);
  BandFreqConversion(w, s, 14.2f);
  BandFreqConversion(w, s, 5.3f);
  BandFreqConversion(w, s, 0.0f);  // never "0.000" into a contact
  ModeHold hold;
  ModeSelection(w, s, QStringLiteral("CW"), hold);
  ModeSelection(w, s, QStringLiteral("CW"), hold);
  ModeSelection(w, s, QStringLiteral("FM"), hold);
  ModeSelection(w, s, QString(), hold);
  EXPECT_EQ(w.calls, (QStringList{"selectBand 20", "setCurFreq 14.025", "setCurFreq 14.200", "setCurFreq 5.300",
                                  "selectMode CW"}));
}

// The operator's DIG against the readings passed on. Steps: "PH", "CW", "FM"
// a reading; "op:X" the operator chooses X; "tune" the program tuned the
// radio. Each row gives the log's mode after each step.
TEST(ReadBack, TheOperatorsDigHoldsUntilTheReadingChanges) {
  const struct {
    const char* name;
    QStringList steps, modes;
  } rows[] = {
      {"a radio on USB or in its RTTY setting reads PH: DIG holds; the radio to CW",
       {"PH", "op:DIG", "PH", "PH", "CW", "PH"}, {"PH", "DIG", "DIG", "DIG", "CW", "PH"}},
      {"by frequency at 14.080 (CW): DIG holds; moved into the phone sub-band",
       {"CW", "op:DIG", "CW", "PH"}, {"CW", "DIG", "DIG", "PH"}},
      {"after a tune by the program the same reading selects its mode",
       {"CW", "op:DIG", "CW", "tune", "CW"}, {"CW", "DIG", "DIG", "DIG", "CW"}},
      {"DIG chosen before any reading: the first reading leads",
       {"op:DIG", "PH"}, {"DIG", "PH"}},
      {"once released, the old reading does not bring DIG back",
       {"PH", "op:DIG", "FM", "PH"}, {"PH", "DIG", "DIG", "PH"}},
      {"DIG chosen again holds against the reading of that moment",
       {"PH", "op:DIG", "CW", "op:DIG", "CW", "PH"}, {"PH", "DIG", "CW", "DIG", "DIG", "PH"}},
      {"PH and CW by the operator are followed by the radio as ever",
       {"PH", "op:CW", "PH", "op:PH", "CW"}, {"PH", "CW", "PH", "PH", "CW"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ProgramState s;
    s.CurMode = QStringLiteral("PH");
    test::FakeMainWindow w(&s);
    ModeHold hold;
    QStringList modes;
    // "op:" steps tell the hold and set the mode in the window, "tune" only tells the hold, and
    // any other step is a reading passed to ModeSelection.
    for (const QString& step : r.steps) {
      if (step.startsWith(u"op:")) {
        hold.operatorChose(step.mid(3));  // as the main window's menu and label do
        w.selectMode(step.mid(3));
      } else if (step == u"tune") {
        hold.tuned();
      } else {
        ModeSelection(w, s, step, hold);
      }
      // CurMode is recorded after every step, so one row checks the whole sequence.
      modes << s.CurMode;
    }
    // The lists are compared as joined strings, so a failure prints both sequences whole.
    EXPECT_EQ(modes.join(u' ').toStdString(), r.modes.join(u' ').toStdString());
  }
}

}  // namespace
}  // namespace fd::rig
