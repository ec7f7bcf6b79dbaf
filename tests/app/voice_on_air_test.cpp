// The real main window over the real keying service, with fake players and
// ports that write into one log: no voice prompt goes out while the voice
// keyer transmits, and a prompt still sounding is stopped before PTT is keyed.
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "keying/keyingservice.h"
#include "log/form1.h"
#include "testenv.h"

namespace fd {
namespace {

// The PTT port, noting each change of RTS in the players' log.
class LoggedPort : public FakeSerialPort {
 public:
  explicit LoggedPort(QStringList* log) : log_(log) {}
  bool setRTSEnable(bool on) override {
    if (on != rtsEnable()) log_->append(on ? QStringLiteral("RTS 1") : QStringLiteral("RTS 0"));
    return FakeSerialPort::setRTSEnable(on);
  }

 private:
  QStringList* log_;
};

class VoiceOnTheAir : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    fake->screen->w = fake->screen->workW = 1280 * 15.0;  // laid out as on a 1280 x 1024 screen
    fake->screen->h = fake->screen->workH = 1024 * 15.0;
    setSerialFactory([this] { return std::make_unique<LoggedPort>(&log); });
    setAudioFactory([this] { return std::make_unique<FakeAudioPlayer>(&lengths, &log); });
    for (const char* p : {"Call", "Class", "Section", "Dupe", "NavEn", "NavDis"})
      lengths[state.progFile(QString::fromLatin1(p) + ".wav")] = 700;
    lengths["/w/cq.wav"] = 3000;
    state.OpInitials = "AB";
    state.CurBand = "20";
    state.CurMode = "PH";
    writeFile("fdlog.dat", "\"W1AW\",\"2A\",\"CT\",\"2024/06/22\",\"18:05:00\",\"20\",\"PH\",\"AB\",\"\",\"\"\r\n");
    auto k = std::make_unique<KeyingService>(state);
    keying = k.get();
    services.keying = std::move(k);
    form = std::make_unique<Form1>(state, services);
    services.attach(*form);
    form->book.mnuopen2();
    PhoneKeyer& keyer = keying->phoneKeyer();
    keyer.settings.Text[0] = "/w/cq.wav";
    keyer.settings.Text10 = "2";
    keyer.settings.option = WaveSettings::RTS;
    keyer.settings.txtPHLoop = "0";
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtCall->setFocus(Qt::OtherFocusReason);
  }
  void TearDown() override {
    form.reset();
    services = Services{};
    setSerialFactory({});
    setAudioFactory({});
  }
  void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
  QStringList prompts() const { return log.filter(".wav").filter("play " + state.ProgDir); }

  std::map<QString, int> lengths;
  QStringList log;
  Services services;
  KeyingService* keying = nullptr;
  std::unique_ptr<Form1> form;
};

TEST_F(VoiceOnTheAir, NoPromptPlaysWhileTheVoiceKeyerTransmits) {
  const struct {
    const char* name;
    int mode;
    const char* call;
  } cases[] = {
      {"Tab into Class, all data fields", 2, "K1AB"},
      {"a duplicate, voice navigation off", 0, "W1AW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state.VoiceNavMode = static_cast<std::uint8_t>(c.mode);
    form->txtCall->clear();
    form->txtCall->setFocus(Qt::OtherFocusReason);
    fake->clock->advanceMs(PhoneKeyer::kStopTailMs);  // the last message's stop long answered
    key(Qt::Key_F1);
    ASSERT_TRUE(log.contains("RTS 1"));
    ASSERT_TRUE(keying->voicePlaying());
    log.clear();
    type(c.call);
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts().join(", ").toStdString(), "");
    EXPECT_FALSE(keying->promptPlaying());
    if (c.mode == 0) {
      // Refused as before: the entry cleared, the cursor back in the call field.
      EXPECT_TRUE(form->txtCall->text().isEmpty());
      EXPECT_EQ(QApplication::focusWidget(), form->txtCall);
      EXPECT_EQ(state.DupeFlag, 1);
    } else {
      EXPECT_EQ(QApplication::focusWidget(), form->txtCK);
    }
    EXPECT_TRUE(keying->voicePlaying());  // the message plays on
    keying->stopVoice();
    QTest::qWait(60);
  }
}

TEST_F(VoiceOnTheAir, APromptSoundingIsStoppedBeforePttIsKeyed) {
  state.VoiceNavMode = 2;
  type("K1AB");
  key(Qt::Key_Tab);  // "Class"
  ASSERT_TRUE(keying->promptPlaying());
  log.clear();
  key(Qt::Key_F1);
  // The prompt's stop, then, once its tail has gone out, the keyed line, then the message.
  EXPECT_FALSE(log.contains("RTS 1"));
  fake->clock->advanceMs(PhoneKeyer::kStopTailMs - 10);
  QTest::qWait(100);  // Timer1's ticks
  EXPECT_FALSE(log.contains("RTS 1"));
  fake->clock->advanceMs(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("RTS 1"); }, 1000));
  const qsizetype stop = log.indexOf("Stop");
  const qsizetype keyed = log.indexOf("RTS 1");
  ASSERT_GE(stop, 0) << log.join(" | ").toStdString();
  EXPECT_LT(stop, keyed) << log.join(" | ").toStdString();
  EXPECT_LT(keyed, log.indexOf("play /w/cq.wav")) << log.join(" | ").toStdString();
  EXPECT_FALSE(keying->promptPlaying());
  keying->stopVoice();
}

// The main window's Esc drops a message in every state, waiting for the
// sound output included: that Esc is used up (the entry stays), nothing is
// keyed when the output answers later, and a second Esc clears the entry.
TEST_F(VoiceOnTheAir, EscDropsAMessageWaitingForTheSoundOutput) {
  auto& player = static_cast<FakeAudioPlayer&>(keying->phoneKeyer().player());
  player.readyAfterMs = 600;  // the output answers 0.6 s after the request
  type("K1AB");
  key(Qt::Key_F1);
  ASSERT_FALSE(log.contains("RTS 1"));
  ASSERT_TRUE(keying->voiceOnAir());
  fake->clock->advanceMs(200);
  key(Qt::Key_Escape);
  EXPECT_EQ(form->txtCall->text(), "K1AB");
  EXPECT_FALSE(keying->voiceOnAir());
  fake->clock->advanceMs(600);
  QTest::qWait(100);  // Timer1's ticks, had it gone on
  EXPECT_FALSE(log.contains("RTS 1")) << log.join(" | ").toStdString();
  EXPECT_FALSE(log.contains("play /w/cq.wav"));
  key(Qt::Key_Escape);
  EXPECT_TRUE(form->txtCall->text().isEmpty());
}

// Every text the voice keyer tells on the status line shows whole there.
TEST_F(VoiceOnTheAir, EveryVoiceKeyerStatusTextFitsTheStatusLine) {
  using Told = PhoneKeyer::Told;
  state.FormSizePct = 100;
  form->ScaleToScreen();  // the load step's scaling and fitting, on the 1280 x 1024 screen
  form->FitFormToScreen();
  const QLabel& line = *form->lblDialog;
  const QRect box = line.contentsRect();
  ASSERT_GT(box.width(), 400);  // the 1280 x 1024 layout
  const QFontMetrics fm(line.font());
  for (Told t : {Told::NoOutput, Told::NoAnswer, Told::CannotPlay, Told::Stalled, Told::Lost, Told::PortAway}) {
    for (int key : {112, 120}) {
      const QString text = PhoneKeyer::toldText(t, key);
      const int need = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, text).height();
      EXPECT_LE(need, box.height()) << text.toStdString() << " needs " << need << " of " << box.height() << " px at "
                                    << box.width() << " px";
    }
  }
}

}  // namespace
}  // namespace fd
