// The CW key line and the voice keyer's PTT on a socat pair linked as the
// program folder's ports/com64, ended while a message goes out and made again
// at the same link: meanwhile the keyers open no other device, key nothing,
// bring up no box and tell the loss once on the status line with one beep;
// the next F1 keys the pair made again. Real serial ports (a pseudo-terminal
// refuses the modem-line calls: they are answered as an adapter answers them),
// the real clock.
// (Port 64: no machine has the /dev/ttyS63 it would fall back to, so even a
// keyer that fell back would open no real device here.)
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "fakemainwindow.h"
#include "keying/cwkeyer.h"
#include "keying/keyingservice.h"
#include "keying/morse.h"
#include "platform/audio.h"
#include "platform/keylines.h"
#include "platform/platform.h"
#include "platform/serial.h"
#include "testenv.h"

namespace fd {
namespace {

// The real serial port, with the modem-line calls that a pseudo-terminal
// refuses answered as a serial adapter answers them (the end-to-end tests'
// preload shim does the same): the port map, the open and the vanish are the
// real port's.
class ModemLinePort : public SerialPort {
 public:
  ModemLinePort() : real_(makeQtSerialPort()) {
    real_->onVanished = [this](const QString& why) {
      if (onVanished) onVanished(why);
    };
  }
  bool setDTREnable(bool on) override {
    dtr_ = on;
    real_->setDTREnable(on);
    return true;
  }
  bool setRTSEnable(bool on) override {
    rts_ = on;
    real_->setRTSEnable(on);
    return true;
  }
  bool open() override { return pass([this] { return real_->open(); }); }
  bool reopen() override { return pass([this] { return real_->reopen(); }); }
  void close() override { real_->close(); }
  bool isOpen() const override { return real_->isOpen(); }
  bool output(const QByteArray& bytes) override { return pass([&] { return real_->output(bytes); }); }
  bool input(QByteArray& bytes) override { return real_->input(bytes); }
  int inBufferCount() override { return real_->inBufferCount(); }

 private:
  bool pass(const std::function<bool()>& call) {
    real_->setProgramFolder(progDir_);
    real_->setCommPort(commPort_);
    real_->setSettings(settings_);
    real_->setHandshaking(handshaking_);
    real_->setDTREnable(dtr_);
    real_->setRTSEnable(rts_);
    const bool ok = call();
    error_ = real_->error();
    return ok;
  }
  std::unique_ptr<SerialPort> real_;
};

class KeyLineLoss : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    platform().clock = std::make_unique<SystemClock>();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ports")));
    state.ProgDir = state.FieldDayDir = dir.path();
    setAudioFactory([this] { return std::make_unique<FakeAudioPlayer>(&lengths, &played); });
    setSerialFactory([] { return std::make_unique<ModemLinePort>(); });
    service = std::make_unique<KeyingService>(state);
    service->attach(main);
    CWKeyer& cw = service->cw();
    cw.set.Text[10] = QStringLiteral("64");
    cw.set.Text[11] = QStringLiteral("60");  // 20 ms units
  }
  void TearDown() override {
    service.reset();
    setAudioFactory({});
    setSerialFactory({});
  }
  QStringList told(const QString& who) const { return main.calls.filter(who); }
  QStringList serialDevicesHeld() const { return test::devicesHeld().filter(QStringLiteral("/dev/ttyS")); }
  // The record as units, one per set call.
  QString units() const {
    QString u;
    for (const KeyLineEvent& e : rec.events) u += e.value ? u'1' : u'0';
    return u;
  }
  void fKeyCW(int key) { service->fKeyCW(key); }
  void fKeyPhone(int key) { service->fKeyPhone(key); }

  test::SocatPair pair{path(QStringLiteral("ports/com64")), path(QStringLiteral("far"))};
  test::FakeMainWindow main{&state};
  std::map<QString, int> lengths;
  QStringList played;
  KeyLineRecorder rec;
  std::unique_ptr<KeyingService> service;
};

TEST_F(KeyLineLoss, TheCWKeyLineStaysOnItsEntry) {
  const QString notice =
      QStringLiteral("The CW key line's port went away: nothing is keyed until it is back and CW is sent again.");
  state.KeyingType = 1;  // RTS
  CWKeyer& cw = service->cw();
  cw.set.Text[1] = QStringLiteral("CQ CQ FD");  // about 2 s
  cw.set.Text[2] = QStringLiteral("TU");
  ASSERT_TRUE(pair.make());
  bool ended = false;
  QTimer::singleShot(400, [&] {
    pair.end();
    ended = true;
  });
  fKeyCW(112);
  ASSERT_TRUE(ended);  // within the message
  EXPECT_FALSE(service->Comm->isOpen());
  const size_t cut = rec.events.size();
  EXPECT_GT(cut, 0u);
  EXPECT_EQ(told(QStringLiteral("CW key line")).join(u'|').toStdString(), ("setStatus " + notice).toStdString());
  EXPECT_EQ(main.status.toStdString(), notice.toStdString());  // the buffer's echo left it standing
  EXPECT_EQ(fake->dialogs->beeps, 1);
  EXPECT_TRUE(fake->dialogs->shown.isEmpty());
  EXPECT_TRUE(state.CWBuffer.isEmpty());

  // Away: F1, F2 and keyboard CW key nothing, open nothing, say nothing.
  rec.clear();
  fKeyCW(112);
  fKeyCW(113);
  state.KeyboardCW = 1;
  fKeyCW('k');
  state.KeyboardCW = 0;
  EXPECT_TRUE(rec.events.empty()) << units().toStdString();
  EXPECT_FALSE(service->Comm->isOpen());
  EXPECT_TRUE(serialDevicesHeld().isEmpty()) << serialDevicesHeld().join(u' ').toStdString();
  EXPECT_EQ(told(QStringLiteral("CW key line")).size(), 1);
  EXPECT_EQ(fake->dialogs->beeps, 1);
  EXPECT_TRUE(fake->dialogs->shown.isEmpty());

  // Made again at the same link: the next F1 keys it, the whole message.
  ASSERT_TRUE(pair.make());
  fKeyCW(112);
  EXPECT_TRUE(service->Comm->isOpen());
  EXPECT_TRUE(test::devicesHeld().contains(pair.nearDevice())) << test::devicesHeld().join(u' ').toStdString();
  EXPECT_EQ(morse::decode(units()).toStdString(), "CQ CQ FD");
  EXPECT_GT(rec.events.size(), cut);  // the first one was cut short
  EXPECT_TRUE(serialDevicesHeld().isEmpty());
  EXPECT_EQ(told(QStringLiteral("CW key line")).size(), 1);
  EXPECT_EQ(fake->dialogs->beeps, 1);
  EXPECT_TRUE(fake->dialogs->shown.isEmpty());
}

// The CW key line opens the port, the voice keyer takes it for F1 (closing
// the CW key line's), and the pair ends while the message plays. Then the CW
// key line's fresh open finds the entry gone too: each keyer tells its own
// loss once.
TEST_F(KeyLineLoss, TheVoiceKeyersPttStaysOnItsEntry) {
  const QString notice =
      QStringLiteral("The voice PTT port went away: no keying until it is back and a message is sent.");
  state.KeyingType = 1;
  service->cw().set.Text[1] = QStringLiteral("E");
  lengths[QStringLiteral("/w/cq.wav")] = 1500;
  PhoneKeyer& phone = service->phoneKeyer();
  phone.settings.Text[0] = phone.settings.Text[1] = QStringLiteral("/w/cq.wav");
  phone.settings.Text10 = QStringLiteral("64");
  phone.settings.option = WaveSettings::RTS;
  phone.settings.txtPHLoop = QStringLiteral("5");
  phone.setRepeatMs(5000);
  ASSERT_TRUE(pair.make());
  fKeyCW(112);
  ASSERT_TRUE(service->Comm->isOpen());
  rec.clear();
  fKeyPhone(112);
  EXPECT_FALSE(service->Comm->isOpen());
  ASSERT_TRUE(service->CommPhone->isOpen());
  EXPECT_TRUE(played.contains(QStringLiteral("play /w/cq.wav")));
  EXPECT_EQ(state.PhoneRepeat, 1);

  test::pump([] { return false; }, 300);
  pair.end();
  ASSERT_TRUE(test::pump([&] { return !service->CommPhone->isOpen(); }));
  EXPECT_EQ(told(QStringLiteral("PTT port")).join(u'|').toStdString(), ("setStatus " + notice).toStdString());
  EXPECT_EQ(fake->dialogs->beeps, 1);
  EXPECT_TRUE(fake->dialogs->shown.isEmpty());
  // Released, the sound stopped, no repeat to come.
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.back().line, QStringLiteral("COM64.RTS"));
  EXPECT_EQ(rec.events.back().value, 0);
  EXPECT_EQ(played.last(), QStringLiteral("Stop"));
  EXPECT_FALSE(service->voicePlaying());
  EXPECT_EQ(state.PhoneRepeat, 0);
  EXPECT_FALSE(phone.tmrRepeat.isActive());
  EXPECT_FALSE(phone.Timer1.isActive());

  // Away: F1 keys and plays nothing; the CW key line's own open finds the
  // entry gone, keys nothing and tells its loss.
  rec.clear();
  played.clear();
  fKeyPhone(112);
  fKeyPhone(113);
  fKeyCW(112);
  EXPECT_TRUE(rec.events.empty()) << units().toStdString();
  EXPECT_FALSE(played.contains(QStringLiteral("play /w/cq.wav"))) << played.join(u'|').toStdString();
  EXPECT_FALSE(service->CommPhone->isOpen());
  EXPECT_FALSE(service->Comm->isOpen());
  EXPECT_TRUE(serialDevicesHeld().isEmpty()) << serialDevicesHeld().join(u' ').toStdString();
  EXPECT_EQ(told(QStringLiteral("PTT port")).size(), 1);
  EXPECT_EQ(told(QStringLiteral("CW key line")).size(), 1);
  EXPECT_EQ(fake->dialogs->beeps, 2);
  EXPECT_TRUE(fake->dialogs->shown.isEmpty());

  // Made again at the same link: the next F1 keys it and plays.
  ASSERT_TRUE(pair.make());
  played.clear();
  fKeyPhone(112);
  // Keyed once the stopped message's tail has had its time.
  ASSERT_TRUE(test::pump([&] { return service->CommPhone->isOpen(); }, 1000));
  EXPECT_TRUE(test::devicesHeld().contains(pair.nearDevice())) << test::devicesHeld().join(u' ').toStdString();
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.back().line, QStringLiteral("COM64.RTS"));
  EXPECT_EQ(rec.events.back().value, 1);
  EXPECT_TRUE(played.contains(QStringLiteral("play /w/cq.wav")));
  EXPECT_TRUE(serialDevicesHeld().isEmpty());
  EXPECT_EQ(told(QStringLiteral("PTT port")).size(), 1);
  EXPECT_EQ(fake->dialogs->beeps, 2);
  EXPECT_TRUE(fake->dialogs->shown.isEmpty());
}

}  // namespace
}  // namespace fd
