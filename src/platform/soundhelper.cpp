// The sound helper: a process of the program's own executable that plays the
// wave files with Qt Multimedia, so that a sound server that stops answering
// holds this process and never the program's window (see audio.h).
//
// Its wire, one line a message, ASCII, LF-ended:
//   commands on standard input
//     output           asks whether a sound output exists
//     play ID PATH     plays PATH (percent-encoded UTF-8) as request ID
//     load ID PATH     sets PATH up on the output as request ID, silent
//     go ID            plays the request ID set up by load
//     stop SEQ         stops the sound
//     close SEQ        stops it and gives the stream back
//   reports on standard output
//     output 0|1       the answer (also sent unasked by the first play or load,
//                      and by one that finds it changed)
//     ready ID         the output has taken request ID's stream: the server answers
//     pos ID MS DUR    request ID has been heard MS ms; its length DUR (-1: none yet)
//     end ID           request ID ended (its sound played out, or it was
//                      replaced, stopped or closed, or found no output)
//     fail ID WHY      the player failed request ID, which is over (no "end"
//                      follows): WHY "media" when the file cannot be decoded,
//                      "player" for any other failure (an error, or the
//                      player stopping by itself before the sound's end)
//     done SEQ         the stop or close SEQ has been carried out
//     alive ID         the sound server answered this process's own question
//                      while request ID was current (at most every 200 ms;
//                      nothing when no server answers, see ServerPing)
// Every line waiting on the input is read before any is carried out: of the
// plays, loads and goes read together only the one after which none of them
// nor a stop or close came acts, so a request stopped or replaced while this
// process was held by the server never sounds once the server answers
// again. Every stop and close is carried out, then answered, in its turn
// among the lines; a play or load that acts also stops what sounds first,
// its player and its position reports: nothing of an older request
// outlives a newer one.
// "ready" comes only once the server has set the stream up (Qt's
// LoadedMedia): a server that has stopped holds it. "go" then plays the sound
// on a fresh player: Qt 6.4's GStreamer player started from the set-up
// stream counts the time it waited against the sound and skips that much of
// it, or sounds that much later. From "go" to the first sample at the output
// takes about 0.15 to 0.3 s.
// End of input, or the death of the program (PR_SET_PDEATHSIG), ends it.
#include "platform/soundhelper.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMetaEnum>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <dirent.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace fd {
namespace {

constexpr char kOption[] = "--sound-helper";
constexpr int kPositionPollMs = 20;
// A load not ready this long is said on standard error, before the program
// gives the message up (2 s after the key) and kills this process.
constexpr int kLoadWatchMs = 1500;
// While a request is current the server is asked every kPingMs (none while
// one is unanswered), and its answers said at most every kAliveMs.
constexpr int kPingMs = 100;
constexpr int kAliveMs = 190;
constexpr int kPingTurnMs = 20;  // the questions' pace; answers are read as they come

void report(const QByteArray& line) {
  const QByteArray l = line + '\n';
  const char* p = l.constData();
  qsizetype left = l.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(0);  // the program is gone
    p += n;
    left -= n;
  }
}

// Descriptors the program held when it started us (ports, sockets) are not ours.
void closeInheritedDescriptors() {
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return;
  const int own = ::dirfd(d);
  std::vector<int> fds;
  while (dirent* e = ::readdir(d)) {
    const int fd = std::atoi(e->d_name);
    if (fd > 2 && fd != own) fds.push_back(fd);
  }
  ::closedir(d);
  for (int fd : fds) ::close(fd);
}

// Whether the sound server answers, asked apart from the player, which
// shows nothing of it while a sound starts (its position may rest on a
// server that plays it, or on one that has stopped): a context of
// libpulse's plain main loop, connected to the server GStreamer's sink finds
// (the default: PULSE_SERVER, client.conf, the user's socket), and, between
// begin() and end(), a server-info question every kPingMs when none is
// outstanding. The loop never waits: its poll is ours, with no timeout, and
// its descriptors are watched by the event loop, which turns it when they
// can be read (and every kPingTurnMs while pinging). A server that never
// lets the context connect, or a context that fails, is asked nothing until
// the next begin(), which connects afresh.
class ServerPing {
 public:
  explicit ServerPing(std::function<void()> answered) : answered_(std::move(answered)), loop_(pa_mainloop_new()) {
    turn_.setInterval(kPingTurnMs);
    QObject::connect(&turn_, &QTimer::timeout, [this] { turn(); });
    if (!loop_) return;
    pa_mainloop_set_poll_func(loop_, &ServerPing::pollNow, this);
    connect();  // ready by the first sound, as a rule
    turn();
  }
  ~ServerPing() {
    forget();
    if (loop_) pa_mainloop_free(loop_);
  }
  ServerPing(const ServerPing&) = delete;
  ServerPing& operator=(const ServerPing&) = delete;

  // From a request's start to its end.
  void begin() {
    if (!loop_) return;
    if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) connect();
    active_ = true;
    sent_.invalidate();
    turn_.start();
    turn();
  }
  void end() {
    active_ = false;
    turn_.stop();
  }

 private:
  void connect() {
    forget();
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "fieldday sound helper");
    if (context_ && pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) forget();
  }
  void forget() {
    if (question_) {
      pa_operation_cancel(question_);
      pa_operation_unref(question_);
      question_ = nullptr;
    }
    if (!context_) return;
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }

  void turn() {
    if (!loop_) return;
    // What has come is dispatched (a reply may take more than one pass).
    for (int i = 0; i < 8 && pa_mainloop_iterate(loop_, 0, nullptr) > 0; ++i) {
    }
    if (!context_) return;
    if (question_ && pa_operation_get_state(question_) != PA_OPERATION_RUNNING) {
      pa_operation_unref(question_);
      question_ = nullptr;
    }
    const pa_context_state_t st = pa_context_get_state(context_);
    if (!PA_CONTEXT_IS_GOOD(st)) {
      forget();  // it failed: quiet until the next begin()
      pa_mainloop_iterate(loop_, 0, nullptr);  // its descriptor no longer watched
      return;
    }
    if (!active_ || st != PA_CONTEXT_READY || question_ || (sent_.isValid() && sent_.elapsed() < kPingMs)) return;
    sent_.start();
    question_ = pa_context_get_server_info(context_, &ServerPing::onAnswer, this);
  }

  static void onAnswer(pa_context*, const pa_server_info* info, void* self) {
    if (info) static_cast<ServerPing*>(self)->answered_();
  }

  // The loop's poll: what it waits on is watched by the event loop from now
  // on (and what it no longer waits on is not), and nothing is waited for.
  static int pollNow(pollfd* fds, unsigned long n, int, void* self) {
    static_cast<ServerPing*>(self)->watch(fds, n);
    return ::poll(fds, n, 0);
  }
  void watch(const pollfd* fds, unsigned long n) {
    std::set<int> wanted;
    for (unsigned long i = 0; i < n; ++i)
      if (fds[i].events & POLLIN) wanted.insert(fds[i].fd);
    for (auto it = watched_.begin(); it != watched_.end();) {
      if (wanted.count(it->first)) {
        ++it;
        continue;
      }
      it->second->setEnabled(false);  // its descriptor may be closed and reused
      it->second.release()->deleteLater();
      it = watched_.erase(it);
    }
    for (int fd : wanted) {
      if (watched_.count(fd)) continue;
      auto w = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(w.get(), &QSocketNotifier::activated, [this] { turn(); });
      watched_.emplace(fd, std::move(w));
    }
  }

  std::function<void()> answered_;
  pa_mainloop* loop_;
  pa_context* context_ = nullptr;
  pa_operation* question_ = nullptr;
  bool active_ = false;
  QElapsedTimer sent_;  // the last question
  QTimer turn_;
  std::map<int, std::unique_ptr<QSocketNotifier>> watched_;
};

class Helper {
 public:
  Helper() : input_(STDIN_FILENO, QSocketNotifier::Read) {
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    QObject::connect(&input_, &QSocketNotifier::activated, [this] { readInput(); });
    poll_.setInterval(kPositionPollMs);
    QObject::connect(&poll_, &QTimer::timeout, [this] { reportPosition(); });
    loadWatch_.setSingleShot(true);
    loadWatch_.setInterval(kLoadWatchMs);
    QObject::connect(&loadWatch_, &QTimer::timeout, [this] {
      if (!loading_ || !player_) return;
      std::fprintf(stderr, "sound helper: request %lld not ready after %d ms (media status %s)\n",
                   static_cast<long long>(current_), kLoadWatchMs,
                   QMetaEnum::fromType<QMediaPlayer::MediaStatus>().valueToKey(player_->mediaStatus()));
    });
  }

 private:
  struct Line {
    QByteArray verb;
    qint64 number = -1;
    QByteArray path;
  };

  void readInput() {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        pending_.append(buf, n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) ::_exit(0);  // the program closed our input: no teardown that a stalled server could hold
      break;                   // EAGAIN: all that was waiting is read
    }
    std::vector<Line> lines;
    qsizetype at;
    while ((at = pending_.indexOf('\n')) >= 0) {
      const QList<QByteArray> w = pending_.left(at).trimmed().split(' ');
      pending_.remove(0, at + 1);
      Line l;
      l.verb = w.value(0);
      l.number = w.value(1).toLongLong();
      l.path = w.value(2);
      lines.push_back(l);
    }
    if (pending_.size() > 65536) pending_.clear();  // no line is that long
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].verb != "output") last = i;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const Line& l = lines[i];
      const bool answered = l.verb == "stop" || l.verb == "close";
      if (l.verb == "output") {
        answerOutput();
      } else if (i != last) {
        // Carried out before it is answered, and before the line that acts.
        if (answered) {
          silence(l.verb == "close");
          report("done " + QByteArray::number(l.number));
        }
      } else if (l.verb == "play" || l.verb == "load") {
        start(l.number, QUrl::fromPercentEncoding(l.path), l.verb == "play");
      } else if (l.verb == "go") {
        go(l.number);
      } else if (answered) {
        stop(l.verb == "close");
        report("done " + QByteArray::number(l.number));
      }
    }
  }

  // Asked anew at every sound (the list follows the server going or coming);
  // told when first asked and whenever it changes.
  bool answerOutput() {
    const bool now = !QMediaDevices::audioOutputs().isEmpty();
    if (!answered_ || now != hasOutput_) report(now ? "output 1" : "output 0");
    answered_ = true;
    hasOutput_ = now;
    return hasOutput_;
  }

  // A play, or a load (set up, silent, until "go"). What sounds before is
  // silenced first, whatever came with this line.
  void start(qint64 id, const QString& path, bool play) {
    silence(true);
    if (current_ >= 0) report("end " + QByteArray::number(current_));
    current_ = id;
    path_ = path;
    heard_ = 0;
    duration_ = -1;
    aliveSaid_.invalidate();
    ping_.begin();
    if (!answerOutput()) return finish();
    makeBackend();
    // Before the source is set: Qt may report it loaded inside setSource().
    loading_ = !play;
    if (loading_) loadWatch_.start();
    player_->setSource(QUrl::fromLocalFile(path));
    if (play) {
      player_->play();
      poll_.start();
    }
  }

  void go(qint64 id) {
    if (id != current_ || loading_ || poll_.isActive()) return;  // not this one, or not ready
    makeBackend();
    player_->setSource(QUrl::fromLocalFile(path_));
    player_->play();
    poll_.start();
  }

  void stop(bool close) {
    silence(close);
    finish();
  }

  // The player stopped, its stream given back with `close`; its signals no
  // longer reach us, so that a stop of ours is never taken for a failure.
  void silence(bool close) {
    stopWatching();
    if (!player_) return;
    QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
    if (player_->playbackState() != QMediaPlayer::StoppedState) player_->stop();
    if (close && !player_->source().isEmpty()) player_->setSource(QUrl());
  }

  // The sound's position reports and the load's watch end.
  void stopWatching() {
    poll_.stop();
    loading_ = false;
    loadWatch_.stop();
  }

  void finish() {
    stopWatching();
    ping_.end();
    if (current_ >= 0) report("end " + QByteArray::number(current_));
    current_ = -1;
  }

  void fail(const char* why, const QString& what) {
    if (current_ < 0) return;
    std::fprintf(stderr, "sound helper: %s: %s\n", qPrintable(path_), qPrintable(what));
    stopWatching();
    ping_.end();
    report("fail " + QByteArray::number(current_) + ' ' + why);
    current_ = -1;
  }

  // An error that says the file is not one that can be played. Qt 6.4 gives
  // GStreamer's own words as a ResourceError: for a file no decoder takes
  // "Could not determine type of stream." or now and then "GStreamer
  // encountered a general stream error."; for a server that dies,
  // "pa_stream_writable_size() failed: Connection terminated".
  static bool undecodable(QMediaPlayer::Error e, const QString& text) {
    if (e == QMediaPlayer::FormatError) return true;
    if (e != QMediaPlayer::ResourceError) return false;
    for (const char* s : {"pa_", "connect", "pulse", "audio sink"})
      if (text.contains(QLatin1String(s), Qt::CaseInsensitive)) return false;
    for (const char* s : {"stream", "decode", "demultiplex", "codec", "plug-in", "not supported"})
      if (text.contains(QLatin1String(s), Qt::CaseInsensitive)) return true;
    return false;
  }

  // What Qt 6.4 with GStreamer and PulseAudio does: play() reports
  // PlayingState at once, whether or not the server takes the sound; the
  // position leaves 0 only once the sound goes out (about 0.2 s with a null
  // sink) and stays 0 on a server that has stopped; while the next source
  // loads, position() may still give the last one's, so none is reported
  // before the new source has loaded.
  void reportPosition() {
    if (current_ < 0 || !player_) return;
    const QMediaPlayer::MediaStatus st = player_->mediaStatus();
    if (st == QMediaPlayer::NoMedia || st == QMediaPlayer::LoadingMedia) return;
    const qint64 pos = std::max<qint64>(player_->position(), 0);
    const qint64 dur = player_->duration() > 0 ? player_->duration() : -1;
    if (pos == heard_ && dur == duration_) return;
    heard_ = pos;
    duration_ = dur;
    report("pos " + QByteArray::number(current_) + ' ' + QByteArray::number(pos) + ' ' + QByteArray::number(dur));
  }

  // A fresh player for every sound, as the first one is: Qt 6.4's GStreamer
  // player given a second source after an end now and then ends that one at
  // once, unheard, when the machine is busy. The one before goes when the
  // event loop next turns; its stream was given back at its end or stop.
  void makeBackend() {
    if (player_) {
      QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
      player_.release()->deleteLater();
      output_.release()->deleteLater();
    }
    player_ = std::make_unique<QMediaPlayer>();
    output_ = std::make_unique<QAudioOutput>();
    player_->setAudioOutput(output_.get());
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus st) {
      if (st == QMediaPlayer::LoadedMedia && loading_) {
        loading_ = false;
        loadWatch_.stop();
        report("ready " + QByteArray::number(current_));
        return;
      }
      if (st == QMediaPlayer::InvalidMedia) return fail("media", QStringLiteral("cannot be played"));
      if (st != QMediaPlayer::EndOfMedia) return;
      reportPosition();
      finish();
      // The stream is given back while the server still answers, so that the
      // next play replaces no live stream (which a stalled server would hold).
      QTimer::singleShot(0, player_.get(), [this] {
        if (current_ < 0) player_->setSource(QUrl());
      });
    });
    // Qt reports an error before the InvalidMedia that follows it.
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred,
                     [this](QMediaPlayer::Error e, const QString& text) {
                       fail(undecodable(e, text) ? "media" : "player", text);
                     });
    // At a sound's end Qt says StoppedState, then EndOfMedia in the same
    // turn; a stop that no EndOfMedia follows is the player's own failure
    // (ours are never seen: silence() disconnects first).
    QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, [this](QMediaPlayer::PlaybackState st) {
      if (st != QMediaPlayer::StoppedState || current_ < 0) return;
      QTimer::singleShot(0, player_.get(), [this, id = current_] {
        if (current_ == id) fail("player", QStringLiteral("the player stopped before the sound's end"));
      });
    });
  }

  // The server answered: said for the current request, not too often.
  void serverAnswered() {
    if (current_ < 0 || (aliveSaid_.isValid() && aliveSaid_.elapsed() < kAliveMs)) return;
    aliveSaid_.start();
    report("alive " + QByteArray::number(current_));
  }

  QSocketNotifier input_;
  QTimer poll_;
  QTimer loadWatch_;  // a load not ready in kLoadWatchMs is said on standard error
  QByteArray pending_;
  std::unique_ptr<QMediaPlayer> player_;
  std::unique_ptr<QAudioOutput> output_;
  bool answered_ = false, hasOutput_ = false;
  qint64 current_ = -1;  // the request loading, set up or playing; -1 none
  bool loading_ = false;  // current_ is being set up and has not been reported ready
  QString path_;          // current_'s file
  qint64 heard_ = 0, duration_ = -1;
  QElapsedTimer aliveSaid_;  // the last "alive" of current_
  ServerPing ping_{[this] { serverAnswered(); }};
};

}  // namespace

QStringList soundHelperArguments() {
  return {QString::fromLatin1(kOption), QString::number(::getpid())};
}

bool isSoundHelperCall(int argc, char** argv) { return argc >= 2 && std::strcmp(argv[1], kOption) == 0; }

int runSoundHelper(int argc, char** argv) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have died before the line above took effect.
  if (argc >= 3 && ::getppid() != static_cast<pid_t>(std::atoll(argv[2]))) return 0;
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGINT, SIG_IGN);  // a Ctrl+C in the terminal is the program's to handle; it then ends us
  closeInheritedDescriptors();
  QCoreApplication app(argc, argv);
  Helper h;
  return app.exec();
}

}  // namespace fd
