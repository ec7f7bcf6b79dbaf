#include "keying/phonefrm_keyer.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/keylines.h"
#include "platform/platform.h"

namespace fd {

QString PhoneKeyer::toldText(Told what, int keyCode) {
  const QString key = QStringLiteral("F%1").arg(keyCode - 111);
  switch (what) {
    case Told::NoOutput: return key + QStringLiteral(" was not sent: there is no sound output.");
    case Told::NoAnswer: return key + QStringLiteral(" was not sent: the sound output does not answer.");
    case Told::CannotPlay: return key + QStringLiteral(" was not sent: the file cannot be played.");
    case Told::Stalled: return key + QStringLiteral(" was cut: the sound output stopped answering.");
    case Told::Lost: return key + QStringLiteral(" was cut: the sound player stopped.");
    case Told::PortAway:
      return QStringLiteral("The voice PTT port went away: no keying until it is back and a message is sent.");
  }
  return {};
}

PhoneKeyer::PhoneKeyer(ProgramState& state, SerialPort& commPhone) : s(state), comm_(commPhone) {
  out32 = fd::out32;
  Timer1.setInterval(40);
  Timer1.setTimerType(Qt::PreciseTimer);  // the release must follow the end within one tick
  tmrRepeat.setSingleShot(false);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  connect(&tmrRepeat, &QTimer::timeout, this, [this] { tmrRepeat_Timer(); });
}

PhoneKeyer::~PhoneKeyer() { unload(); }

AudioPlayer& PhoneKeyer::player() {
  if (!player_) {
    player_ = makeAudioPlayer();
    // A message waiting for the output goes on at once, from the event loop
    // rather than inside the player's reading.
    player_->onOutputAnswer = [this] {
      QTimer::singleShot(0, this, [this] {
        if (phase_ == Phase::Waiting) advance();
      });
    };
  }
  return *player_;
}

void PhoneKeyer::FKeyPhone(int keyCode) {
  if (keyCode < 112 || keyCode > 120) return;
  AudioPlayer& mm = player();
  mm.close();  // a message still playing stops; Timer1 releases its PTT at the next tick
  phase_ = Phase::Idle;  // and one still waiting is replaced
  ++epoch_;
  tmrRepeat.stop();  // a repeat still pending is this message now (re-armed at its end)
  const QString& box = settings.Text[static_cast<size_t>(keyCode - 112)];
  if (keyCode == 112 && boxValue(settings.txtPHLoop).value_or(0) > 0) s.PhoneRepeat = 1;
  // A name without a folder is the program folder's, whatever the current folder is.
  const bool relative = !box.trimmed().isEmpty() && QDir::isRelativePath(box) && !s.ProgDir.isEmpty();
  mm.setFileName(relative ? QDir(s.ProgDir).filePath(box) : box);
  if (mm.fileName().trimmed().isEmpty()) return;

  key_ = keyCode;
  requestedAt_ = clock().monotonicMs();
  Timer1.start();
  // A prompt sounding now would go on the air with the message: stopped at
  // once, so that a server holding its stop is known before the message is keyed.
  if (stopPrompt) stopPrompt();
  // A file that is missing: keyed for one tick, which releases it (and re-arms the repeat).
  if (!mm.open()) {
    if (keyLines() != Keying::Superseded) Timer1.start();
    return;
  }
  headerMs_ = wavLengthMs(mm.fileName());
  if (!mm.prepare()) return drop(Told::NoOutput);
  phase_ = Phase::Waiting;
  advance();
}

// Waiting and settling: what the player has said so far decides.
void PhoneKeyer::advance() {
  AudioPlayer& mm = *player_;
  const std::int64_t now = clock().monotonicMs();
  if (phase_ == Phase::Settling) {
    if (!mm.ready()) return drop(unreadyWhy());  // failed, or its helper went meanwhile
    if (now >= std::max(settleUntil_, tailUntil())) goOnAir();
    return;
  }
  if (mm.hasOutput() == false) return drop(Told::NoOutput);
  if (mm.ready()) {
    if (staleAudioRisk() || audioStopPending()) {
      // A stop still unanswered (a prompt's, the message replaced) may leave
      // its sound going out as the server answers, and audio of a sound
      // stopped while the server held it plays when the server answers
      // again, which it just has: off the air until it has gone.
      release();
      settleUntil_ = now + kStaleSettleMs;
    } else if (now < tailUntil()) {
      settleUntil_ = now;  // the tail of a sound just stopped, still on its way out
    } else {
      return goOnAir();
    }
    phase_ = Phase::Settling;
    return;
  }
  if (!mm.playing()) {
    // Ended before it was set up: a sound output or decoder that failed it,
    // or a file that is no WAV file and cannot be played (keyed for one
    // tick, as a missing file is).
    if (headerMs_ || mm.lost() || mm.failure() == SoundFailure::Player) return drop(unreadyWhy());
    phase_ = Phase::Idle;
    if (keyLines() != Keying::Superseded) Timer1.start();
    return;
  }
  if (now - requestedAt_ >= kBeginLimitMs) return drop(Told::NoAnswer);
  // The message this one replaced keeps PTT only while its stop is not held.
  if (staleAudioRisk() || now - requestedAt_ >= kHoldOverMs) release();
}

PhoneKeyer::Told PhoneKeyer::unreadyWhy() const {
  return headerMs_ && player_->failure() == SoundFailure::Media ? Told::CannotPlay : Told::NoAnswer;
}

// Until when a message about to be keyed waits for the tail of a sound
// stopped just before; a message that kept the replaced one's PTT keyed
// goes on (its hold-over).
std::int64_t PhoneKeyer::tailUntil() const {
  const std::int64_t answered = lastSoundStopAnsweredAt();
  if (answered < 0 || keyedSerial_ != Serial::None || keyedAddress_ >= 0) return -1;
  return answered + kStopTailMs;
}

// Keys the lines of the settings; Failed (nothing left keyed) when the
// parallel port cannot be written or the PTT port is away.
PhoneKeyer::Keying PhoneKeyer::keyLines() {
  if (stopPrompt) stopPrompt();  // a prompt playing now would go out on the air
  // A line still keyed by the message just closed, other than the one keyed
  // now, goes off first (the settings may have changed meanwhile).
  const bool serial = boxValue(settings.Text10).value_or(0) > 0;
  const Serial want = !serial ? Serial::None : settings.option == WaveSettings::DTR ? Serial::Dtr : Serial::Rts;
  if (keyedSerial_ != want || (keyedAddress_ >= 0 && settings.option != WaveSettings::Parallel)) release();

  if (serial) {
    if (!comm_.isOpen()) {
      // PhoneSetup's box and window run event loops of their own, in which
      // Timer1 and the repeat wait; whatever cancels or replaces the message
      // meanwhile (Esc, Exit, a signal, the close, "Test") wins.
      const QPointer<PhoneKeyer> alive(this);
      const std::uint64_t epoch = epoch_;
      const Phase before = phase_;
      phase_ = Phase::Setup;
      PhoneSetup();
      if (!alive || epoch_ != epoch) return Keying::Superseded;
      phase_ = before;
    }
    if (pttLost_) return Keying::Failed;  // its port is away: nothing keyed or played
    keyedSerial_ = want;
    setSerialKeyLine(comm_, want == Serial::Rts, true);
  }
  if (settings.option == WaveSettings::Parallel) {
    bool ok = false;
    const int base = parseParallelBase(settings.Text11, &ok);
    if (!ok || !out32 || !out32(base + 2, 3)) {
      release();  // nothing else would release the line keyed above
      return Keying::Failed;
    }
    keyedAddress_ = base + 2;
  }
  return Keying::Keyed;
}

void PhoneKeyer::goOnAir() {
  AudioPlayer& mm = *player_;
  phase_ = Phase::Idle;
  switch (keyLines()) {
    case Keying::Superseded: return;
    case Keying::Failed:
      Timer1.stop();
      mm.close();  // nothing plays unkeyed
      return;
    case Keying::Keyed: break;
  }
  clearStaleAudioRisk();  // waited for, or there was none
  ceiling_.start(mm.fileName());
  mm.play();
  phase_ = Phase::Playing;
  onAirAt_ = progressAt_ = clock().monotonicMs();
  endedAt_ = -1;
  lastPosition_ = 0;
  moves_ = 0;
  Timer1.start();  // the end's watch, from the play on
}

void PhoneKeyer::Timer1_Timer() {
  if (phase_ == Phase::Setup) return;  // the message waits for PhoneSetup's box or window
  if (phase_ == Phase::Waiting || phase_ == Phase::Settling) return advance();
  if (phase_ != Phase::Playing || !player_) return endOfMessage(false);
  AudioPlayer& mm = *player_;
  const std::int64_t now = clock().monotonicMs();
  const std::int64_t position = mm.positionMs();
  if (position != lastPosition_) {
    lastPosition_ = position;
    progressAt_ = now;
    ++moves_;
  }
  if (!mm.playing()) {
    // The player failed it or went, or it ended well short of its length.
    if (mm.lost() || mm.failure() != SoundFailure::None) return drop(Told::Lost);
    if (headerMs_ && position < *headerMs_ - kShortEndMs) return drop(Told::Lost);
    // Its last sample may still be on its way to the output.
    if (endedAt_ < 0) endedAt_ = now;
    if (now - endedAt_ < kEndTailMs) return;
    return endOfMessage(false);
  }
  // A sound that stopped advancing short of its end: the server holds it.
  // One that has reached its end and is not reported ended goes by the ceiling.
  // In its first moments the allowance counts from the keying until the
  // position has moved more than once: a single report (one that came as
  // the server stopped) shows no sound under way. GStreamer's start then
  // rests the position at the first buffer's end while the sound goes out,
  // and it rests there too on a server that stopped just after it took the
  // first buffers: a server that has not answered lately counts from the keying.
  // The player's position may run on, by its own clock, through what a
  // stopped server holds: a move more than kServerQuietMs after the server's
  // last answer is no progress.
  const std::int64_t length = headerMs_.value_or(mm.durationMs());
  const bool atEnd = length >= 0 && position >= length - Timer1.interval() * 5;
  const bool starting = position < kStartWindowMs;
  const std::int64_t answered = mm.serverAnsweredAtMs();
  const bool quiet = answered >= 0 && now - answered >= kServerQuietMs;
  const std::int64_t progress = quiet ? std::min(progressAt_, answered + kServerQuietMs) : progressAt_;
  const std::int64_t still = now - (starting && (moves_ < 2 || quiet) ? onAirAt_ : progress);
  if (!atEnd && still >= (starting ? kBeginLimitMs : kStallMs)) return drop(Told::Stalled);
  if (!ceiling_.past(mm)) return;
  endOfMessage(true);  // nor may it sound later, unkeyed
}

// The message is over: PTT released, and the repeat armed.
void PhoneKeyer::endOfMessage(bool stopPlayer) {
  phase_ = Phase::Idle;
  Timer1.stop();
  release();
  if (stopPlayer && player_) player_->stop();
  // A pause that rounds to 0 ms would replay back to back: no repeat then.
  if (s.PhoneRepeat == 1 && settings.repeatMs > 0) {
    tmrRepeat.setInterval(settings.repeatMs);
    tmrRepeat.start();
  }
}

// A message that did not go out, or was cut: PTT released, the sound
// stopped, the repeat ended, the operator told; the player starts afresh.
void PhoneKeyer::drop(Told why) {
  phase_ = Phase::Idle;
  ++epoch_;
  Timer1.stop();
  release();
  stopRepeat();
  if (player_) {
    player_->stop();
    player_->discard();
  }
  if (tell) tell(toldText(why, key_));
}

void PhoneKeyer::release() {
  if (keyedSerial_ != Serial::None) setSerialKeyLine(comm_, keyedSerial_ == Serial::Rts, false);
  keyedSerial_ = Serial::None;
  if (keyedAddress_ >= 0 && out32) out32(keyedAddress_, 2);
  keyedAddress_ = -1;
}

void PhoneKeyer::tmrRepeat_Timer() {
  if (phase_ == Phase::Setup) return;  // it fires again after another pause
  tmrRepeat.stop();
  FKeyPhone(112);
}

void PhoneKeyer::PhoneSetup() {
  const double port = boxValue(settings.Text10).value_or(0);
  if (!(port > 0)) return;  // an open port stays open
  if (s.WinKeyOpen > 0 && closeWinKey) closeWinKey();
  if (closeCwPort) closeCwPort();
  if (comm_.isOpen()) comm_.close();
  comm_.setProgramFolder(s.ProgDir);
  comm_.setCommPort(port > 2147483647.0 ? 0 : static_cast<int>(std::nearbyint(port)));
  comm_.setDTREnable(false);
  comm_.setRTSEnable(false);
  const bool opened = comm_.open();
  // Away rather than wrong: said on the status line, no box per message.
  if (!opened && serialEntryGone(s.ProgDir, comm_.commPort())) {
    portWentAway();
    return;
  }
  pttLost_ = false;
  if (opened) return;
  dialogs().beep();
  // The box runs the event loop: a cancel meanwhile (Exit, a signal, the
  // close) opens no window after it; the close may have ended the keyer.
  const QPointer<PhoneKeyer> alive(this);
  const std::uint64_t epoch = epoch_;
  dialogs().message(QStringLiteral("Invalid port."),
                    QStringLiteral("The port you have selected for Phone keying is invalid.  Please select another or "
                                   "enter 0 for none."),
                    Buttons::Ok, Icon::Information);
  if (!alive || epoch_ != epoch) return;
  if (showWindowModal && !(windowVisible && windowVisible())) {
    const std::function<void()> show = showWindowModal;  // the keyer may end while the window is up
    show();
  }
}

void PhoneKeyer::portWentAway() {
  releaseAll();
  if (pttLost_) return;
  pttLost_ = true;
  if (tell) tell(toldText(Told::PortAway, key_));
}

void PhoneKeyer::stopRepeat() {
  s.PhoneRepeat = 0;
  tmrRepeat.stop();
}

void PhoneKeyer::stopPlay() {
  phase_ = Phase::Idle;
  ++epoch_;
  release();
  if (player_) player_->stop();
}

void PhoneKeyer::cancel() {
  phase_ = Phase::Idle;
  ++epoch_;
  s.PhoneRepeat = 0;
  tmrRepeat.stop();
  Timer1.stop();
  release();
}

void PhoneKeyer::releaseAll() {
  cancel();
  if (player_) player_->stop();
}

void PhoneKeyer::unload() {
  cancel();
  if (player_) player_->close();
  comm_.close();
}

}  // namespace fd
