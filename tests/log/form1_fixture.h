/*
 * Runs the real main window offscreen with three recording services, so a test can press real keys
 * and then read back what each service was asked to do. SetUp builds the services, moves their
 * ownership into `sv` and keeps plain pointers to them; `open()` must come next, since it writes
 * the log file, builds the window on `state` and `sv`, fills its list and section grid, reads the
 * log and puts the cursor in the call field. `type()` and `key()` then send events to whichever
 * widget holds the focus at that moment, and `entry()` and `status()` read back the result.
 */
#pragma once
// The real main window shown offscreen, with fake keyers, rig and spotting
// services that record what they are asked to do, and helpers that type real
// key events into whatever field has the focus.
#include <QApplication>
#include <QStringList>
#include <QTest>

#include "log/form1.h"
#include "testenv.h"

namespace fd::test {

// Each action appends one text entry to `calls`, so a test compares the exact order of requests.
// The queries answer from the public fields, and `cwSpeedText()` always gives "25", so the
// window's speed report reads "25 WPM".
class RecordingKeying : public KeyingServices {
 public:
  QStringList calls;
  mutable int promptPolls = 0;   // promptPlaying() answers true this many more times (-1: forever)
  bool voice = false;
  int wkStatus = 0;
  void blindKeyPhone(const QString& q) override { calls << "prompt " + q; }
  // A positive count is decremented on each poll that answers true, and zero answers false. A
  // negative count is never decremented, so it answers true on every call.
  bool promptPlaying() const override {
    if (promptPolls == 0) return false;
    if (promptPolls > 0) --promptPolls;
    return true;
  }
  // Only the value of `k` is recorded. It is not changed, so the caller sees the number it passed.
  void fKeyPhone(int& k) override { calls << QString("phone %1").arg(k); }
  bool voiceOnAir() const override { return voice; }
  void stopVoice() override { calls << "stopVoice"; }
  void disablePhoneRepeat() override { calls << "disablePhoneRepeat"; }
  void fKeyCW(int& k) override { calls << QString("cw %1").arg(k); }
  void loopThroughCWBuffer() override { calls << "loop"; }
  void cwSpeedUp() override { calls << "speedUp"; }
  void cwSpeedDown() override { calls << "speedDown"; }
  QString cwSpeedText() const override { return "25"; }
  void disableCWRepeat() override { calls << "disableCWRepeat"; }
  void wkClearBuf() override { calls << "wkClearBuf"; }
  int wkGetStatus() override { return wkStatus; }
  void wkBackspace() override { calls << "wkBackspace"; }
  void setDigitalCall(const QString& t) override { calls << "digCall " + t; }
  void setDigitalKey(const QString& t) override { calls << "digKey " + t; }
  void showCWStrings() override { calls << "showCWStrings"; }
  void showCWSetup(bool modal) override { calls << QString("showCWSetup %1").arg(modal); }
  void showPhoneSetup(bool modal) override { calls << QString("showPhoneSetup %1").arg(modal); }
};

class RecordingRig : public RigServices {
 public:
  QStringList calls;
  void showRigInterface() override { calls << "showRigInterface"; }
  void showPrivileges() override { calls << "showPrivileges"; }
  void showRigTune() override { calls << "showRigTune"; }
};

class RecordingSpots : public SpotServices {
 public:
  QStringList calls;
  void showSpottingSetup() override { calls << "showSpottingSetup"; }
  void showSpectrumMap() override { calls << "showSpectrumMap"; }
};

// After SetUp, `keying`, `rig` and `spots` point into `sv`, which owns the services. The pointers
// stay usable for as long as `sv` lives.
class RoadForm : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    auto k = std::make_unique<RecordingKeying>();
    auto r = std::make_unique<RecordingRig>();
    auto sp = std::make_unique<RecordingSpots>();
    keying = k.get();
    rig = r.get();
    spots = sp.get();
    sv.keying = std::move(k);
    sv.rig = std::move(r);
    sv.spots = std::move(sp);
    // Set before `open()` builds the window, so the window finds these colours already in `state`.
    state.WorkedColor = rgbValue(0, 0, 255);
    state.RemainingColor = rgbValue(128, 0, 0);
    state.OpInitials = "AB";
  }
  void TearDown() override {
    // The window is hidden and then destroyed here, while `sv` and the services it uses still
    // exist.
    if (form) form->hide();
    form.reset();
  }

  // Opens the window on a log file holding these lines, cursor in the call field.
  void open(const QByteArray& logLines = {}) {
    // Written before the window is built, so that `mnuopen2()` reads exactly these lines.
    writeFile("fdlog.dat", logLines);
    form = std::make_unique<Form1>(state, sv);
    form->AddListColumns();
    // Makes sure the list has the nine headers that the tests index by, even when
    // `AddListColumns()` gave fewer.
    if (form->ListView1->columnCount() < 9)
      form->ListView1->setHeaderLabels({"Rec#", "Call", "Class", "Sec", "Date", "Time", "Bnd", "Mode", "Opr"});
    form->FillSectionGrid();
    // Indices run from 1 to `SecTotal`, and slot 0 is never touched. Any label still reading "WWW"
    // takes its section name from `state.SecName`.
    for (int i = 1; i <= state.SecTotal; ++i)
      if (form->Label10[static_cast<size_t>(i)]->text() == "WWW") form->Label10[static_cast<size_t>(i)]->setText(state.SecName[i]);
    form->book.mnuopen2();
    form->show();
    // A fatal failure here ends only `open()`. The test body still runs after it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtCall->setFocus(Qt::OtherFocusReason);
    // Clears the record of calls and dialogs made while the window was being built, so a test sees
    // only what its own keys caused.
    keying->calls.clear();
    fake->dialogs->clear();
  }

  QWidget* focused() const { return QApplication::focusWidget(); }

  // Types into the focused widget, one real key event per character:
  // ' ' Space, '\r' Enter, '<' Left arrow, '\x1b' Esc, '\b' Backspace.
  void type(const QString& keys) {
    for (QChar c : keys) {
      // The focus is read again for each character, because a key such as Space or Enter can move
      // the cursor to another field.
      QWidget* w = focused();
      ASSERT_NE(w, nullptr);
      switch (c.unicode()) {
        case '\r': QTest::keyClick(w, Qt::Key_Return); break;
        case '<': QTest::keyClick(w, Qt::Key_Left); break;
        case 0x1b: QTest::keyClick(w, Qt::Key_Escape); break;
        case '\b': QTest::keyClick(w, Qt::Key_Backspace); break;
        // Every other character goes through QTest's `char` overload, which picks the key from the
        // character and sends it as text.
        default: QTest::keyClick(w, static_cast<char>(c.unicode())); break;
      }
    }
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focused(), k, m); }

  QStringList entry() const { return {form->txtCall->text(), form->txtCK->text(), form->txtSec->text()}; }
  QString status() const { return form->lblDialog->text(); }

  Services sv;
  RecordingKeying* keying = nullptr;
  RecordingRig* rig = nullptr;
  RecordingSpots* spots = nullptr;
  std::unique_ptr<Form1> form;
};

}  // namespace fd::test
