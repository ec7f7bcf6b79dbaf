#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/ownfiles.h"
#include "core/pictures.h"
#include "core/scaling.h"
#include "core/sharedprefs.h"
#include "core/windowrules.h"
#include "log/form1.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/keylines.h"
#include "platform/platform.h"
#include "platform/widgets.h"

namespace fd {
namespace {

const QString kCompany = QStringLiteral("\\Varik Software");
const QString kFieldDay = QStringLiteral("\\Field Day");
const QString kShared = QStringLiteral("\\Shared");

// The program folder's lock file: hidden, and of no shape the start-up
// clean-up of temporary files ever removes.
const QString kFolderLock = QStringLiteral(".fieldday.lock");

// The logo window's size, in twips (a 400 x 240 pixel window at 96 dpi).
constexpr double kLogoWidth = 6000, kLogoHeight = 3600, kBannerHeight = 840;

// Why a folder could not be made, in the words the operator knows.
QString mkdirFailure(const QString& local) {
  const QFileInfo parent(QFileInfo(local).absolutePath());
  if (!parent.exists() || !parent.isDir()) return QStringLiteral("Path not found");
  if (!parent.isWritable()) return QStringLiteral("Permission denied");
  return QStringLiteral("Path/File access error");
}

// Who holds the program folder's lock, as its file says: the process id,
// the computer's name and, since the name alone may be shared, its machine
// id. sameHost is Qt's own rule (the machine id where both sides have one,
// else the name); runsHere: on this computer with the process alive.
struct LockHolder {
  qint64 pid = 0;
  QString host;
  bool sameHost = false;
  bool runsHere = false;
};

LockHolder readLockHolder(const QString& lockPath) {
  LockHolder h;
  QFile f(lockPath);
  if (!f.open(QIODevice::ReadOnly)) return h;
  const QList<QByteArray> lines = f.read(4096).split('\n');
  bool ok = false;
  const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
  if (!ok || pid <= 0) return h;  // empty, cut short or garbage: no name left
  h.pid = pid;
  h.host = QString::fromUtf8(lines.value(2).trimmed());
  h.sameHost = h.host.isEmpty() || h.host == QSysInfo::machineHostName();
  const QByteArray theirId = lines.value(3).trimmed(), ourId = QSysInfo::machineUniqueId();
  if (!theirId.isEmpty() && !ourId.isEmpty()) h.sameHost = theirId == ourId;
  h.runsHere = h.sameHost && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
  return h;
}

void ensureFolder(const QString& path) {
  if (!folders::entryPresent(path)) MakeDirectory(path, 1);
}

}  // namespace

void MakeDirectory(const QString& path, std::uint8_t showErrors) {
  if (path.isEmpty()) {
    dialogs().message(QStringLiteral("Unable to Create Directory"), QStringLiteral("Invalid Path"), Buttons::Ok);
    return;
  }
  if (folders::entryPresent(path)) return;
  const QString local = folders::localPath(path);
  if (QDir().mkdir(local)) return;
  if (showErrors == 1)
    dialogs().message(QStringLiteral("Unable to create directory."), mkdirFailure(local) + QStringLiteral("  ") + local,
                      Buttons::Ok);
}

void GetDocumentsFolder(QString& baseFolder, const QString& company, const QString& sub) {
  // The profile folder is USERPROFILE, else the home folder: never empty here,
  // so there is no fixed "c:\My Documents" fallback on this system.
  const QString profile = folders::profileFolder();
  const QString docs = folders::localPath(profile + QStringLiteral("\\My Documents"));
  if (!folders::entryPresent(docs)) MakeDirectory(docs, 0);
  if (folders::entryPresent(docs)) {
    ensureFolder(docs + company);
    ensureFolder(docs + company + sub);
    baseFolder = folders::localPath(docs + company);
    return;
  }
  // No documents folder and none could be made: both the profile's and the
  // APPDATA folder's copies are made, and the APPDATA one is used.
  ensureFolder(profile + company);
  ensureFolder(profile + company + sub);
  baseFolder = folders::localPath(profile + company);
  const QString appData = folders::appDataFolder();
  ensureFolder(appData + company);
  ensureFolder(appData + company + sub);
  baseFolder = folders::localPath(appData + company);
}

bool displayReachable(const QString& platform, bool display, bool wayland) {
  if (platform.trimmed().isEmpty()) return display || wayland;
  for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
    const QString name = entry.section(u':', 0, 0).trimmed();
    if (name == QLatin1String("xcb")) {
      if (display) return true;
    } else if (name.startsWith(QLatin1String("wayland"))) {
      if (wayland) return true;
    } else {
      return true;  // offscreen, vnc, a framebuffer...: nothing to reach, or Qt says what is wrong
    }
  }
  return false;
}

std::unique_ptr<QLockFile> LockProgramFolder(const QString& folder) {
  const QString lockPath = folder + u'/' + kFolderLock;
  auto lock = std::make_unique<QLockFile>(lockPath);
  // Stale only when the process it names is gone (Qt checks its id and
  // name): never by age, since a copy runs for the whole contest, and a
  // copy on another computer sharing the folder cannot be checked at all.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError) return lock;

  const QString title = QStringLiteral("Log Already Open");
  const QString shownFolder = QDir::toNativeSeparators(folder);
  const LockHolder holder = readLockHolder(lockPath);
  if (holder.runsHere) {
    dialogs().message(title,
                      QStringLiteral("The log in %1 is already open in another copy of the program (process %2). "
                                     "Close that copy first.")
                          .arg(shownFolder)
                          .arg(holder.pid),
                      Buttons::Ok);
    return nullptr;
  }
  QString who = QStringLiteral("by a copy that left no name.");
  if (!holder.host.isEmpty())
    who = QStringLiteral("by the program on %1 (process %2).")
              .arg(!holder.sameHost && holder.host == QSysInfo::machineHostName()
                       ? QStringLiteral("another computer named ") + holder.host
                       : QStringLiteral("computer ") + holder.host)
              .arg(holder.pid);
  const QString question =
      QStringLiteral("The log in %1 was left open %2\n\n").arg(shownFolder, who) +
      QStringLiteral("If that copy no longer runs, you can take the log over. Never do this while it still runs: "
                     "two copies would overwrite each other's contacts. Take the log over?");
  // No is the default: Enter alone never takes over a log that a copy on
  // another computer may still be writing.
  if (dialogs().message(title, question, Buttons::YesNoDefaultNo) != Answer::Yes) return nullptr;
  if (signalArrived()) return nullptr;  // ended while the question was up

  QString reason;
  bool taken = false;  // another copy on this computer took the log meanwhile
  errno = 0;
  const bool removed = lock->removeStaleLockFile();
  const int removeError = errno;
  // Gone meanwhile is as good as removed: the new lock decides.
  if (!removed && QFileInfo::exists(lockPath)) {
    // A copy that answered the same question a moment sooner holds the new
    // lock, which cannot be removed under it.
    taken = readLockHolder(lockPath).runsHere;
    reason = removeError ? QString::fromLocal8Bit(std::strerror(removeError)) : QStringLiteral("unknown error");
  } else if (!lock->tryLock(0)) {
    taken = lock->error() == QLockFile::LockFailedError;
    reason = lock->error() == QLockFile::PermissionError ? QStringLiteral("Permission denied")
                                                         : QStringLiteral("unknown error");
  } else {
    return lock;
  }
  if (taken) {
    dialogs().message(title,
                      QStringLiteral("Another copy of the program took the log in %1 at that moment. "
                                     "Nothing was changed.")
                          .arg(shownFolder),
                      Buttons::Ok);
    return nullptr;
  }
  dialogs().message(title,
                    QStringLiteral("The lock file %1 could not be removed: %2. Nothing was changed.")
                        .arg(QDir::toNativeSeparators(lockPath), reason),
                    Buttons::Ok);
  return nullptr;
}

frmVarikLogo::frmVarikLogo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Varik Software"));
  applyWindowRule(this, "frmVarikLogo");  // Esc closes it as a click does
  const double tpp = display().twipsPerPixel();
  const int w = static_cast<int>(kLogoWidth / tpp), h = static_cast<int>(kLogoHeight / tpp);
  const int bannerH = static_cast<int>(kBannerHeight / tpp);
  setFixedSize(w, h);

  Image1 = new ClickLabel(this);
  Image1->setGeometry(0, 0, w, h);
  Image1->setPixmap(builtInLogo(QSize(w, h)));
  Image1->onClick = [this] { Image1_Click(); };
  Image2 = new ClickLabel(this);
  Image2->setGeometry(0, h - bannerH, w, bannerH);
  Image2->setPixmap(builtInBanner(QSize(w, bannerH)));
  Image2->onClick = [this] { Image1_Click(); };  // it covers part of the logo
  Image2->hide();

  Timer1.setInterval(1900);
  Timer2.setInterval(1100);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
  Form_Load();
}

void frmVarikLogo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The logo's time counts from its showing: the boxes its load step may
  // show come before it and must not use it up.
  if (timersStarted_) return;
  timersStarted_ = true;
  Timer1.start();
  if (!userPicture_) Timer2.start();
}

void frmVarikLogo::Form_Load() {
  const double tpp = display().twipsPerPixel();
  const double sw = display().widthTwips(), sh = display().heightTwips();
  const double left = (sw - kLogoWidth) / 2, top = (sh - kLogoHeight) / 2 - 170;
  move(static_cast<int>(left / tpp), static_cast<int>(top / tpp));

  QString base;
  GetDocumentsFolder(base, kCompany, kShared);
  const QString path = folders::localPath(base + kShared) + QStringLiteral("/splash.jpg");
  const QFileInfo info(path);
  if (!info.isFile() || info.isHidden()) return;
  // A picture that cannot be read leaves the built-in logo and its timings.
  QPixmap picture;
  if (!picture.load(path) || picture.isNull()) return;
  Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setStyleSheet(QStringLiteral("background-color: black;"));
  userPicture_ = true;
  Timer1.setInterval(2700);
}

void frmVarikLogo::Image1_Click() { Timer1_Timer(); }

void frmVarikLogo::Timer1_Timer() {
  Timer1.stop();
  Timer2.stop();
  close();
}

void frmVarikLogo::Timer2_Timer() {
  Timer2.stop();
  Image2->show();
}

void closeStartupBoxes() {
  // Hiding a modal window ends its wait (a box's exec, showModal's loop); the
  // windows are hidden from the top, each one only once.
  QList<QWidget*> done;
  while (QWidget* w = QApplication::activeModalWidget()) {
    if (done.contains(w)) break;
    done.append(w);
    w->hide();
  }
}

std::unique_ptr<Form1> frmSplash_Load(ProgramState& s, Services& sv) {
  s.ProgDir = QDir::currentPath();
  s.ProgDrive = s.ProgDir.left(1);

  {
    frmVarikLogo logo;
    showModal(&logo);
  }
  if (signalArrived()) return nullptr;

  // The start-up step has no window of its own to fit: it is never shown.
  QString base;
  GetDocumentsFolder(base, kCompany, kFieldDay);
  GetDocumentsFolder(base, kCompany, kShared);
  if (signalArrived()) return nullptr;  // at an "Unable to create directory." box
  s.SharedDir = folders::localPath(base + kShared);
  s.FieldDayDir = folders::localPath(base + kFieldDay);
  // A kill inside a whole-file write leaves its temporary file behind.
  RemoveLeftoverTemporaries(s);

  ReadSharedPrefs(s, s.SharedDir + QStringLiteral("/SharedUserPreferences.xml"));

  auto form = std::make_unique<Form1>(s, sv);
  sv.attach(*form);
  form->Form_Load();
  if (signalArrived()) return form;
  if (!form->isVisible()) form->show();
  return form;
}

}  // namespace fd
