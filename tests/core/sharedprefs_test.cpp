// The shared XML preferences: what reaches the disk, byte for byte, and the
// file-name stem of the own call.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "core/sharedprefs.h"
#include "testenv.h"

namespace fd {
namespace {

const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

class StartSharedPrefsTest : public test::ProgramFolderTest {
 protected:
  QString xmlPath() const { return path("SharedUserPreferences.xml"); }
  QByteArray xmlBytes() const { return readFile("SharedUserPreferences.xml"); }
};

TEST_F(StartSharedPrefsTest, NoFileThenElementsSetAndReplaced) {
  ReadSharedPrefs(state, xmlPath());
  EXPECT_EQ(state.PrefsXml, QString::fromLatin1(kDecl));
  EXPECT_FALSE(QFile::exists(xmlPath()));  // nothing written by the read

  ASSERT_TRUE(SetPrefTag(state, "OWN_ADDRESS_Line1", "12 Elm St", 1).ok);
  EXPECT_EQ(xmlBytes(), kDecl + "\r\n<OWN_ADDRESS_LINE1>12 Elm St</OWN_ADDRESS_LINE1>\r\n");

  // Save 0 only changes memory; the next save 1 writes everything so far,
  // and an element changed again keeps its place.
  SetPrefTag(state, "own_email", "", 0);
  SetPrefTag(state, "OWN_ADDRESS_LINE1", "9 Oak Rd", 0);
  EXPECT_EQ(xmlBytes(), kDecl + "\r\n<OWN_ADDRESS_LINE1>12 Elm St</OWN_ADDRESS_LINE1>\r\n");
  ASSERT_TRUE(SetPrefTag(state, "OWN_EMAIL", "me@example.org", 1).ok);
  EXPECT_EQ(xmlBytes(), kDecl +
                            "\r\n<OWN_ADDRESS_LINE1>9 Oak Rd</OWN_ADDRESS_LINE1>"
                            "\r\n<OWN_EMAIL>me@example.org</OWN_EMAIL>\r\n");
}

TEST_F(StartSharedPrefsTest, OtherProgramsTextSurvivesReadAndRewrite) {
  // Elements of another program, a lower-case element, a blank line, bytes
  // above 127, and unescaped markup in a value.
  const QByteArray other = kDecl +
                           "\r\n<OTHER_PROG>x & <y></OTHER_PROG>"
                           "\r\n"
                           "\r\n<own_club_name>lower</own_club_name>"
                           "\r\n<OWN_CLUB_NAME>Old Club</OWN_CLUB_NAME>"
                           "\r\n<NOTE>Caf\xe9 \x80</NOTE>";
  struct Case {
    const char* name;
    QByteArray onDisk;      // as another program left it
    QByteArray afterWrite;  // after changing OWN_CLUB_NAME and adding OWN_EMAIL
  };
  const QByteArray changed = QByteArray(other).replace("Old Club", "New Club") + "\r\n<OWN_EMAIL>e</OWN_EMAIL>";
  const Case cases[] = {
      {"our own line end", other + "\r\n", changed + "\r\n"},
      {"no final line end", other, changed + "\r\n"},
      {"LF line end", other + "\n", changed + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("SharedUserPreferences.xml", c.onDisk);
    ReadSharedPrefs(state, xmlPath());
    ASSERT_TRUE(WriteSharedPrefs(state, xmlPath()).ok);
    EXPECT_EQ(xmlBytes(), other + "\r\n");  // unchanged text survives whole

    SetPrefTag(state, "own_club_name", "New Club", 0);
    ASSERT_TRUE(SetPrefTag(state, "OWN_EMAIL", "e", 1).ok);
    EXPECT_EQ(xmlBytes(), c.afterWrite);
  }
}

TEST_F(StartSharedPrefsTest, DamagedFilesLoseNothingOfOthers) {
  struct Case {
    const char* name;
    QByteArray onDisk;
    QByteArray afterWrite;  // after setting OWN_EMAIL to "new"
  };
  const Case cases[] = {
      {"empty file starts from the declaration", "", kDecl + "\r\n<OWN_EMAIL>new</OWN_EMAIL>\r\n"},
      {"one byte is content, not a line end", "x", "x\r\n<OWN_EMAIL>new</OWN_EMAIL>\r\n"},
      {"opening tag without its closing tag", kDecl + "\r\n<OWN_EMAIL>old\r\n<B>b</B>\r\n",
       kDecl + "\r\n<OWN_EMAIL>new</OWN_EMAIL>\r\n<B>b</B>\r\n"},
      {"an unclosed value ends at the next \"<\" on its line", kDecl + "\r\n<OWN_EMAIL>a<b name\r\n",
       kDecl + "\r\n<OWN_EMAIL>new</OWN_EMAIL><b name\r\n"},
      {"an unclosed value keeps the element after it", kDecl + "\r\n<OWN_EMAIL>old<OTHER_PROG>keep</OTHER_PROG>\r\n",
       kDecl + "\r\n<OWN_EMAIL>new</OWN_EMAIL><OTHER_PROG>keep</OTHER_PROG>\r\n"},
      {"empty value replaced", kDecl + "\r\n<OWN_EMAIL></OWN_EMAIL>\r\n", kDecl + "\r\n<OWN_EMAIL>new</OWN_EMAIL>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("SharedUserPreferences.xml", c.onDisk);
    ReadSharedPrefs(state, xmlPath());
    ASSERT_TRUE(SetPrefTag(state, "OWN_EMAIL", "new", 1).ok);
    EXPECT_EQ(xmlBytes().toStdString(), c.afterWrite.toStdString());
  }
}

// Our element is the one that opens a line (after any blanks); its value
// ends at the first closing tag after it, and the rest of the line stays.
// The same tag's text anywhere else is another program's, or a value, and
// stays.
TEST_F(StartSharedPrefsTest, OnlyALineOpeningWithTheTagIsTheElement) {
  struct Case {
    const char* name;
    QByteArray onDisk;  // after the declaration line
    QString value;
    QByteArray afterWrite;
  };
  const Case cases[] = {
      {"the tag inside another element's value", "<NOTE>see <OWN_EMAIL>x</OWN_EMAIL></NOTE>\r\n<OWN_EMAIL>old</OWN_EMAIL>",
       "new", "<NOTE>see <OWN_EMAIL>x</OWN_EMAIL></NOTE>\r\n<OWN_EMAIL>new</OWN_EMAIL>"},
      {"the tag only inside a value", "<OWN_ADDRESS_NAME>Ann <OWN_EMAIL>e</OWN_EMAIL></OWN_ADDRESS_NAME>", "new",
       "<OWN_ADDRESS_NAME>Ann <OWN_EMAIL>e</OWN_EMAIL></OWN_ADDRESS_NAME>\r\n<OWN_EMAIL>new</OWN_EMAIL>"},
      {"indented by blanks", "<A>a</A>\r\n  \t<OWN_EMAIL>old</OWN_EMAIL>\r\n<B>b</B>", "new",
       "<A>a</A>\r\n  \t<OWN_EMAIL>new</OWN_EMAIL>\r\n<B>b</B>"},
      {"another program's element after ours on its line",
       "<OWN_EMAIL>first@x</OWN_EMAIL><OTHER_PROG>keep me</OTHER_PROG><OWN_EMAIL>second@x</OWN_EMAIL>", "new@x",
       "<OWN_EMAIL>new@x</OWN_EMAIL><OTHER_PROG>keep me</OTHER_PROG><OWN_EMAIL>second@x</OWN_EMAIL>"},
      {"an older file's value that holds its closing tag: its tail stays",
       "<OWN_EMAIL>a</OWN_EMAIL>b</OWN_EMAIL>\r\n<B>b</OWN_EMAIL></B>", "new",
       "<OWN_EMAIL>new</OWN_EMAIL>b</OWN_EMAIL>\r\n<B>b</OWN_EMAIL></B>"},
      {"LF line ends", "<A>a</A>\n<OWN_EMAIL>old</OWN_EMAIL>\n<B>b</B>", "new",
       "<A>a</A>\n<OWN_EMAIL>new</OWN_EMAIL>\n<B>b</B>"},
      {"markup and line ends left out of the value", "<OWN_EMAIL>old</OWN_EMAIL>",
       QStringLiteral("<a> & \"b\"\r\n</OWN_EMAIL>\u00e9"), "<OWN_EMAIL>a & \"b\"/OWN_EMAIL\xe9</OWN_EMAIL>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("SharedUserPreferences.xml", kDecl + "\r\n" + c.onDisk + "\r\n");
    ReadSharedPrefs(state, xmlPath());
    ASSERT_TRUE(SetPrefTag(state, "OWN_EMAIL", c.value, 1).ok);
    EXPECT_EQ(xmlBytes().toStdString(), (kDecl + "\r\n" + c.afterWrite + "\r\n").toStdString());
  }
  // An element on the declaration's own line is found there.
  writeFile("SharedUserPreferences.xml", kDecl + "<OWN_EMAIL>old</OWN_EMAIL>\r\n");
  ReadSharedPrefs(state, xmlPath());
  ASSERT_TRUE(SetPrefTag(state, "OWN_EMAIL", "new", 1).ok);
  EXPECT_EQ(xmlBytes().toStdString(), (kDecl + "<OWN_EMAIL>new</OWN_EMAIL>\r\n").toStdString());
}

// Another program writes the file while we run: each save reads it again
// and sets our elements on what it finds, so its lines stay; ours, set any
// time since start-up, are set again in the order first set, the last value
// of each standing.
TEST_F(StartSharedPrefsTest, WhatAnotherProgramWroteMeanwhileStays) {
  writeFile("SharedUserPreferences.xml", kDecl + "\r\n<OTHER_PROG>1</OTHER_PROG>\r\n");
  ReadSharedPrefs(state, xmlPath());
  SetPrefTag(state, "OWN_CLUB_NAME", "Club", 0);
  SetPrefTag(state, "OWN_EMAIL", "old@x", 0);
  // Meanwhile: the other program changes its own element and appends one,
  // and writes our e-mail element with a value of its own.
  writeFile("SharedUserPreferences.xml", kDecl +
                                             "\r\n<OTHER_PROG>2</OTHER_PROG>"
                                             "\r\n<OWN_EMAIL>theirs@x</OWN_EMAIL>"
                                             "\r\n<ADDED_BY_OTHER>kept</ADDED_BY_OTHER>\r\n");
  SetPrefTag(state, "own_email", "new@x", 0);
  ASSERT_TRUE(SetPrefTag(state, "OWN_ADDRESS_NAME", "Ann", 1).ok);
  const QByteArray first = kDecl +
                           "\r\n<OTHER_PROG>2</OTHER_PROG>"
                           "\r\n<OWN_EMAIL>new@x</OWN_EMAIL>"
                           "\r\n<ADDED_BY_OTHER>kept</ADDED_BY_OTHER>"
                           "\r\n<OWN_CLUB_NAME>Club</OWN_CLUB_NAME>"
                           "\r\n<OWN_ADDRESS_NAME>Ann</OWN_ADDRESS_NAME>\r\n";
  EXPECT_EQ(xmlBytes().toStdString(), first.toStdString());
  EXPECT_EQ((state.PrefsXml.toLatin1() + "\r\n").toStdString(), first.toStdString());

  // The other program rewrites the file without our elements and with a line
  // of its own appended: the next save puts ours back after its lines.
  writeFile("SharedUserPreferences.xml", kDecl + "\r\n<OTHER_PROG>3</OTHER_PROG>\r\n<LATE>x</LATE>");
  ASSERT_TRUE(SetPrefTag(state, "OWN_CLUB_NAME", "Club 2", 1).ok);
  EXPECT_EQ(xmlBytes().toStdString(), (kDecl +
                                       "\r\n<OTHER_PROG>3</OTHER_PROG>\r\n<LATE>x</LATE>"
                                       "\r\n<OWN_CLUB_NAME>Club 2</OWN_CLUB_NAME>"
                                       "\r\n<OWN_EMAIL>new@x</OWN_EMAIL>"
                                       "\r\n<OWN_ADDRESS_NAME>Ann</OWN_ADDRESS_NAME>\r\n")
                                          .toStdString());
}

// A path that exists but cannot be read is never written over: a folder in
// place of the file, or a FIFO (which a plain read would wait on for ever).
// The save says why, as a failed write does; start-up reads neither.
TEST_F(StartSharedPrefsTest, AnUnreadableFileIsLeftAsItWasAndTheSaveFails) {
  const QString fifo = path("fifo.xml");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xml"));
  for (const QString& name : {QStringLiteral("fifo.xml"), QStringLiteral("folder.xml")}) {
    SCOPED_TRACE(name.toStdString());
    ReadSharedPrefs(state, path(name));
    EXPECT_EQ(state.PrefsXml, QString::fromLatin1(kDecl));
    const FileResult r = SetPrefTag(state, "OWN_EMAIL", "e", 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("could not be read, so it was left as it was"))) << r.error.toStdString();
    EXPECT_TRUE(state.PrefsXml.endsWith("<OWN_EMAIL>e</OWN_EMAIL>"));  // memory keeps the change
    const QFileInfo after(path(name));
    EXPECT_TRUE(name == u"fifo.xml" ? (!after.isFile() && !after.isDir() && after.exists()) : after.isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(".saving-"), QStringList());
  }
}

TEST_F(StartSharedPrefsTest, WriteFailureIsReportedAndMemoryKept) {
  ReadSharedPrefs(state, path("missing-folder/SharedUserPreferences.xml"));
  const FileResult r = SetPrefTag(state, "OWN_EMAIL", "e", 1);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_TRUE(state.PrefsXml.endsWith("<OWN_EMAIL>e</OWN_EMAIL>"));
}

TEST(StartCallToFileStem, LeadingDigitsAndCapitalsOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"W1AW", "W1AW"},     {"K1ABC/7", "K1ABC"}, {"VE3XYZ-2", "VE3XYZ"}, {"N0AX QRP", "N0AX"},
      {"w1aw", "YourCall"}, {"", "YourCall"},     {" W1AW", "YourCall"}, {"/W1AW", "YourCall"},
      {"W1aw", "W1"},       {"AB:C", "AB"},       {"AB@C", "AB"},         {"AB[C", "AB"},
  };
  for (const auto& [call, stem] : cases) EXPECT_EQ(CallToFileStem(QString::fromLatin1(call)), stem) << call;
}

}  // namespace
}  // namespace fd
