#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/serial.h"
#include "platform/wait.h"
#include "testenv.h"

namespace fd {
namespace {

TEST(SerialPortMap, LinkPresentAbsentAndDangling) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ports")));
  EXPECT_EQ(serialDevice(dir.path(), 0), QString());
  EXPECT_EQ(serialDevice(dir.path(), 3), QStringLiteral("/dev/ttyS2"));
  QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("ports/com1")));
  QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath(QStringLiteral("ports/com2")));
  EXPECT_EQ(serialDevice(dir.path(), 1), dir.filePath(QStringLiteral("ports/com1")));
  EXPECT_EQ(serialDevice(dir.path(), 2), dir.filePath(QStringLiteral("ports/com2")));
  auto port = makeQtSerialPort();
  port->setProgramFolder(dir.path());
  port->setCommPort(2);
  EXPECT_FALSE(port->open());  // dangling: no fallback to /dev/ttyS1
  EXPECT_FALSE(port->error().isEmpty());
}

// Once a port has opened through its entry, port N is that entry for the
// run, for every port object: removed after the open (a socat pair ended) or
// left dangling, it fails like a missing port and the map never gives
// /dev/ttyS(N-1). A number whose entry has not opened, here or in another
// program folder, keeps the map as it was. (Port 64: no machine has the
// /dev/ttyS63 it would fall back to, so no test opens a real device.)
TEST(SerialPortMap, AnEntryThatOpenedStaysThePortsDeviceForTheRun) {
  QTemporaryDir dir, other;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ports")));
  const QString entry = dir.filePath(QStringLiteral("ports/com64"));
  test::SocatPair pair(entry, dir.filePath(QStringLiteral("far")));
  ASSERT_TRUE(pair.make());
  EXPECT_FALSE(serialEntryGone(dir.path(), 64));  // not opened yet
  auto first = makeQtSerialPort();
  first->setProgramFolder(dir.path());
  first->setCommPort(64);
  ASSERT_TRUE(first->open()) << first->error().toStdString();
  first->close();

  struct Row { const char* what; std::function<void()> make; };
  const Row rows[] = {
      {"removed with its pair", [&] { pair.end(); }},
      {"a dangling link", [&] { QFile::link(dir.filePath(QStringLiteral("gone")), entry); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.make();
    EXPECT_EQ(serialDevice(dir.path(), 64).toStdString(), entry.toStdString());
    EXPECT_TRUE(serialEntryGone(dir.path(), 64));
    auto another = makeQtSerialPort();  // another keyer's port
    another->setProgramFolder(dir.path());
    another->setCommPort(64);
    EXPECT_FALSE(another->open());
    EXPECT_EQ(another->error(), QStringLiteral("Port not found"));
    EXPECT_FALSE(first->open());
  }
  QFile::remove(entry);
  EXPECT_EQ(serialDevice(dir.path(), 65), QStringLiteral("/dev/ttyS64"));
  EXPECT_EQ(serialDevice(other.path(), 64), QStringLiteral("/dev/ttyS63"));
  EXPECT_FALSE(serialEntryGone(other.path(), 64));

  ASSERT_TRUE(pair.make());  // made again at the same link
  EXPECT_FALSE(serialEntryGone(dir.path(), 64));
  ASSERT_TRUE(first->open()) << first->error().toStdString();
  first->close();
}

// With any entry set up in "ports" the folder is the whole map: a number
// without an entry (an adapter still unplugged at start) is a missing port,
// never the computer's own /dev/ttyS(N-1), also after a restart. With no
// entry there (no folder, an empty one) the map stays as it was.
TEST(SerialPortMap, BesideSetUpEntriesANumberWithoutOneIsAMissingPort) {
  QTemporaryDir dir, none, empty;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ports")));
  ASSERT_TRUE(QDir(empty.path()).mkdir(QStringLiteral("ports")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("ports/com2"))));
  EXPECT_EQ(serialDevice(dir.path(), 2), dir.filePath(QStringLiteral("ports/com2")));
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    const QString entry = dir.filePath(QStringLiteral("ports/com%1").arg(n));
    EXPECT_EQ(serialDevice(dir.path(), n).toStdString(), entry.toStdString());
    EXPECT_FALSE(serialEntryGone(dir.path(), n));  // never there: not an adapter that went away
    auto port = makeQtSerialPort();  // the CW key line's port 1, as the keyer opens it
    port->setProgramFolder(dir.path());
    port->setCommPort(n);
    port->setRTSEnable(true);
    EXPECT_FALSE(port->open());
    EXPECT_EQ(port->error().toStdString(), "Port not found");
    EXPECT_TRUE(test::devicesHeld().filter(QStringLiteral("/dev/ttyS")).isEmpty())
        << test::devicesHeld().join(u' ').toStdString();
  }
  EXPECT_EQ(serialDevice(none.path(), 1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(serialDevice(empty.path(), 1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(serialDevice(none.path(), 3), QStringLiteral("/dev/ttyS2"));
}

TEST(SerialSettingsText, Parses) {
  const SerialSettings s = parseSerialSettings(QStringLiteral("4800,N,8,2"));
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.baud, 4800);
  EXPECT_EQ(s.stopBits, 2);
  EXPECT_FALSE(parseSerialSettings(QStringLiteral("4800,X,8,2")).ok);
  EXPECT_FALSE(parseSerialSettings(QStringLiteral("fast")).ok);
}

TEST(SerialDrain, BoundsFollowTheRateAndAStuckQueueCostsOnlyTheBound) {
  struct Row { qsizetype bytes; int baud; int ms; };
  for (const Row& r : {Row{0, 4800, 0}, Row{12, 4800, 45}, Row{1, 1200, 29}, Row{20, 56000, 24}, Row{5, 0, 20}})
    EXPECT_EQ(drainBoundMs(r.bytes, r.baud), r.ms) << r.bytes << " at " << r.baud;

  int left = 3;
  EXPECT_TRUE(drainOutputQueue([&] { return left-- > 0 ? 1 : 0; }, 1000));
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(drainOutputQueue([] { return 7; }, 30));  // a handshake holding the line
  EXPECT_GE(t.elapsed(), 30);
  EXPECT_LT(t.elapsed(), 500);
}

// What arrives at the far end of a pair, up to n bytes or one second.
QByteArray readFar(int far, qsizetype n) {
  QByteArray got;
  for (int i = 0; i < 100 && got.size() < n; ++i) {
    pauseFor(10, WaitInput::LetThrough);
    char buf[64];
    const ssize_t k = ::read(far, buf, sizeof buf);
    if (k > 0) got.append(buf, static_cast<int>(k));
  }
  return got;
}

// A socat pseudo-terminal pair: bytes written on one end arrive on the other.
TEST(SerialOverPty, BytesBothWaysAndAVanishedDevice) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("ports"));
  const QString a = dir.filePath(QStringLiteral("ports/com1")), b = dir.filePath(QStringLiteral("far"));
  QProcess socat;
  socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + a,
                                        QStringLiteral("pty,raw,echo=0,link=") + b});
  ASSERT_TRUE(socat.waitForStarted(3000));
  for (int i = 0; i < 200 && !(QFile::exists(a) && QFile::exists(b)); ++i) QThread::msleep(10);
  ASSERT_TRUE(QFile::exists(a) && QFile::exists(b));

  auto near = makeQtSerialPort();
  near->setProgramFolder(dir.path());
  near->setCommPort(1);
  near->setSettings(QStringLiteral("4800,N,8,2"));
  ASSERT_TRUE(near->open()) << near->error().toStdString();
  const int far = ::open(QFile::encodeName(QFileInfo(b).symLinkTarget()).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(far, 0);

  ASSERT_TRUE(near->output(QByteArray("FA;\x00\xff", 5)));
  EXPECT_EQ(readFar(far, 5), QByteArray("FA;\x00\xff", 5));

  ASSERT_EQ(::write(far, "FA00014025000;", 14), 14);
  QByteArray in;
  WaitOptions o;
  o.limitMs = 1000;
  waitUntil([&] { return near->inBufferCount() >= 14; }, o);
  ASSERT_TRUE(near->input(in));
  EXPECT_EQ(in, QByteArray("FA00014025000;"));

  int vanished = 0;
  near->onVanished = [&](const QString&) { ++vanished; };
  ::close(far);
  socat.kill();
  socat.waitForFinished(3000);
  WaitOptions v;
  v.limitMs = 2000;
  waitUntil([&] { return !near->isOpen(); }, v);
  EXPECT_FALSE(near->isOpen());
  EXPECT_EQ(vanished, 1);
  EXPECT_FALSE(near->output("X"));
  EXPECT_EQ(near->inBufferCount(), 0);
}

// A reopen after the device vanished goes to the entry the port had: gone
// with its socat pair, it fails at once (no other device behind the port
// number is opened), and made again at the same link, it opens.
TEST(SerialOverPty, AReopenTakesTheSameEntryOnly) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("ports"));
  const QString a = dir.filePath(QStringLiteral("ports/com1")), b = dir.filePath(QStringLiteral("far"));
  QProcess socat;
  auto pair = [&] {
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + a,
                                          QStringLiteral("pty,raw,echo=0,link=") + b});
    if (!socat.waitForStarted(3000)) return false;
    for (int i = 0; i < 200 && !(QFile::exists(a) && QFile::exists(b)); ++i) QThread::msleep(10);
    return QFile::exists(a) && QFile::exists(b);
  };
  ASSERT_TRUE(pair());
  auto port = makeQtSerialPort();
  port->setProgramFolder(dir.path());
  port->setCommPort(1);
  port->setSettings(QStringLiteral("4800,N,8,2"));
  EXPECT_FALSE(port->reopen());  // never opened: nothing to go back to
  ASSERT_TRUE(port->open()) << port->error().toStdString();

  socat.terminate();  // as the adapter goes: socat removes its links
  socat.waitForFinished(3000);
  WaitOptions v;
  v.limitMs = 2000;
  waitUntil([&] { return !port->isOpen(); }, v);
  ASSERT_FALSE(port->isOpen());
  ASSERT_FALSE(QFileInfo(a).isSymLink());  // socat took its link away
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(port->reopen());
  EXPECT_LT(t.elapsed(), 100);
  EXPECT_FALSE(port->isOpen());

  ASSERT_TRUE(pair());
  ASSERT_TRUE(port->reopen()) << port->error().toStdString();
  const int far = ::open(QFile::encodeName(QFileInfo(b).symLinkTarget()).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(far, 0);
  ASSERT_TRUE(port->output("FA;"));
  EXPECT_EQ(readFar(far, 3), QByteArray("FA;"));
  ::close(far);
  port->close();
  socat.kill();
  socat.waitForFinished(3000);
}

}  // namespace
}  // namespace fd
