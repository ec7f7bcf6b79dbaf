// The program's side of the sound helper's wire, against a scripted helper:
// a failure report ends the request with its reason, and the answer to a stop
// of a sound asked to sound is noted (its tail may follow), while the answer
// to a stop of a sound only set up is not.
#include <QFile>
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "testenv.h"

namespace fd {
namespace {

// Answers at once: a load of a file named "*media*" or "*player*" fails with
// that reason, any other is ready; a go reports a position, and for a file
// named "*cut*" then fails; a stop or close ends the request and is done.
const char kHelper[] = R"(#!/bin/bash
cur=; file=
while read -r verb n path; do
  case "$verb" in
    output) echo "output 1" ;;
    load) cur=$n; file=$path
      case "$path" in
        *media*) echo "fail $n media"; cur= ;;
        *player*) echo "fail $n player"; cur= ;;
        *) echo "ready $n" ;;
      esac ;;
    go) echo "pos $n 300 1000"
      case "$file" in *cut*) echo "fail $n player"; cur= ;; esac ;;
    stop|close) [ -n "$cur" ] && echo "end $cur"; cur=; echo "done $n" ;;
  esac
done
)";

class HelperWire : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    writeFile("helper.sh", kHelper);
    QFile(path("helper.sh")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setSoundHelperProgram(path("helper.sh"));
    setAudioFactory({});
    player = makeAudioPlayer();
  }
  void TearDown() override {
    player.reset();
    setSoundHelperProgram(QString());
  }
  // Set up on the output: true once ready, false once it ended.
  bool load(const QString& name) {
    writeFile(name, "RIFF");
    player->setFileName(path(name));
    if (!player->open() || !player->prepare()) return false;
    test::pump([this] { return player->ready() || !player->playing(); }, 3000);
    return player->ready();
  }

  std::unique_ptr<AudioPlayer> player;
};

TEST_F(HelperWire, AFailureEndsTheRequestWithItsReason) {
  const struct {
    const char* file;
    bool ready;
    SoundFailure before, after;  // at the load's answer, and after the go
  } cases[] = {
      {"bad-media.wav", false, SoundFailure::Media, SoundFailure::Media},
      {"bad-player.wav", false, SoundFailure::Player, SoundFailure::Player},
      {"cut.wav", true, SoundFailure::None, SoundFailure::Player},
      {"good.wav", true, SoundFailure::None, SoundFailure::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(load(QString::fromLatin1(c.file)), c.ready);
    EXPECT_EQ(player->failure(), c.before);
    EXPECT_EQ(player->playing(), c.ready);
    if (!c.ready) continue;
    ASSERT_TRUE(player->play());
    test::pump([this] { return player->positionMs() > 0; }, 3000);
    test::pump([this] { return !player->playing(); }, c.after == SoundFailure::None ? 100 : 3000);
    EXPECT_EQ(player->failure(), c.after);
    EXPECT_EQ(player->playing(), c.after == SoundFailure::None);  // the good one sounds on
    EXPECT_EQ(player->positionMs(), 300);  // the last position heard stays
    player->close();
  }
}

TEST_F(HelperWire, TheAnswerToAStopOfASoundingSoundIsNoted) {
  clearStaleAudioRisk();
  ASSERT_TRUE(load("set-up.wav"));
  player->stop();  // never asked to sound
  test::pump([] { return !audioStopPending(); }, 3000);
  EXPECT_EQ(lastSoundStopAnsweredAt(), -1);

  ASSERT_TRUE(load("sounding.wav"));
  ASSERT_TRUE(player->play());
  test::pump([this] { return player->positionMs() > 0; }, 3000);
  fake->clock->advanceMs(500);
  const std::int64_t stoppedAt = fake->clock->monotonicMs();
  player->stop();
  EXPECT_TRUE(audioStopPending());
  ASSERT_TRUE(test::pump([] { return !audioStopPending(); }, 3000));
  EXPECT_EQ(lastSoundStopAnsweredAt(), stoppedAt);
  clearStaleAudioRisk();
  EXPECT_EQ(lastSoundStopAnsweredAt(), -1);
}

}  // namespace
}  // namespace fd
