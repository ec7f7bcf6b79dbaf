/*
 * Drives transmitter key lines: parallel port control registers through ppdev, and serial RTS or
 * DTR through SerialPort. out32 turns a register address back into its base, records the write,
 * then uses one held device per base, made by the installed factory or by ppdev. releaseParallel
 * and releaseAllParallel write key-up and delete those devices. Every set call goes to
 * recordKeyLine, which logs into the most recently constructed live KeyLineRecorder. SIGINT,
 * SIGTERM and SIGHUP only set a flag and write a byte to a socket pair; a QSocketNotifier on the
 * other end runs the release step, then the signal action or the event loop's exit.
 */
#include "platform/keylines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/platform.h"
#include "platform/serial.h"

namespace fd {

// Decimal, or hex after "&H", once trimmed: "&H378" and "888" both give 888. Unparsable, negative
// or above 0xFFFF text gives 0 with ok false.
int parseParallelBase(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  bool good = false;
  int value = 0;
  if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) value = t.mid(2).toInt(&good, 16);
  else value = t.toInt(&good, 10);
  good = good && value >= 0 && value <= 0xFFFF;
  if (ok) *ok = good;
  return good ? value : 0;
}

// Reads parport* folders in name order and returns the first whose base-addr file starts with
// base; unreadable files are skipped. For example, "888 1912" matches 888.
QString parportForBase(int base, const QString& procRoot) {
  const QDir root(procRoot.isEmpty() ? QStringLiteral("/proc/sys/dev/parport") : procRoot);
  const QStringList entries = root.entryList({QStringLiteral("parport*")}, QDir::Dirs, QDir::Name);
  for (const QString& e : entries) {
    QFile f(root.filePath(e + QStringLiteral("/base-addr")));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> parts = f.readAll().simplified().split(' ');
    bool ok = false;
    if (!parts.isEmpty() && parts[0].toInt(&ok) == base && ok) return QStringLiteral("/dev/") + e;
  }
  return {};
}

namespace {

class PpdevDevice final : public ParallelDevice {
 public:
  PpdevDevice(int base, QString procRoot) : base_(base), procRoot_(std::move(procRoot)) {}
  ~PpdevDevice() override { release(); }

  // An open handle returns true at once. On failure fd_ stays -1, so the next call tries again; a
  // handle whose PPCLAIM fails is closed.
  bool claim() override {
    if (fd_ >= 0) return true;
    const QString dev = parportForBase(base_, procRoot_);
    if (dev.isEmpty()) {
      error_ = QStringLiteral("No parallel port at base address %1").arg(base_);
      return false;
    }
    const int h = ::open(QFile::encodeName(dev).constData(), O_RDWR | O_CLOEXEC);
    if (h < 0) {
      error_ = dev + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
      return false;
    }
    if (::ioctl(h, PPCLAIM) != 0) {
      error_ = dev + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
      ::close(h);
      return false;
    }
    fd_ = h;
    return true;
  }

  bool writeControl(std::uint8_t value) override {
    // A write to an unclaimed port claims it first.
    if (fd_ < 0 && !claim()) return false;
    unsigned char v = value;
    if (::ioctl(fd_, PPWCONTROL, &v) != 0) {
      error_ = QString::fromLocal8Bit(std::strerror(errno));
      return false;
    }
    return true;
  }

  void release() override {
    if (fd_ < 0) return;
    // The key-up value goes out before the port is given up, so no line is left keyed.
    unsigned char up = 2;
    ::ioctl(fd_, PPWCONTROL, &up);
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int base_;
  QString procRoot_;
  int fd_ = -1;
};

ParallelFactory& parallelFactory() {
  static ParallelFactory f;
  return f;
}

// The held handles, one per base address.
QHash<int, ParallelDevice*>& handles() {
  static QHash<int, ParallelDevice*> h;
  return h;
}

KeyLineRecorder*& recorder() {
  static KeyLineRecorder* r = nullptr;
  return r;
}

}  // namespace

std::unique_ptr<ParallelDevice> makePpdevDevice(int base, const QString& procRoot) {
  return std::make_unique<PpdevDevice>(base, procRoot);
}

bool FakeParallelDevice::claim() {
  if (log_.failClaim) {
    error_ = QStringLiteral("Permission denied");
    return false;
  }
  // claims counts only the step from unclaimed to claimed.
  if (!claimed_) ++log_.claims;
  claimed_ = true;
  return true;
}

bool FakeParallelDevice::writeControl(std::uint8_t value) {
  if (!claimed_ && !claim()) return false;
  log_.writes.push_back(value);
  return true;
}

void FakeParallelDevice::release() {
  if (!claimed_) return;
  // Like the ppdev release, the 2 is logged only while claimed.
  log_.writes.push_back(2);
  claimed_ = false;
  ++log_.releases;
}

void setParallelFactory(ParallelFactory f) {
  // Held handles are dropped first, so none made by the old factory stays in the table.
  releaseAllParallel();
  parallelFactory() = std::move(f);
}

bool out32(int port, int value) {
  // The register is base + 2: port 890 gives base 888 and line "LPT888". It is recorded even when
  // the write then fails.
  const int base = port - 2;
  recordKeyLine(QStringLiteral("LPT%1").arg(base), value);
  // operator[] inserts a null entry the first time; a failed create or claim removes it, so the
  // next call tries again.
  ParallelDevice*& h = handles()[base];
  if (!h) {
    std::unique_ptr<ParallelDevice> d = parallelFactory() ? parallelFactory()(base) : makePpdevDevice(base);
    if (!d || !d->claim()) {
      handles().remove(base);
      return false;
    }
    // The table owns the device until releaseParallel deletes it.
    h = d.release();
  }
  return h->writeControl(static_cast<std::uint8_t>(value));
}

void releaseParallel(int base) {
  ParallelDevice* h = handles().take(base);
  if (!h) return;
  h->release();
  delete h;
}

void releaseAllParallel() {
  // Keys are copied because releaseParallel removes entries during the loop.
  const QList<int> bases = handles().keys();
  for (int b : bases) releaseParallel(b);
}

bool setSerialKeyLine(SerialPort& port, bool rts, bool on) {
  recordKeyLine(QStringLiteral("COM%1.%2").arg(port.commPort()).arg(rts ? QStringLiteral("RTS") : QStringLiteral("DTR")),
                on ? 1 : 0);
  return rts ? port.setRTSEnable(on) : port.setDTREnable(on);
}

KeyLineRecorder::KeyLineRecorder() { recorder() = this; }
KeyLineRecorder::~KeyLineRecorder() {
  // Destroying an older recorder leaves a newer one installed.
  if (recorder() == this) recorder() = nullptr;
}

void recordKeyLine(const QString& line, int value) {
  if (KeyLineRecorder* r = recorder()) r->events.push_back({clock().monotonicMs(), clock().monotonicNs(), line, value});
}

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalCame = 0;

void onSignal(int) {
  // Inside the signal handler, only the flag and a one-byte write. If the pipe is full, the byte
  // is dropped, but the unread bytes already there still wake the notifier.
  signalCame = 1;
  const char b = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &b, 1);
}

std::function<void()>& releaseStep() {
  static std::function<void()> f;
  return f;
}
std::function<void()>& signalAction() {
  static std::function<void()> f;
  return f;
}

}  // namespace

void installReleaseOnSignal(std::function<void()> release) {
  releaseStep() = std::move(release);
  // Later calls only replace the release step. If socketpair fails, nothing is installed.
  if (signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  // Never blocking: the handler must not wait, nor the loop when signals
  // came faster than it read them.
  for (int fd : signalPipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char b[16];
    // All queued bytes are drained, so several signals give one release per wakeup.
    while (::read(signalPipe[0], b, sizeof b) > 0) {
    }
    if (releaseStep()) releaseStep()();
    if (signalAction())
      signalAction()();
    else
      QCoreApplication::exit(0);
  });
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

bool releaseOnSignalInstalled() { return signalPipe[0] >= 0; }

void setSignalAction(std::function<void()> action) { signalAction() = std::move(action); }

// Reads the flag, not the pipe, so it is true before the notifier has run.
bool signalArrived() { return signalCame != 0; }

void forgetSignal() { signalCame = 0; }

}  // namespace fd
