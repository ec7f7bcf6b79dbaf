/*
 * Implements the shared test fixtures. FakePlatform swaps fake dialogs, clock, screen and an
 * in-memory registry into the global platform and restores the previous ones when destroyed;
 * ProgramFolderTest creates one per test around a temporary program folder. Scoped helpers set and
 * restore a modal hook, an environment variable and the file-size soft limit. The free functions
 * run events until a condition holds, drive a socat pty pair, list the devices held open, set file
 * times and paste through a box's context menu.
 */
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QThread>
#include <csignal>
#include <sys/resource.h>

#include "platform/audio.h"
#include "platform/cp1252.h"
#include "platform/forms.h"
#include "platform/platform.h"

namespace fd::test {

FakePlatform::FakePlatform() {
  auto d = std::make_unique<ScriptedDialogs>();
  auto c = std::make_unique<FakeClock>();
  auto s = std::make_unique<FakeScreen>();
  // The raw pointers are taken before the unique_ptrs move into platform(), which then owns the
  // fakes.
  dialogs = d.get();
  clock = c.get();
  screen = s.get();
  // Any dialog the test did not script fails the test instead of blocking.
  dialogs->onUnscripted = [](const QString& what) { ADD_FAILURE() << "unscripted " << what.toStdString(); };
  oldDialogs_ = std::exchange(platform().dialogs, std::move(d));
  oldClock_ = std::exchange(platform().clock, std::move(c));
  oldScreen_ = std::exchange(platform().screen, std::move(s));
  auto r = std::make_unique<MemoryRegistry>();
  registry = r.get();
  oldRegistry_ = setRegistry(std::move(r));
}

FakePlatform::~FakePlatform() {
  // Putting the old objects back destroys the fakes, so the raw pointers dangle after this.
  setRegistry(std::move(oldRegistry_));
  platform().dialogs = std::move(oldDialogs_);
  platform().clock = std::move(oldClock_);
  platform().screen = std::move(oldScreen_);
}

void ProgramFolderTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  // Created fresh for each test and before any state is set, so nothing reads the previous test's
  // fakes.
  fake = std::make_unique<FakePlatform>();
  clearStaleAudioRisk();  // no test inherits a held sound of the one before
  state.ProgDir = dir.path();
  // The first character of the folder path, "/" for a path such as "/tmp/x".
  state.ProgDrive = state.ProgDir.left(1);
  fillSectionTable(state);
}

void ProgramFolderTest::writeFile(const QString& name, const QByteArray& bytes) const {
  QFile f(path(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file is flushed and closed when f leaves scope.
  f.write(bytes);
}

QByteArray ProgramFolderTest::readFile(const QString& name) const {
  QFile f(path(name));
  // A missing or unreadable file gives an empty array rather than a failure.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

ScopedModalHook::ScopedModalHook(std::function<void(QWidget*)> hook) { setModalHook(std::move(hook)); }
ScopedModalHook::~ScopedModalHook() { setModalHook({}); }

ScopedEnv::ScopedEnv(const char* name, const std::optional<QByteArray>& value) : name_(name) {
  // The old value is kept only when set, so a variable that was unset is unset again afterwards,
  // not set to empty.
  if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
  if (value) qputenv(name, *value);
  else qunsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) qputenv(name_.constData(), *old_);
  else qunsetenv(name_.constData());
}

ScopedFileSizeLimit::ScopedFileSizeLimit(long long bytes) {
  // The signal is left as it is: the program's own write layer must keep a
  // write past the limit from killing it.
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  // Only the soft limit changes; the hard limit is left as it was.
  oldSoft_ = lim.rlim_cur;
  lim.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &lim);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = static_cast<rlim_t>(oldSoft_);
  setrlimit(RLIMIT_FSIZE, &lim);
}

QByteArray recordLine(const QString& call, const QString& cls, const QString& sec, const QString& date,
                      const QString& time, const QString& band, const QString& mode, const QString& ops,
                      const QString& freq) {
  // Ten quoted fields, the last always empty, ending CR LF and encoded as cp1252.
  return cp1252::encode(QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"%6\",\"%7\",\"%8\",\"%9\",\"\"\r\n")
                            .arg(call, cls, sec, date, time, band, mode, ops, freq));
}

bool pump(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    // Events run for at most 10 ms per pass, then 1 ms of sleep; done() is asked once more at the
    // end, so a condition met on the last pass still counts.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return done();
}

SocatPair::~SocatPair() {
  if (socat_.state() != QProcess::NotRunning) end();
}

bool SocatPair::make() {
  socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + near_,
                                         QStringLiteral("pty,raw,echo=0,link=") + far_});
  if (!socat_.waitForStarted(3000)) return false;
  // Returns only once both links exist, waiting up to pump's default 3000 ms.
  return pump([&] { return QFile::exists(near_) && QFile::exists(far_); });
}

void SocatPair::end() {
  socat_.terminate();  // socat removes its links as it goes
  // Terminate, then kill if socat has not ended within 3 s.
  if (!socat_.waitForFinished(3000)) {
    socat_.kill();
    socat_.waitForFinished(3000);
  }
}

QString SocatPair::nearDevice() const { return QFileInfo(near_).symLinkTarget(); }

QStringList devicesHeld() {
  QStringList held;
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
    // Each entry is a link whose target names the open file; only /dev targets are kept.
    const QString target = QFile::symLinkTarget(fds.filePath(fd));
    if (target.startsWith(QLatin1String("/dev/"))) held << target;
  }
  return held;
}

void touchAt(const QString& path, const QDateTime& when) {
  QFile f(path);
  // ReadWrite creates the file when it is missing.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime)) << path.toStdString();
}

void pasteByMenu(KeyBox* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  std::unique_ptr<QMenu> menu(box->createContextMenu());
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(QLatin1String("&Paste"))) paste = a;
  ASSERT_NE(paste, nullptr) << "the context menu has no Paste";
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
}

}  // namespace fd::test
