// The CW keyer and the WinKey on the real main window's status line: every
// text they write shows whole in the status label as laid out at 1280 x 1024,
// and a "!" that the real save step refuses leaves its report there after
// the message, while a contact that is logged leaves the echo as it was.
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "keying/cwkeyer.h"
#include "keying/keyingservice.h"
#include "keying/winkeyer.h"
#include "log/form1.h"
#include "platform/serial.h"
#include "testenv.h"

namespace fd {
namespace {

class KeyerStatusLine : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    setSerialFactory([] { return std::make_unique<FakeSerialPort>(); });
    state.ProgDir = state.FieldDayDir = dir.path();
    state.OpInitials = QStringLiteral("AB");
    auto k = std::make_unique<KeyingService>(state);
    keying = k.get();
    sv.keying = std::move(k);
  }
  void TearDown() override {
    form.reset();
    sv = Services{};
    setSerialFactory({});
  }
  // The main window as the load step lays it out on a screen of w x h pixels.
  void open(int w, int h) {
    fake->screen->w = fake->screen->workW = w * 15.0;
    fake->screen->h = fake->screen->workH = h * 15.0;
    writeFile("fdlog.dat", {});
    form = std::make_unique<Form1>(state, sv);
    sv.attach(*form);
    state.FormSizePct = 100;
    form->ScaleToScreen();
    form->AddListColumns();
    form->FillSectionGrid();
    form->book.mnuopen2();
    form->FitFormToScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void type(QWidget* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(field, text);
  }

  Services sv;
  KeyingService* keying = nullptr;
  std::unique_ptr<Form1> form;
};

TEST_F(KeyerStatusLine, EveryTextFitsTheStatusLineWholeAt1280x1024) {
  open(1280, 1024);
  const QLabel* line = form->lblDialog;
  const QRect room = line->contentsRect();
  ASSERT_GT(room.height(), 0);
  const QFontMetrics fm(line->font());
  for (const QString& text : {kCWPortLostText, kWinKeyPortLostText, kKeyboardCWOnText}) {
    const int need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text).height();
    EXPECT_LE(need, room.height()) << text.toStdString() << " in " << room.width() << "x" << room.height();
  }
}

// A call typed, class and section empty, the CW text shown, F3 "TU ! EE":
// the save step refuses, and its report stays after the message (not the
// echo of " EE", nor the end's empty text). Class and section typed, F3 again: the contact is
// logged and the echo runs to the message's end as before (the empty text).
TEST_F(KeyerStatusLine, ARefusalOfTheSaveStepStaysAfterTheMessage) {
  state.CurMode = QStringLiteral("CW");
  state.CurBand = QStringLiteral("20");
  state.KeyingType = 1;
  CWKeyer& cw = keying->cw();
  cw.set.Text[10] = QStringLiteral("1");
  cw.set.Text[11] = QStringLiteral("30");
  cw.set.Text[3] = QStringLiteral("TU ! EE");
  cw.set.Check1 = 1;
  open(1280, 1024);
  type(form->txtCall, QStringLiteral("K1ABC"));
  fake->dialogs->clear();
  QTest::keyClick(form->txtCall, Qt::Key_F3);
  // The save step's last report for an empty class and section, as Enter
  // leaves it, with its beeps ("Need Section!", "Need Class!").
  EXPECT_EQ(form->lblDialog->text().toStdString(), "Invalid Section");
  EXPECT_EQ(fake->dialogs->beeps, 2);
  EXPECT_EQ(state.QsoCount(), 0);
  EXPECT_EQ(QApplication::focusWidget(), form->txtCK);

  type(form->txtCK, QStringLiteral("2A"));
  type(form->txtSec, QStringLiteral("CT"));
  form->txtCall->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(form->txtCall, Qt::Key_F3);
  EXPECT_EQ(state.QsoCount(), 1);
  EXPECT_TRUE(readFile("fdlog.dat").startsWith("\"K1ABC\",\"2A\",\"CT\""));
  EXPECT_EQ(form->lblDialog->text().toStdString(), "");
  EXPECT_EQ(fake->dialogs->beeps, 2);
}

}  // namespace
}  // namespace fd
