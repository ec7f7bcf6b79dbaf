// One copy of the program per program folder. The copy that runs is the real
// program, started in a temporary program folder (it waits in its station
// window); the second start is the start-up's lock step in this process,
// whose box goes to the scripted dialogs.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/dialogs.h"
#include "testenv.h"

namespace fd {
namespace {

// Every entry of FOLDER (hidden ones too) with its size, last change and
// contents: a start that touched nothing leaves it as it was.
QStringList folderState(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo fi = it.fileInfo();
    QFile f(fi.filePath());
    const QByteArray bytes = fi.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(fi.filePath().mid(folder.size() + 1))
               .arg(fi.size())
               .arg(fi.lastModified().toMSecsSinceEpoch())
               .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
  }
  out.sort();
  return out;
}

class OneCopy : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(profile.isValid());
    writeFile("fdpref.dat", "\"W1AW\"\r\n\"2A\"\r\n\"CT\"\r\n0\r\n\"CW\"\r\n\"20\"\r\n255\r\n0\r\n100\r\n0\r\n"
                            "\"None\"\r\n0\r\n0\r\n\"AB\"\r\n0\r\n0\r\n\"\"\r\n");
    writeFile("fdlog.dat", test::recordLine("K1ABC", "2A", "CT", "2024/06/22", "18:05:00", "20", "CW", "AB"));
  }
  QString lockPath() const { return path(".fieldday.lock"); }

  // The real program started in the program folder as a private user.
  void startCopy(QProcess& p) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "USERPROFILE", "APPDATA", "XDG_CONFIG_HOME"}) env.insert(name, profile.path());
    env.insert("TZ", "UTC");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(FD_PROGRAM), {});
    ASSERT_TRUE(p.waitForStarted(5000));
  }
  // Whether the folder's lock file names process P.
  bool lockedBy(const QProcess& p) const {
    qint64 pid = 0;
    return QLockFile(lockPath()).getLockInfo(&pid, nullptr, nullptr) && pid == p.processId();
  }

  QTemporaryDir profile;
};

TEST_F(OneCopy, ASecondStartIsRefusedWhileTheFirstRunsAndTakesOverOnceItIsKilled) {
  QProcess first;
  startCopy(first);
  ASSERT_TRUE(test::pump([&] { return lockedBy(first); }, 20000))
      << "the running copy holds no lock file; it said: " << first.readAll().toStdString();
  const QByteArray log = readFile("fdlog.dat");

  // At once, and as a start more than 30 s after the first finds the lock
  // (its age is its last change: the copy never touches it again). On a
  // local folder the copy's hold on the open file alone keeps Qt from
  // removing it; the test below shows what the stale time decides.
  for (const qint64 age : {0, 3600}) {
    SCOPED_TRACE(age);
    if (age) test::touchAt(lockPath(), QDateTime::currentDateTimeUtc().addSecs(-age));
    const QStringList before = folderState(dir.path());
    fake->dialogs->clear();
    fake->dialogs->answers = {Answer::Ok};
    EXPECT_EQ(LockProgramFolder(dir.path()), nullptr);
    ASSERT_EQ(fake->dialogs->shown.size(), 1);
    EXPECT_EQ(fake->dialogs->shown[0].title, "Log Already Open");
    EXPECT_EQ(fake->dialogs->shown[0].text.toStdString(),
              QStringLiteral("The log in %1 is already open in another copy of the program (process %2). "
                             "Close that copy first.")
                  .arg(dir.path())
                  .arg(first.processId())
                  .toStdString());
    EXPECT_EQ(folderState(dir.path()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_TRUE(lockedBy(first));
  }

  // Killed, it leaves its lock file behind; the next start runs.
  first.kill();
  ASSERT_TRUE(first.waitForFinished(5000));
  ASSERT_TRUE(QFileInfo::exists(lockPath()));
  QProcess next;
  startCopy(next);
  EXPECT_TRUE(test::pump([&] { return lockedBy(next); }, 20000))
      << "the start after the kill did not run; it said: " << next.readAll().toStdString();
  EXPECT_EQ(readFile("fdlog.dat"), log);
  next.kill();
  next.waitForFinished(5000);
}

// A lock that no copy on this computer holds: one naming another computer (a
// folder carried from a laptop that died; by machine id, so also one whose
// computer bears this one's name), an empty one (a crash before its first
// write) and one of garbage. Qt cannot tell whether its holder runs, however
// old it is: the box says who left it and asks, No the default. No refuses
// and touches nothing; Yes takes the log over with a lock naming this copy.
TEST_F(OneCopy, ALockNoCopyHereHoldsIsTakenOverOnlyWhenTheOperatorSaysSo) {
  const QString host = QSysInfo::machineHostName();
  const QString tail = QStringLiteral(
      "\n\nIf that copy no longer runs, you can take the log over. Never do this while it still runs: two copies "
      "would overwrite each other's contacts. Take the log over?");
  struct Row {
    const char* what;
    QByteArray lock;
    QString who;
  };
  const Row rows[] = {
      {"another computer", "4242\nfieldday\nfd-laptop\n0123456789abcdef0123456789abcdef\n\n",
       "by the program on computer fd-laptop (process 4242)."},
      {"another computer of this one's name", "4242\nfieldday\n" + host.toUtf8() + "\n0123456789abcdef\n\n",
       "by the program on another computer named " + host + " (process 4242)."},
      {"empty", "", "by a copy that left no name."},
      {"garbage", QByteArray("\x01\xff not a lock \n\n", 16), "by a copy that left no name."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    writeFile(".fieldday.lock", r.lock);
    test::touchAt(lockPath(), QDateTime::currentDateTimeUtc().addSecs(-3600));
    const QStringList before = folderState(dir.path());
    const QString text = QStringLiteral("The log in %1 was left open %2").arg(dir.path(), r.who) + tail;
    for (const Answer answer : {Answer::No, Answer::Escape}) {
      fake->dialogs->clear();
      fake->dialogs->answers = {answer};
      EXPECT_EQ(LockProgramFolder(dir.path()), nullptr);
      ASSERT_EQ(fake->dialogs->shown.size(), 1);
      EXPECT_EQ(fake->dialogs->shown[0].title, "Log Already Open");
      EXPECT_EQ(fake->dialogs->shown[0].text.toStdString(), text.toStdString());
      EXPECT_EQ(fake->dialogs->shown[0].defaultAnswer, "No");  // Enter alone declines
      EXPECT_EQ(folderState(dir.path()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    }

    fake->dialogs->clear();
    fake->dialogs->answers = {Answer::Yes};
    const std::unique_ptr<QLockFile> lock = LockProgramFolder(dir.path());
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_EQ(fake->dialogs->titles().join(u'|'), "Log Already Open");
    qint64 pid = 0;
    QString holder;
    ASSERT_TRUE(QLockFile(lockPath()).getLockInfo(&pid, &holder, nullptr));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(holder, host);
    EXPECT_EQ(readFile("fdlog.dat"),
              test::recordLine("K1ABC", "2A", "CT", "2024/06/22", "18:05:00", "20", "CW", "AB"));
  }
}

// Yes, but the lock file cannot be removed: here a copy on another computer
// that still holds it through the shared folder (its lock on the open file).
// The box says so; nothing is changed and the start ends.
TEST_F(OneCopy, ALockThatCannotBeRemovedIsLeftAndTheStartEnds) {
  const QByteArray foreign = "4242\nfieldday\nfd-laptop\n0123456789abcdef0123456789abcdef\n\n";
  writeFile(".fieldday.lock", foreign);
  const int held = ::open(QFile::encodeName(lockPath()).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const QStringList before = folderState(dir.path());
  fake->dialogs->answers = {Answer::Yes};
  EXPECT_EQ(LockProgramFolder(dir.path()), nullptr);
  ::close(held);
  EXPECT_EQ(fake->dialogs->titles().join(u'|').toStdString(), "Log Already Open|Log Already Open");
  ASSERT_EQ(fake->dialogs->shown.size(), 2);
  EXPECT_EQ(fake->dialogs->shown[1].text.toStdString(),
            QStringLiteral("The lock file %1 could not be removed: %2. Nothing was changed.")
                .arg(lockPath(), QString::fromLocal8Bit(std::strerror(EWOULDBLOCK)))
                .toStdString());
  EXPECT_EQ(folderState(dir.path()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

// Two copies both asked about the same foreign lock, and the other one said
// Yes a moment sooner: it holds the new lock while this one's question is
// up. This one is told that, in those words, and ends with nothing changed.
TEST_F(OneCopy, TheLoserOfATakeOverIsToldAnotherCopyTookTheLog) {
  writeFile(".fieldday.lock", "4242\nfieldday\nfd-laptop\n0123456789abcdef0123456789abcdef\n\n");
  QLockFile winner(lockPath());
  fake->dialogs->whileShown = [&](const ScriptedDialogs::Shown&) {
    if (winner.isLocked()) return;
    winner.setStaleLockTime(0);
    ASSERT_TRUE(winner.removeStaleLockFile());
    ASSERT_TRUE(winner.tryLock(0));
  };
  fake->dialogs->answers = {Answer::Yes};
  EXPECT_EQ(LockProgramFolder(dir.path()), nullptr);
  fake->dialogs->whileShown = {};
  ASSERT_EQ(fake->dialogs->shown.size(), 2);
  EXPECT_EQ(fake->dialogs->shown[1].text.toStdString(),
            QStringLiteral("Another copy of the program took the log in %1 at that moment. Nothing was changed.")
                .arg(dir.path())
                .toStdString());
  EXPECT_TRUE(winner.isLocked());
  qint64 pid = 0;
  ASSERT_TRUE(QLockFile(lockPath()).getLockInfo(&pid, nullptr, nullptr));
  EXPECT_EQ(pid, QCoreApplication::applicationPid());
}

// A copy of this program that runs on this computer is never offered for
// taking over: here this very process holds the lock.
TEST_F(OneCopy, ALiveCopyHereIsRefusedByItsProcess) {
  QLockFile held(lockPath());
  ASSERT_TRUE(held.tryLock(0));
  const QStringList before = folderState(dir.path());
  fake->dialogs->answers = {Answer::Yes};  // would take it over if asked
  EXPECT_EQ(LockProgramFolder(dir.path()), nullptr);
  ASSERT_EQ(fake->dialogs->shown.size(), 1);
  EXPECT_EQ(fake->dialogs->shown[0].text.toStdString(),
            QStringLiteral("The log in %1 is already open in another copy of the program (process %2). "
                           "Close that copy first.")
                .arg(dir.path())
                .arg(QCoreApplication::applicationPid())
                .toStdString());
  EXPECT_EQ(folderState(dir.path()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
  EXPECT_TRUE(held.isLocked());
}

}  // namespace
}  // namespace fd
