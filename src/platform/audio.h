#pragma once
// The wave-file player of the voice keyer and the voice prompts: close (stop
// and free), set the file, open, play (returns at once; the file plays in the
// background), stop, and whether it is playing. A sound may also be set up
// first (prepare) and played once the output has taken it (ready), so that
// the transmitter is keyed only for a sound that can go out. "Playing" holds from play()
// until the file ends, a stop, or an error; a file that is missing or cannot
// be played, or a machine with no sound output, plays nothing and reports not
// playing at once.
// The real player never waits on the sound system: Qt Multimedia runs in a
// helper process (soundhelper.h), and every call here returns at once with
// what the helper last reported. A sound server that stops or never answers
// holds only the helper: its sound then never begins or never reports its
// end, and the callers bound both (SoundCeiling). A helper that does not
// answer a stop or close within kHelperAnswerMs is killed by its process id,
// and a new one is started for the next sound.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace fd {

// Why the player gave a sound up: Media, the file cannot be decoded; Player,
// anything else (the output failed or stopped it).
enum class SoundFailure { None, Media, Player };

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  virtual void close() = 0;                  // "Close": stops and frees the device
  void setFileName(const QString& f) { file_ = f; }
  QString fileName() const { return file_; }
  virtual bool open() = 0;                   // "Open": false when the file cannot be played
  virtual bool play() = 0;                   // "play": false when nothing will sound
  // After open(): the sound is set up on the output, silent; playing() holds
  // meanwhile. ready() once the output has taken it (a sound server that has
  // stopped holds that); play() then starts it. False when nothing will be set up.
  virtual bool prepare() = 0;
  virtual bool ready() const = 0;
  virtual void stop() = 0;                   // "Stop"
  virtual bool playing() const = 0;          // the mode reads 526
  // Whether a sound output exists: empty while the answer is awaited. The
  // real player starts its helper and asks at the first call. A "yes" is
  // kept; a "no" is asked again, by a new helper, at the next sound.
  virtual std::optional<bool> hasOutput() = 0;
  // The sound under way ended because the player went away (its helper died).
  virtual bool lost() const { return false; }
  // The last request ended because the player failed it (None until the
  // next request otherwise).
  virtual SoundFailure failure() const { return SoundFailure::None; }
  // After a sound that did not go out or was cut: the player starts afresh
  // for the next one (the real player's helper is killed, its answers forgotten).
  virtual void discard() {}
  // Called when an answer that hasOutput() or ready() awaited comes (the real player).
  std::function<void()> onOutputAnswer;
  // Since the last play(): how far the sound has got (0 until it is heard;
  // playing() also holds while the backend is still loading), whether it has
  // begun, and the length the player reports (-1 while it reports none).
  virtual std::int64_t positionMs() const = 0;
  bool started() const { return positionMs() > 0; }
  virtual std::int64_t durationMs() const = 0;
  // When (program clock, ms) the sound server last answered, asked apart
  // from the sound, since the last prepare() or play(); -1 when that is not
  // known (no answer yet, or a player that cannot tell).
  virtual std::int64_t serverAnsweredAtMs() const { return -1; }

 protected:
  QString file_;
};

// The length of a WAV file's sound from its header: the data chunk's size
// (no more than the file holds) over the fmt chunk's byte rate. Empty when
// the file cannot be read or is no RIFF WAVE file with both chunks.
std::optional<std::int64_t> wavLengthMs(const QString& file);

// How long a sound may hold PTT, or a prompt hold the keys, when the sound
// system does not answer: kLimitMs after the request while the sound has not
// begun (its position has not left 0), and once it has, its length (the WAV
// header's, else the player's) plus kLimitMs; a length still unknown by
// then counts as unplayable.
class SoundCeiling {
 public:
  static constexpr std::int64_t kLimitMs = 2000;
  // At the play request of `file`.
  void start(const QString& file);
  // Whether the play has run past its limit; notes when it began.
  bool past(const AudioPlayer& player) const;

 private:
  std::int64_t requestedAt_ = -1;
  mutable std::int64_t beganAt_ = -1;  // monotonic ms
  std::optional<std::int64_t> headerMs_;
};

// A stop or close that the sound system held, or a helper killed, may leave
// audio of the sound it ended in the server, which plays it once the server
// answers again (measured: up to about 0.12 s after it continues). The risk
// holds from such a moment (a stop or close unanswered for kStaleAnswerMs,
// a kill) until cleared by whoever has waited kStaleSettleMs past the
// server's next answer.
constexpr int kStaleAnswerMs = 100;
constexpr int kStaleSettleMs = 250;
bool staleAudioRisk();
// A stop or close sent by any player and not yet answered (the sound it
// ended may still be going out).
bool audioStopPending();
// When (program clock, ms) the sound system last answered a stop or close of
// a sound that had been started; -1 for none. Its tail may still be on its
// way to the output then.
std::int64_t lastSoundStopAnsweredAt();
void noteSoundStopAnswered();
void markStaleAudioRisk();
// The risk and the last stop's answer forgotten: waited out.
void clearStaleAudioRisk();

// The real player: Qt Multimedia in a helper process (the helper program
// set below; with none set there is no sound output).
std::unique_ptr<AudioPlayer> makeQtAudioPlayer();
constexpr int kHelperAnswerMs = 200;
// The executable started as the sound helper: the program itself, or a test's own.
void setSoundHelperProgram(const QString& program);

// A player for tests: a table of file -> length in ms (a file not in the
// table fails to open; a length below 0 opens but cannot be played), timed by
// the program clock (virtual in tests). It records every command with its
// file: "Close", "Open f", "Load f" (prepare), "play f", "Stop", "Outputs"
// for each hasOutput() and "Discard".
// Like the real player, a stop or close ends "playing" at once, however the
// sound system is doing.
class FakeAudioPlayer : public AudioPlayer {
 public:
  explicit FakeAudioPlayer(std::map<QString, int>* lengths = nullptr, QStringList* log = nullptr)
      : lengths_(lengths), log_(log ? log : &ownLog) {}
  void close() override;
  bool open() override;
  bool play() override;
  bool prepare() override;
  bool ready() const override;
  void stop() override;
  bool playing() const override;
  std::optional<bool> hasOutput() override;
  std::int64_t positionMs() const override;
  std::int64_t durationMs() const override;
  bool lost() const override { return lost_; }
  void discard() override;
  QStringList ownLog;
  bool outputs = true;  // false: a machine with no sound output
  // A sound system that misbehaves: the position leaves 0 this long after
  // play() (-1: never; it stays "loading"), the end is never reported, no
  // duration is reported.
  int beginAfterMs = 0;
  bool reportsEnd = true;
  bool reportsDuration = true;
  // The output's answer comes this long after the first hasOutput() (-1: never).
  int outputAfterMs = 0;
  // A prepared sound is ready this long after prepare() (-1: never).
  int readyAfterMs = 0;
  // The position stops here, the sound still "playing" (-1: never).
  int stallAtMs = -1;
  // A sound system that holds every command: a play does not begin until
  // catchUp(), and then only if no stop, close or other play came meanwhile;
  // nothing prepared gets ready; a stop or close of a sound under way marks
  // the stale-audio risk.
  bool stalled = false;
  void catchUp();
  // The helper dies: the sound under way ends, lost.
  void die();
  // The player fails the request under way (set up or sounding): it ends,
  // with the reason. A file of a length below 0 fails as Media when set up.
  void fail(SoundFailure why);
  // The sound ends early, reported as an end, at this position (-1: at its length).
  int endAtMs = -1;
  SoundFailure failure() const override { return failure_; }
  // The sound server's own answers (serverAnsweredAtMs): none known unless
  // serverAnswers; then it answers at every moment until serverSilentAt
  // (program clock ms; -1: throughout).
  bool serverAnswers = false;
  std::int64_t serverSilentAt = -1;
  std::int64_t serverAnsweredAtMs() const override;

 private:
  std::map<QString, int>* lengths_;
  QStringList* log_;
  bool opened_ = false;
  int length_ = 0;
  std::int64_t playAt_ = -1;  // monotonic ms; -1: not playing
  std::int64_t askedAt_ = -1;
  bool held_ = false;  // a play waiting for catchUp()
  std::int64_t preparedAt_ = -1;  // monotonic ms; -1: nothing prepared
  bool lost_ = false;
  SoundFailure failure_ = SoundFailure::None;
  bool stopHeld_ = false;  // a stop or close of a started sound, answered at catchUp()
  void stopSound();
};

// Players are made through this; tests put a factory of fakes in its place.
using AudioFactory = std::function<std::unique_ptr<AudioPlayer>()>;
std::unique_ptr<AudioPlayer> makeAudioPlayer();
void setAudioFactory(AudioFactory f);  // empty: back to the real player

}  // namespace fd
