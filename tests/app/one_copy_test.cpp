// One copy of the program per program folder. The copy that runs is the real
// program, started in a temporary program folder (it waits in its station
// window); the second start is the start-up's lock step in this process,
// whose box goes to the scripted dialogs.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup.h"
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
    EXPECT_EQ(fake->dialogs->shown[0].text, "The log is already open in another copy of the program.");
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

// A copy on another computer sharing the folder: its process cannot be
// looked for, so its lock holds however old it is (taken after 30 s by
// Qt's default, two computers would rewrite one log).
TEST_F(OneCopy, ALockFromAnotherComputerHoldsHoweverOld) {
  writeFile(".fieldday.lock", "4242\nfieldday\nanother-computer\n0123456789abcdef0123456789abcdef\n\n");
  test::touchAt(lockPath(), QDateTime::currentDateTimeUtc().addSecs(-3600));
  const QStringList before = folderState(dir.path());
  fake->dialogs->answers = {Answer::Ok};
  EXPECT_EQ(LockProgramFolder(dir.path()), nullptr);
  EXPECT_EQ(fake->dialogs->titles().join(u'|').toStdString(), "Log Already Open");
  EXPECT_EQ(folderState(dir.path()).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

}  // namespace
}  // namespace fd
