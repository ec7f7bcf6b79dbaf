// The spotting setup window against a fake serial port and a fake socket.
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "fakemainwindow.h"
#include "platform/serial.h"
#include "spots/packetspotfrm.h"
#include "spots/spotservice.h"
#include "spots/telnetsocket.h"
#include "testenv.h"

namespace fd {
namespace {

// The settings file for the TNC transport, byte for byte as Done is expected to write it back;
// loading it gives the serial settings and checked options that the TNC test asserts.
const QByteArray kTncFile =
    "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"TNC\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n\"\"\r\n\"\"\r\n";
// The settings file for the Telnet transport; one test keeps only its first thirteen lines to make
// a file that stops short.
const QByteArray kTelnetFile =
    "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n#TRUE#\r\n\"\"\r\n\"7300\"\r\n\"127.0.0.1\"\r\n";
// One whole spot line ending in CR LF; the tests split it after 30 and after 40 characters to
// check that a spot arriving in pieces is posted once, when complete.
const QString kSpot = QStringLiteral("DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2                    1234Z\r\n");

// Fixture that lets each test open serial and Telnet links through fake objects and inspect them
// afterwards.
class SpotWindow : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Each factory records the last object it made, so port and sock point at whatever the window
    // created most recently; the window owns it through the returned unique_ptr.
    setSerialFactory([this] {
      auto p = std::make_unique<FakeSerialPort>();
      port = p.get();
      return p;
    });
    setTelnetSocketFactory([this] {
      auto p = std::make_unique<FakeTelnetSocket>();
      sock = p.get();
      return p;
    });
    // Spots are posted into main.view.list, so the service is attached to the main window before
    // any load; the AGW seam records the commands sent on unload.
    svc.attach(main);
    svc.agwSeam = &agw;
  }
  void TearDown() override {
    // Unloading first lets the window close its links while the factories are still set; clearing
    // them afterwards keeps a later test from writing into this fixture's pointers.
    svc.unload(SideWindow::PacketSpotfrm);
    setSerialFactory({});
    setTelnetSocketFactory({});
  }
  PacketSpotfrm* load() { return svc.loadSpotWindow(); }

  // Members are built in declaration order: state, in the base class, exists before main and svc,
  // which both take it.
  test::FakeMainWindow main{&state};
  SpotService svc{state};
  RecordingAgwSeam agw;
  FakeSerialPort* port = nullptr;
  FakeTelnetSocket* sock = nullptr;
};

TEST_F(SpotWindow, NoFileLeavesTheCreatedStateAndOpensNothing) {
  PacketSpotfrm* w = load();
  EXPECT_EQ(w->windowTitle(), QStringLiteral(" DX Spotting Setup"));
  EXPECT_EQ(w->List1->count(), 4);
  EXPECT_EQ(w->List1->currentRow(), -1);
  EXPECT_TRUE(w->Transport.isEmpty());
  EXPECT_FALSE(w->txtSent->isEnabled());
  EXPECT_FALSE(w->listening());
  // Port is dereferenced here, so the window has created its serial port even with no file; it has
  // just never opened it.
  EXPECT_EQ(port->opens, 0);
  EXPECT_EQ(w->intake.RxBuffer, QStringLiteral("\n"));
}

TEST_F(SpotWindow, TncFileIsAppliedAndTheLinkOpensWithItsSettings) {
  writeFile("PackSpot.txt", kTncFile);
  PacketSpotfrm* w = load();
  EXPECT_EQ(w->List1->currentItem()->text(), QStringLiteral("TNC"));
  EXPECT_TRUE(w->optComm[0]->isChecked());
  EXPECT_TRUE(w->optBaud[3]->isChecked());
  EXPECT_TRUE(w->optHandshake[2]->isChecked());
  EXPECT_EQ(w->txtHex->text(), QStringLiteral("03"));
  EXPECT_TRUE(w->listening());
  ASSERT_TRUE(port->isOpen());
  EXPECT_EQ(port->commPort(), 1);
  EXPECT_EQ(port->settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(port->handshaking(), 2);
  EXPECT_TRUE(port->rtsEnable());
  EXPECT_FALSE(port->dtrEnable());
  EXPECT_TRUE(w->Timer1.isActive());
  EXPECT_EQ(w->monitorText(), QStringLiteral("** Attempting to Open Port **\r\n\r\n** TNC Serial Port Open **\r\n\r\n"));
  EXPECT_EQ(w->Label6->text(), QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));

  // Lines in odd chunks arrive through the timer as spots.
  port->pending = kSpot.left(30).toLatin1();
  // The timer handler is called directly to poll the port once; the first 30 characters hold no
  // complete line, so nothing is posted yet.
  w->Timer1_Timer();
  EXPECT_EQ(main.view.list.topLevelItemCount(), 0);
  // The rest of the spot plus a non-spot announcement: only the spot adds a row, but both lines
  // are echoed to the monitor.
  port->pending = kSpot.mid(30).toLatin1() + "To ALL de K1TTT: hi\r\n";
  w->Timer1_Timer();
  ASSERT_EQ(main.view.list.topLevelItemCount(), 1);
  EXPECT_EQ(main.view.list.topLevelItem(0)->text(0), QStringLiteral("JA1ABC"));
  EXPECT_TRUE(w->monitorText().endsWith(kSpot + QStringLiteral("To ALL de K1TTT: hi\r\n")));
  // The same spot again within the tail: neither shown nor posted.
  port->pending = kSpot.toLatin1();
  w->Timer1_Timer();
  EXPECT_EQ(main.view.list.topLevelItemCount(), 1);

  // Enter sends the text and CR.
  w->txtSent->setText(QStringLiteral("sh/dx"));
  // 13 is Enter; the handler sets it to 0 to consume the key, writes the text with CR alone on the
  // TNC link and clears the box.
  int k = 13;
  w->txtSent_KeyPress(k);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(port->written, QByteArray("sh/dx\r"));
  EXPECT_TRUE(w->txtSent->text().isEmpty());

  // Done writes the file as read.
  QFile::remove(path("PackSpot.txt"));
  w->cmdDone_Click();
  EXPECT_EQ(readFile("PackSpot.txt"), kTncFile);
  EXPECT_EQ(main.prefSaves, 1);
  EXPECT_FALSE(w->isVisible());
}

// A file that stops short: the values read stand in the window and Done
// writes them back; no control was set from the file.
TEST_F(SpotWindow, AShortFileKeepsWhatWasReadForTheNextSave) {
  // split('\n') leaves each piece's '\r' in place, so adding '\n' back restores the CR LF lines;
  // the thirteen lines drop the file's last line.
  const QList<QByteArray> lines = kTelnetFile.split('\n');
  QByteArray thirteen;
  for (int i = 0; i < 13; ++i) thirteen += lines[i] + '\n';
  writeFile("PackSpot.txt", thirteen);
  PacketSpotfrm* w = load();
  EXPECT_EQ(w->Transport, QStringLiteral("Telnet"));
  EXPECT_EQ(w->List1->currentRow(), -1);
  EXPECT_TRUE(w->txtTelnetPort->text().isEmpty());
  w->cmdDone_Click();
  // Done writes all fourteen lines: the Transport read from the file is kept, while the TRUE flag
  // and the port number read come back as the unset controls give them.
  EXPECT_EQ(readFile("PackSpot.txt"), QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"Telnet\"\r\n0\r\n0\r\n0\r\n"
                                                 "#FALSE#\r\n\"\"\r\n\"\"\r\n\"\"\r\n"));
}

// The host, port and TNC command boxes are saved between quotes: a double
// quote typed or pasted into them goes nowhere.
TEST_F(SpotWindow, NoDoubleQuoteStaysInTheQuotedBoxes) {
  PacketSpotfrm* w = load();
  w->show();
  // Each row types, then pastes, the same quoted text into one box and expects the quotes gone.
  const struct { const char* name; KeyBox* box; const char* text; const char* want; } rows[] = {
      {"TNC hex character", w->txtHex, "\"0\"3", "03"},
      {"telnet host", w->txtTelnetHost, "\"dx.example.org\"", "dx.example.org"},
      {"telnet port", w->txtTelnetPort, "\"73\"00\"", "7300"},
  };
  for (const auto& r : rows) {
    r.box->setEnabled(true);  // as the transport that uses it leaves it
    r.box->clear();
    // Text arrives by two routes, typed key by key through QTest and pasted through the context
    // menu, and both must drop the quotes.
    QTest::keyClicks(r.box, r.text);
    EXPECT_EQ(r.box->text().toStdString(), r.want) << r.name << ", typed";
    r.box->clear();
    test::pasteByMenu(r.box, QString::fromLatin1(r.text));
    EXPECT_EQ(r.box->text().toStdString(), r.want) << r.name << ", pasted";
  }
}

TEST_F(SpotWindow, LowerCaseFileSelectsTheSameOptions) {
  QByteArray lower = kTncFile;
  // Lower-cases the transport name and every "N" field; the TNC row and the options are still
  // found, so the file is matched without regard to case.
  lower.replace("\"TNC\"", "\"tnc\"").replace("\"N\"", "\"n\"");
  writeFile("PackSpot.txt", lower);
  PacketSpotfrm* w = load();
  EXPECT_EQ(w->List1->currentItem()->text(), QStringLiteral("TNC"));
  EXPECT_TRUE(w->optParity[1]->isChecked());
  EXPECT_TRUE(w->optPower[0]->isChecked());
  EXPECT_TRUE(port->isOpen());
}

TEST_F(SpotWindow, TelnetFileWithPortZeroOpensTheLinkOnFirstShowing) {
  writeFile("PackSpot.txt", kTelnetFile);
  // Showing with no window yet creates it, loads the file and opens the link.
  svc.showSpottingSetup();
  PacketSpotfrm* w = svc.spotWindow();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->List1->currentItem()->text(), QStringLiteral("Telnet"));
  EXPECT_TRUE(w->OptList->isChecked());
  EXPECT_EQ(w->txtTelnetHost->text(), QStringLiteral("127.0.0.1"));
  for (QRadioButton* b : w->optComm) EXPECT_FALSE(b->isChecked());
  // The Telnet link connects once, to the host and port from the file.
  EXPECT_EQ(sock->connects, 1);
  EXPECT_EQ(sock->remotePort, 7300);
  EXPECT_EQ(w->monitorText(), QStringLiteral("Attempting connection to: 127.0.0.1:7300\r\n\r\n"));
  EXPECT_EQ(w->Label6->text(), QStringLiteral("Type text to send and press enter:"));
  EXPECT_FALSE(w->chkDX->isChecked());
  // The typed call goes out with CR LF.
  w->txtSent->setText(QStringLiteral("N0CALL"));
  int k = 13;
  w->txtSent_KeyPress(k);
  // Telnet lines end in CR LF, where the TNC link got CR alone.
  EXPECT_EQ(sock->sent, QByteArray("N0CALL\r\n"));
  // A spot split across reads is posted once, whole.
  sock->deliver(kSpot.left(40).toLatin1());
  sock->deliver(kSpot.mid(40).toLatin1());
  EXPECT_EQ(main.view.list.topLevelItemCount(), 1);
  // The cluster closing the connection closes the port.
  sock->onClosedByPeer();
  EXPECT_FALSE(w->listening());
  EXPECT_TRUE(w->monitorText().endsWith(QStringLiteral("\r\n\r\n** Port Closed **")));
  EXPECT_FALSE(w->Timer1.isActive());
  // A close by the peer does not beep; a rejected connection, in the next test, beeps once.
  EXPECT_EQ(fake->dialogs->beeps, 0);
  // Showing again does not create it afresh.
  svc.showSpottingSetup();
  EXPECT_EQ(svc.spotWindow(), w);
  EXPECT_EQ(sock->connects, 1);
}

TEST_F(SpotWindow, TelnetErrorsAndSendingBeforeTheConnection) {
  writeFile("PackSpot.txt", kTelnetFile);
  PacketSpotfrm* w = load();
  // Closing the socket before it connects means the text is dropped and the box cleared, with a
  // wait message in the monitor.
  sock->close();  // not yet connected
  w->txtSent->setText(QStringLiteral("N0CALL"));
  int k = 13;
  w->txtSent_KeyPress(k);
  EXPECT_TRUE(sock->sent.isEmpty());
  EXPECT_TRUE(w->txtSent->text().isEmpty());
  EXPECT_TRUE(w->monitorText().endsWith(
      QStringLiteral("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n")));
  // The monitor is reset so the error text that follows can be compared in full.
  w->intake.setMonitor(QStringLiteral("Attempting connection to: 127.0.0.1:7300\r\n\r\n"));
  sock->onError(10061);
  EXPECT_EQ(w->monitorText(), QStringLiteral("Attempting connection to: 127.0.0.1:7300\r\n\r\nERROR: Connection is "
                                             "forcefully rejected.\r\n\r\n** Port Closed **"));
  EXPECT_FALSE(w->listening());
  EXPECT_EQ(fake->dialogs->beeps, 1);
  // The message table.
  EXPECT_EQ(winsockMessage(10060), winsockMessage(10058));
  EXPECT_EQ(winsockMessage(10059), QStringLiteral("Error number 10059"));
  EXPECT_EQ(winsockMessage(10054), QStringLiteral("ERROR: The connection is reset by remote side.!"));
  EXPECT_EQ(winsockNumber(QAbstractSocket::HostNotFoundError), 11001);
  EXPECT_EQ(winsockNumber(QAbstractSocket::SocketAccessError), 3);
}

TEST_F(SpotWindow, ChoosingTncByHandAppliesItsDefaultsAndLoadingDoesNot) {
  QByteArray file = kTncFile;
  // The replacements change the baud and handshake values in the file, which the first two checks
  // show the load applied.
  file.replace("\"9600\"", "\"4800\"").replace("\r\n3\r\n0\r\n#", "\r\n1\r\n0\r\n#");
  writeFile("PackSpot.txt", file);
  PacketSpotfrm* w = load();
  EXPECT_TRUE(w->optBaud[2]->isChecked());
  EXPECT_TRUE(w->optHandshake[0]->isChecked());
  w->optPower[2]->setChecked(true);
  w->chkDX->setChecked(true);
  w->List1->setCurrentRow(0);  // None: closes the link, all six blocks
  EXPECT_FALSE(w->listening());
  EXPECT_FALSE(port->isOpen());
  EXPECT_TRUE(w->monitorText().startsWith(QStringLiteral("Use this form to configure")));
  EXPECT_FALSE(w->txtSent->isEnabled());
  // Picking TNC by hand resets baud, handshake, parity, hex character and the DX box to TNC
  // defaults, but keeps the comm port and power options chosen before.
  w->List1->setCurrentRow(1);
  EXPECT_TRUE(w->optBaud[3]->isChecked());
  EXPECT_TRUE(w->optHandshake[2]->isChecked());
  EXPECT_TRUE(w->optParity[1]->isChecked());
  EXPECT_TRUE(w->optComm[0]->isChecked());  // port and power line kept
  EXPECT_TRUE(w->optPower[2]->isChecked());
  EXPECT_EQ(w->txtHex->text(), QStringLiteral("03"));
  EXPECT_FALSE(w->chkDX->isChecked());
  EXPECT_FALSE(w->chkConvToHex->isEnabled());
}

TEST_F(SpotWindow, HelpAndPromptPerTransport) {
  PacketSpotfrm* w = load();
  const QString prompt0 = w->Label6->text();
  // Each transport row shows its own help text; only None and AGW mention the AGW connect
  // commands, and None leaves the prompt as created.
  const struct { int row; const char* first; const char* prompt; bool agwText; } rows[] = {
      {0, "Use this form", nullptr, true},
      {1, "To use a Packet TNC", "Send text  (Ctrl C or Esc for TNC Command mode):", false},
      {2, "If you have an Internet", "Type text to send and press enter:", false},
      {3, "This program will also", "Send text (use : to send cmds such as :C Varik or :D)", true},
  };
  for (const auto& r : rows) {
    w->List1->setCurrentRow(r.row);
    EXPECT_TRUE(w->monitorText().startsWith(QString::fromLatin1(r.first))) << r.row;
    EXPECT_EQ(w->monitorText().contains(QStringLiteral(":C Varik     or to disconnect :D\r\n\r\n")), r.agwText);
    EXPECT_TRUE(w->monitorText().endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(w->Label6->text(), r.prompt ? QString::fromLatin1(r.prompt) : prompt0) << r.row;
  }
}

TEST_F(SpotWindow, WindowRules) {
  PacketSpotfrm* w = load();
  // Close Port while "Listening" is hidden writes nothing.
  w->List1->setCurrentRow(1);
  const QString before = w->monitorText();
  w->Command2_Click();
  EXPECT_EQ(w->monitorText(), before);
  // Esc on TNC with the link closed: opens, then sends the command character.
  w->optComm[2]->setChecked(true);
  int key = 27;
  w->Form_KeyDown(key, 0);
  EXPECT_TRUE(port->isOpen()) << w->monitorText().toStdString() << port->settings().toStdString() << port->error().toStdString();
  EXPECT_EQ(port->commPort(), 3);
  EXPECT_EQ(port->written, QByteArray(1, '\x03'));
  EXPECT_EQ(key, 0);
  key = 67;
  // Modifier 2 alone with key 67 counts as Ctrl+C and writes the command character a second time.
  w->Form_KeyDown(key, 2);
  EXPECT_EQ(port->written, QByteArray(2, '\x03'));
  key = 67;
  w->Form_KeyDown(key, 3);  // Ctrl+Shift+C is not the key
  EXPECT_EQ(port->written.size(), 2);
  // A real Esc in the send box reaches the window first and does not close it.
  w->show();
  w->txtSent->setFocus();
  // A real key event goes through the window's key preview; one more byte is written and the
  // window stays up.
  QTest::keyClick(w->txtSent, Qt::Key_Escape);
  EXPECT_EQ(port->written.size(), 3);
  EXPECT_TRUE(w->isVisible());
  // A command character that is no hex number sends nothing.
  w->txtHex->setText(QStringLiteral("zz"));
  key = 27;
  w->Form_KeyDown(key, 0);
  EXPECT_EQ(port->written.size(), 3);
  // Spot Last with no contact, then with one.
  w->Command3_Click();
  EXPECT_EQ(w->txtSent->text(), QStringLiteral("DX Frequency in kHz "));
  // The placeholder is left selected so typing the frequency replaces it.
  EXPECT_EQ(w->txtSent->selectedText(), QStringLiteral("Frequency in kHz"));
  QsoRecord r;
  r.Call = QStringLiteral("K1ABC");
  state.Log.append(r);
  // With one logged contact its call is appended after the placeholder.
  w->Command3_Click();
  EXPECT_EQ(w->txtSent->text(), QStringLiteral("DX Frequency in kHz K1ABC"));
  // Done with "Listening" hidden opens first.
  w->Command2_Click();
  EXPECT_FALSE(port->isOpen());
  w->cmdDone_Click();
  EXPECT_TRUE(port->isOpen());
  EXPECT_FALSE(readFile("PackSpot.txt").isEmpty());
}

TEST_F(SpotWindow, UnloadWithAndWithoutAnAgwStation) {
  PacketSpotfrm* w = load();
  // Row 2 is Telnet: unloading sends nothing to the AGW seam.
  w->List1->setCurrentRow(2);
  svc.unload(SideWindow::PacketSpotfrm);
  EXPECT_TRUE(agw.calls.isEmpty());
  EXPECT_EQ(svc.spotWindow(), nullptr);
  w = load();
  w->List1->setCurrentRow(3);
  w->ConnectedCall = QStringLiteral("K1TTT-5");
  svc.unload(SideWindow::PacketSpotfrm);
  // With AGW chosen and a connected call, unload sends a disconnect for that call and then a
  // close, in that order.
  EXPECT_EQ(agw.calls, (QStringList{QStringLiteral("d K1TTT-5"), QStringLiteral("close")}));
}

TEST_F(SpotWindow, TheCloseBoxDestroysTheWindowAndTheNextShowingReopensTheLink) {
  writeFile("PackSpot.txt", kTncFile);
  svc.showSpottingSetup();
  PacketSpotfrm* w = svc.spotWindow();
  FakeSerialPort* first = port;
  EXPECT_TRUE(first->isOpen());
  QPointer<PacketSpotfrm> watch(w);
  // close() drops the window from the service at once but deletes it later; sendPostedEvents runs
  // that deferred delete so the QPointer can confirm it.
  w->close();
  EXPECT_EQ(svc.spotWindow(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
  svc.showSpottingSetup();
  ASSERT_TRUE(svc.spotWindow());
  // The next showing builds a new window, which asks the factory for a new serial port.
  EXPECT_NE(port, first);
  EXPECT_TRUE(port->isOpen());
}

}  // namespace
}  // namespace fd
