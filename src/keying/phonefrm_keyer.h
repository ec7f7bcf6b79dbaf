#pragma once
// The voice keyer: a wave file per function key F1-F9, played while the PTT
// line is keyed (RTS or DTR of a serial port, or the parallel port's strobe),
// with the F1 message repeating after a pause until cancelled. The settings
// are the window's boxes (WaveSettings); the window (PhoneFrm) stays thin.
// The end of a message is found by polling the player every 40 ms (Timer1).
// Nothing here waits on the sound system: the player's calls return at once.
//
// PTT is keyed only for a sound that can go out. A message is first set up
// on the sound output, unkeyed (the player's prepare); PTT is keyed once the
// output has taken it (ready), and the sound then started, so PTT leads the
// first sample by the output's start-up (about 0.15 to 0.3 s), and is released
// kEndTailMs after the player reports the end. Where audio of
// an earlier sound may still sit in a server that held its stop
// (staleAudioRisk), PTT waits kStaleSettleMs past the ready as well, and
// after a stop of a sound that had started, kStopTailMs past its answer. A
// message not ready within kBeginLimitMs of its request, or whose output is
// missing, is not sent; one whose sound stops advancing for kStallMs, whose
// player fails or dies, or that ends well short of its length, is cut.
// Either ends a running repeat and is told once on the main window's status
// line (`tell`), and the player starts afresh for the next message. A message replacing one on the air keeps its PTT
// keyed while it gets ready, unless the old sound's stop is held.
// A file that is missing or cannot be played keys PTT for one tick, as ever.
// A sound whose end is never reported lets PTT go at its SoundCeiling.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/state.h"
#include "keying/phonefrm_settings.h"
#include "platform/audio.h"
#include "platform/serial.h"

namespace fd {

class PhoneKeyer : public QObject {
 public:
  static constexpr std::int64_t kBeginLimitMs = SoundCeiling::kLimitMs;
  // A sound is cut when its position has not moved for kStallMs; while it is
  // in its first kStartWindowMs, for kBeginLimitMs: GStreamer's stream start
  // may rest the position there that long (measured up to 1.7 s on a null
  // sink, and past 2 s after the keying with the pipe sink of the real-server
  // rows, at the first buffer's end: 120 to 256 ms). That allowance counts
  // from the keying while the position has moved once at most, or while the
  // sound server has not answered the player for kServerQuietMs (a server
  // stopped as the sound started, whose first buffers moved the position
  // and then rest); otherwise from the position's last move. A move more
  // than kServerQuietMs after the server last answered counts for nothing
  // (the player's clock running on through what a stopped server holds).
  static constexpr std::int64_t kStallMs = 1000;
  static constexpr std::int64_t kStartWindowMs = 300;
  static constexpr std::int64_t kServerQuietMs = 500;
  // The longest a replaced message's PTT stays keyed for the next one.
  static constexpr std::int64_t kHoldOverMs = 300;
  // After the sound system answered a stop or close of a sound that had
  // started, the stopped sound's last audio may still reach the output for
  // this long: a message not keyed yet keys PTT no sooner. Measured from the
  // stop's answer to its last sample at a card-paced sink: at most 74 ms,
  // idle, with both cores busy, and with 50-100 ms server stalls around it.
  static constexpr std::int64_t kStopTailMs = 100;
  // A sound that ends more than this short of its WAV header's length was cut.
  static constexpr std::int64_t kShortEndMs = 500;
  // The player reports a sound's end up to about 45 ms before its last
  // sample leaves a card-paced output: PTT stays keyed this long past the
  // first tick that sees the end, so the message's last syllable goes out.
  static constexpr std::int64_t kEndTailMs = 80;

  // What the keyer says on the main window's status line, with a beep.
  enum class Told { NoOutput, NoAnswer, CannotPlay, Stalled, Lost, PortAway };
  // The text, for the message of keyCode (F1 to F9).
  static QString toldText(Told what, int keyCode);

  // commPhone: the voice keyer's PTT port, which the other keyers close to take the line.
  PhoneKeyer(ProgramState& state, SerialPort& commPhone);
  ~PhoneKeyer() override;

  WaveSettings settings;

  // Seams to the window and the other keyers.
  std::function<bool()> windowVisible;               // PhoneFrm shown
  std::function<void()> showWindowModal;             // PhoneFrm shown modally
  std::function<void()> closeWinKey;                 // frmWinKey.cmdCloseWinkey_Click
  std::function<void()> closeCwPort;                 // the CW key line's serial port
  std::function<void()> stopPrompt;                  // a voice prompt playing, stopped before PTT is keyed
  std::function<void(const QString&)> tell;          // the status line, with a beep: a message not sent or cut, the port away
  // Out32: one byte to an I/O port (the shared parallel handle); false when
  // the port cannot be written. Tests put a recorder in its place.
  std::function<bool(int address, int value)> out32;

  void FKeyPhone(int keyCode);
  void Timer1_Timer();
  void tmrRepeat_Timer();
  void PhoneSetup();
  // The PTT port went away (its device vanished, or an open found the entry
  // it had opened through gone): cancelled and the play stopped, told once
  // per loss on the status line with a beep. The next message sent once the
  // port is back opens it.
  void portWentAway();
  void stopRepeat();                  // "Stop": PhoneRepeat 0, tmrRepeat off
  void disableRepeat() { tmrRepeat.stop(); }
  bool playing() const { return player_ && player_->playing(); }
  // A line keyed, or a message waiting, loading or playing: a sound now would go on the air.
  bool onAir() const {
    return phase_ != Phase::Idle || keyedSerial_ != Serial::None || keyedAddress_ >= 0 || playing();
  }
  void setRepeatMs(int ms) { settings.repeatMs = ms; }
  // Each of these drops a message waiting for the output and releases PTT
  // before it touches the player.
  // Esc: PTT released, then the play stopped; Timer1 ends it at its next tick.
  void stopPlay();
  // Repeat and Timer1 stopped, PTT released; the player is left as it is.
  void cancel();
  // Cancelled, then the play stopped.
  void releaseAll();
  // The window's unload: cancelled, then the player closed and the port closed.
  void unload();

  SerialPort& CommPhone() { return comm_; }
  AudioPlayer& player();
  QTimer Timer1;
  QTimer tmrRepeat;

 private:
  // Idle: nothing under way (a running Timer1 then ends the last message).
  // Waiting: set up on the output, unkeyed. Settling: ready, unkeyed until
  // settleUntil_. Setup: the lines being keyed, inside PhoneSetup's box or
  // window (their event loops run Timer1 and tmrRepeat, which wait).
  // Playing: keyed and sounding.
  enum class Phase { Idle, Waiting, Settling, Setup, Playing };
  // What keyLines() did. Superseded: while PhoneSetup's box or window was up
  // the message was cancelled or replaced, or the keyer went: the caller
  // touches nothing more.
  enum class Keying { Keyed, Failed, Superseded };
  void release();
  Keying keyLines();
  void advance();
  void goOnAir();
  void endOfMessage(bool stopPlayer);
  void drop(Told why);
  Told unreadyWhy() const;
  std::int64_t tailUntil() const;
  Phase phase_ = Phase::Idle;
  std::uint64_t epoch_ = 0;         // counts the messages started, cancelled and dropped
  int key_ = 112;                   // the message's function key
  std::optional<std::int64_t> headerMs_;  // its length by its WAV header; none: no WAV file
  std::int64_t requestedAt_ = -1;   // monotonic ms
  std::int64_t settleUntil_ = -1;
  std::int64_t onAirAt_ = -1;       // keyed and played
  std::int64_t progressAt_ = -1;    // the position last moved (or the sound started)
  std::int64_t endedAt_ = -1;       // the first tick that found the sound ended; -1 none
  std::int64_t lastPosition_ = 0;
  int moves_ = 0;                   // changes of the position since the keying
  bool pttLost_ = false;          // the PTT port's loss told; cleared by its next open
  SoundCeiling ceiling_;
  ProgramState& s;
  SerialPort& comm_;
  std::unique_ptr<AudioPlayer> player_;
  // What was keyed, remembered so that the release hits the same lines even
  // when the settings change while the message plays.
  enum class Serial { None, Rts, Dtr };
  Serial keyedSerial_ = Serial::None;
  int keyedAddress_ = -1;
};

}  // namespace fd
