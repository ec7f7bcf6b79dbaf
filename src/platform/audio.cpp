#include "platform/audio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/soundhelper.h"

namespace fd {
namespace {

AudioFactory& factory() {
  static AudioFactory f;
  return f;
}

QString& helperProgram() {
  static QString p;
  return p;
}

bool& staleRisk() {
  static bool risk = false;
  return risk;
}

std::int64_t& stopAnsweredAt() {
  static std::int64_t at = -1;
  return at;
}

class HelperAudioPlayer;
std::vector<HelperAudioPlayer*>& livePlayers() {
  static std::vector<HelperAudioPlayer*> players;
  return players;
}

// The program's side of the sound helper (its wire is stated in
// soundhelper.cpp). Nothing here waits: commands are written and the
// helper's reports read as they come, on the event loop.
class HelperAudioPlayer final : public AudioPlayer {
 public:
  HelperAudioPlayer() {
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, &holder_, [this] { checkAnswers(); });
    livePlayers().push_back(this);
  }
  ~HelperAudioPlayer() override {
    std::erase(livePlayers(), this);
    // Killed, not asked: a helper held by a stopped server would not answer.
    // A killed process ends at once, stopped or not, and is reaped here.
    proc_ = nullptr;
    for (QProcess* p : holder_.findChildren<QProcess*>()) {
      p->disconnect();
      p->kill();
      p->waitForFinished(1000);
      delete p;
    }
  }

  void close() override {
    opened_.clear();
    endRequest("close");
  }

  bool open() override {
    opened_.clear();
    const QFileInfo fi(file_);
    if (file_.trimmed().isEmpty() || !fi.isFile() || !fi.isReadable()) return false;
    opened_ = fi.absoluteFilePath();
    return true;
  }

  std::optional<bool> hasOutput() override {
    if (!output_ && !asked_ && startHelper()) {
      asked_ = true;
      write("output");
    }
    return output_;
  }

  bool play() override {
    if (current_ >= 0 && prepared_ && ready_ && soundId_ != current_) {
      soundId_ = current_;
      write("go " + QByteArray::number(current_));
      return true;
    }
    if (!request()) return false;
    prepared_ = false;
    soundId_ = current_;
    sendPlay();
    return true;  // loading counts as playing, so PTT is not dropped before the audio starts
  }

  bool prepare() override {
    if (!request()) return false;
    prepared_ = true;
    sendPlay();
    return true;
  }

  bool ready() const override { return current_ >= 0 && ready_; }

  void stop() override { endRequest("stop"); }

  bool playing() const override { return current_ >= 0; }
  std::int64_t positionMs() const override { return position_; }
  std::int64_t durationMs() const override { return duration_; }
  std::int64_t serverAnsweredAtMs() const override { return serverAnsweredAt_; }
  bool lost() const override { return lost_; }
  SoundFailure failure() const override { return failure_; }

  void discard() override {
    opened_.clear();
    endRequest("close");
    output_.reset();
    asked_ = false;
    if (!proc_) return;
    // Killed: a sound it was sent may still sit in a server that held it.
    if (soundId_ >= 0) markStaleAudioRisk();
    QProcess* p = proc_;
    dropHelper();
    p->kill();
  }

  bool answerPending() const { return !unanswered_.empty(); }
  // A stop or close sent and not yet answered for kStaleAnswerMs.
  bool answerOverdue() const {
    return !unanswered_.empty() && unanswered_.front().sent.elapsed() >= kStaleAnswerMs;
  }

 private:
  // A new request: the one under way ended, and a helper that said it has no
  // output replaced by a new one, which asks again (not more often than
  // every kReaskMs, so that prompts on every field change start no stream
  // of helpers on a machine without sound).
  bool request() {
    endRequest("close");
    if (opened_.isEmpty()) return false;
    if (output_ == false && answeredAt_.elapsed() >= kReaskMs) {
      if (QProcess* p = proc_) {
        dropHelper();
        p->kill();
      }
      output_.reset();
      asked_ = false;
    }
    if (output_ == false || !startHelper()) return false;
    current_ = ++serial_;
    ready_ = false;
    serverAnsweredAt_ = -1;
    lost_ = false;
    failure_ = SoundFailure::None;
    return true;
  }
  static constexpr int kReaskMs = 3000;

  // The request ends here at once; the helper is told when it has a sound
  // under way, and must answer within kHelperAnswerMs.
  void endRequest(const char* verb) {
    const bool underWay = current_ >= 0;
    current_ = -1;
    ready_ = false;
    position_ = 0;
    duration_ = -1;
    if (!proc_ || !underWay) return;
    const qint64 seq = ++serial_;
    write(verb + (' ' + QByteArray::number(seq)));
    QElapsedTimer sent;
    sent.start();
    // A sound asked to sound whose end has not come: its tail may follow the answer.
    unanswered_.push_back({seq, sent, soundId_ >= 0});
    if (!watchdog_.isActive()) watchdog_.start(kHelperAnswerMs);
  }

  void checkAnswers() {
    if (unanswered_.empty()) return;
    const qint64 age = unanswered_.front().sent.elapsed();
    if (age >= kHelperAnswerMs) return killHelper();
    watchdog_.start(static_cast<int>(kHelperAnswerMs - age));
  }

  bool startHelper() {
    if (proc_) return true;
    if (helperProgram().isEmpty()) {
      noOutput();
      return false;
    }
    auto* p = new QProcess(&holder_);
    proc_ = p;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(p, &QProcess::readyReadStandardOutput, &holder_, [this, p] { readReports(p); });
    QObject::connect(p, &QProcess::errorOccurred, &holder_, [this, p](QProcess::ProcessError e) {
      if (e == QProcess::FailedToStart && p == proc_) {
        dropHelper();
        noOutput();
      }
    });
    QObject::connect(p, &QProcess::finished, &holder_, [this, p] {
      if (p == proc_) {
        if (current_ >= 0) lost_ = true;  // died under a sound
        dropHelper();
      }
      p->deleteLater();
    });
    p->start(helperProgram(), soundHelperArguments());
    return true;
  }

  void noOutput() {
    if (output_) return;
    output_ = false;
    answeredAt_.start();
    if (onOutputAnswer) onOutputAnswer();
  }

  void write(const QByteArray& line) {
    if (proc_) proc_->write(line + '\n');
  }

  void readReports(QProcess* p) {
    while (p == proc_ && p->canReadLine()) {
      const QList<QByteArray> w = p->readLine().trimmed().split(' ');
      const QByteArray& verb = w.value(0);
      const qint64 n = w.value(1).toLongLong();
      if (verb == "output") {
        output_ = w.value(1) == "1";
        answeredAt_.start();
        if (onOutputAnswer) onOutputAnswer();
      } else if (verb == "ready" && n == current_) {
        ready_ = true;
        if (onOutputAnswer) onOutputAnswer();
      } else if (verb == "alive" && n == current_) {
        serverAnsweredAt_ = clock().monotonicMs();
      } else if (verb == "pos" && n == current_) {
        position_ = w.value(2).toLongLong();
        duration_ = w.value(3).toLongLong();
      } else if (verb == "end" || verb == "fail") {
        if (n == current_) {
          current_ = -1;
          if (verb == "fail") failure_ = w.value(2) == "media" ? SoundFailure::Media : SoundFailure::Player;
          if (onOutputAnswer) onOutputAnswer();  // a message waiting for it goes on at once
        }
        if (n == soundId_) soundId_ = -1;
      } else if (verb == "done") {
        while (!unanswered_.empty() && unanswered_.front().seq <= n) {
          // Held that long, the server may have kept the sound's audio.
          if (unanswered_.front().sent.elapsed() >= kStaleAnswerMs) markStaleAudioRisk();
          if (unanswered_.front().sounding) noteSoundStopAnswered();
          unanswered_.pop_front();
        }
        if (unanswered_.empty()) watchdog_.stop();
      }
    }
  }

  // By its process id; QProcess reaps it when it has gone. A play sent after
  // the unanswered command goes to a new helper: a helper that was only slow
  // must not cost the message, and one held by the server holds it no longer.
  void killHelper() {
    QProcess* p = proc_;
    const qint64 replay = current_;
    markStaleAudioRisk();  // it held a stop or close of a sound under way
    dropHelper();
    p->kill();
    if (replay < 0 || opened_.isEmpty() || !startHelper()) return;
    current_ = replay;
    sendPlay();
  }

  // A play, or the load of a prepared sound (it waits for "go").
  void sendPlay() {
    write((prepared_ ? "load " : "play ") + QByteArray::number(current_) + ' ' + QUrl::toPercentEncoding(opened_));
  }

  void dropHelper() {
    proc_ = nullptr;
    current_ = -1;
    ready_ = false;
    soundId_ = -1;
    unanswered_.clear();
    watchdog_.stop();
    if (!output_) asked_ = false;  // the next helper is asked again
  }

  struct Sent {
    qint64 seq;
    QElapsedTimer sent;
    bool sounding;  // it stopped or closed a sound asked to sound
  };
  QObject holder_;  // owns the helper processes and the connections
  QProcess* proc_ = nullptr;
  QTimer watchdog_;
  std::deque<Sent> unanswered_;
  std::optional<bool> output_;
  QElapsedTimer answeredAt_;  // when output_ was last answered
  bool asked_ = false;
  QString opened_;
  qint64 serial_ = 0;    // numbers the plays, stops and closes
  qint64 current_ = -1;  // the play under way (not ended, stopped or closed); -1 none
  bool prepared_ = false;  // current_ was asked for by prepare()
  bool ready_ = false;     // the helper said current_ is set up on the output
  qint64 soundId_ = -1;    // the last request sent to sound (play or go) whose end is not reported
  bool lost_ = false;
  SoundFailure failure_ = SoundFailure::None;  // why the player gave the last request up
  std::int64_t position_ = 0, duration_ = -1;
  std::int64_t serverAnsweredAt_ = -1;  // program clock ms of current_'s last "alive"; -1 none
};

}  // namespace

bool staleAudioRisk() {
  if (staleRisk()) return true;
  const auto& players = livePlayers();
  return std::any_of(players.begin(), players.end(), [](const HelperAudioPlayer* p) { return p->answerOverdue(); });
}

bool audioStopPending() {
  const auto& players = livePlayers();
  return std::any_of(players.begin(), players.end(), [](const HelperAudioPlayer* p) { return p->answerPending(); });
}

void markStaleAudioRisk() { staleRisk() = true; }

std::int64_t lastSoundStopAnsweredAt() { return stopAnsweredAt(); }

void noteSoundStopAnswered() { stopAnsweredAt() = clock().monotonicMs(); }

void clearStaleAudioRisk() {
  staleRisk() = false;
  stopAnsweredAt() = -1;
}

// RIFF: "RIFF", size, "WAVE", then chunks of a 4-byte id, a little-endian
// 32-bit size and the data, padded to an even length. "fmt " holds the byte
// rate at offset 8; "data" holds the sound.
std::optional<std::int64_t> wavLengthMs(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  auto u32 = [](const QByteArray& b, qsizetype at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  const QByteArray head = f.read(12);
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return std::nullopt;
  std::uint32_t byteRate = 0;
  for (int chunks = 0; chunks < 64; ++chunks) {  // a damaged file cannot walk for long
    const QByteArray h = f.read(8);
    if (h.size() < 8) return std::nullopt;
    const std::uint32_t size = u32(h, 4);
    const qint64 at = f.pos();
    if (h.startsWith("fmt ")) {
      const QByteArray fmt = f.read(12);
      if (fmt.size() < 12) return std::nullopt;
      byteRate = u32(fmt, 8);
    } else if (h.startsWith("data")) {
      if (byteRate == 0) return std::nullopt;
      const std::int64_t bytes = std::min<std::int64_t>(size, f.size() - at);
      return bytes * 1000 / byteRate;
    }
    if (!f.seek(at + size + (size & 1))) return std::nullopt;
  }
  return std::nullopt;
}

std::unique_ptr<AudioPlayer> makeQtAudioPlayer() { return std::make_unique<HelperAudioPlayer>(); }

void setSoundHelperProgram(const QString& program) { helperProgram() = program; }

void SoundCeiling::start(const QString& file) {
  requestedAt_ = clock().monotonicMs();
  beganAt_ = -1;
  headerMs_ = wavLengthMs(file);
}

bool SoundCeiling::past(const AudioPlayer& player) const {
  const std::int64_t now = clock().monotonicMs();
  // The sound has begun once its position has left 0, that long ago.
  if (beganAt_ < 0 && player.started()) beganAt_ = now - player.positionMs();
  if (now - requestedAt_ < kLimitMs) return false;
  if (beganAt_ < 0) return true;  // the sound never began
  std::int64_t length = headerMs_.value_or(-1);
  if (length < 0) length = player.durationMs();
  if (length < 0) return true;  // no length known: unplayable
  return now >= beganAt_ + length + kLimitMs;
}

std::unique_ptr<AudioPlayer> makeAudioPlayer() { return factory() ? factory()() : makeQtAudioPlayer(); }

void setAudioFactory(AudioFactory f) { factory() = std::move(f); }

// A stop or close of a sound sounding: answered at once, or at catchUp()
// by a stalled system.
void FakeAudioPlayer::stopSound() {
  if (!playing()) return;
  if (stalled) {
    markStaleAudioRisk();
    stopHeld_ = stopHeld_ || playAt_ >= 0;
  } else if (playAt_ >= 0) {
    noteSoundStopAnswered();
  }
}

void FakeAudioPlayer::close() {
  log_->append(QStringLiteral("Close"));
  stopSound();
  opened_ = false;
  playAt_ = -1;
  held_ = false;
  preparedAt_ = -1;
}

bool FakeAudioPlayer::open() {
  log_->append(QStringLiteral("Open ") + file_);
  playAt_ = -1;
  held_ = false;
  preparedAt_ = -1;
  lost_ = false;
  failure_ = SoundFailure::None;
  opened_ = false;
  length_ = 0;
  if (lengths_) {
    const auto it = lengths_->find(file_);
    if (it != lengths_->end()) {
      opened_ = true;
      length_ = it->second;
    }
  }
  return opened_;
}

bool FakeAudioPlayer::play() {
  log_->append(QStringLiteral("play ") + file_);
  held_ = false;
  preparedAt_ = -1;
  if (failure_ != SoundFailure::None) return false;
  if (!opened_ || !outputs || length_ < 0) return false;
  held_ = stalled;
  playAt_ = stalled ? -1 : clock().monotonicMs();
  return true;
}

bool FakeAudioPlayer::prepare() {
  log_->append(QStringLiteral("Load ") + file_);
  playAt_ = -1;
  held_ = false;
  lost_ = false;
  failure_ = SoundFailure::None;
  if (!opened_) return false;
  if (length_ < 0 && outputs) {
    failure_ = SoundFailure::Media;  // no decoder takes it
    return true;
  }
  preparedAt_ = clock().monotonicMs();
  return true;
}

bool FakeAudioPlayer::ready() const {
  if (preparedAt_ < 0 || stalled || !outputs || length_ < 0 || readyAfterMs < 0) return false;
  if (outputAfterMs < 0 || (askedAt_ >= 0 && clock().monotonicMs() - askedAt_ < outputAfterMs)) return false;
  return clock().monotonicMs() - preparedAt_ >= readyAfterMs;
}

void FakeAudioPlayer::stop() {
  log_->append(QStringLiteral("Stop"));
  stopSound();
  playAt_ = -1;
  held_ = false;
  preparedAt_ = -1;
}

void FakeAudioPlayer::discard() {
  log_->append(QStringLiteral("Discard"));
  opened_ = false;
  playAt_ = -1;
  held_ = false;
  preparedAt_ = -1;
  askedAt_ = -1;
}

void FakeAudioPlayer::fail(SoundFailure why) {
  if (!playing()) return;
  playAt_ = -1;
  held_ = false;
  preparedAt_ = -1;
  failure_ = why;
}

void FakeAudioPlayer::die() {
  const bool underWay = playing();
  playAt_ = -1;
  held_ = false;
  preparedAt_ = -1;
  lost_ = underWay;
}

std::optional<bool> FakeAudioPlayer::hasOutput() {
  log_->append(QStringLiteral("Outputs"));
  const std::int64_t now = clock().monotonicMs();
  if (askedAt_ < 0) askedAt_ = now;
  if (outputAfterMs < 0 || now - askedAt_ < outputAfterMs) return std::nullopt;
  return outputs;
}

void FakeAudioPlayer::catchUp() {
  stalled = false;
  if (held_) playAt_ = clock().monotonicMs();
  held_ = false;
  if (std::exchange(stopHeld_, false)) noteSoundStopAnswered();
}

std::int64_t FakeAudioPlayer::positionMs() const {
  if (playAt_ < 0 || beginAfterMs < 0) return 0;
  std::int64_t end = stallAtMs >= 0 ? std::min(stallAtMs, length_) : std::int64_t{length_};
  if (endAtMs >= 0) end = std::min<std::int64_t>(end, endAtMs);
  return std::clamp<std::int64_t>(clock().monotonicMs() - playAt_ - beginAfterMs, 0, end);
}

bool FakeAudioPlayer::playing() const {
  if (held_) return true;  // loading
  // Set up, waiting for its play; a file that cannot be played ends there at once.
  if (preparedAt_ >= 0) return outputs && length_ >= 0;
  if (playAt_ < 0) return false;
  if (stallAtMs >= 0) return true;  // stopped sounding, never ends
  if (beginAfterMs < 0 || !reportsEnd) return true;  // loading for ever, or an end that never comes
  const int end = endAtMs >= 0 ? std::min(endAtMs, length_) : length_;
  return clock().monotonicMs() < playAt_ + beginAfterMs + end;
}

std::int64_t FakeAudioPlayer::serverAnsweredAtMs() const {
  if (!serverAnswers) return -1;
  const std::int64_t now = clock().monotonicMs();
  return serverSilentAt >= 0 ? std::min(now, serverSilentAt) : now;
}

std::int64_t FakeAudioPlayer::durationMs() const { return reportsDuration && started() ? length_ : -1; }

}  // namespace fd
