#include "core/sharedprefs.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/cp1252.h"

namespace fd {

const QString kSharedPrefsDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");

namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// "<" and ">" would make or end an element inside the value, a line end would
// split its line: none of them is written.
QString storedValue(const QString& value) {
  QString v = value;
  v.removeIf([](QChar c) { return c == u'<' || c == u'>' || isLineEnd(c); });
  return v;
}

// Where the element's line holds `open`: at the start of a line (after CR or
// LF, or straight after the declaration), after any blanks. The same text
// elsewhere is another element's value and not ours. -1 when there is none.
qsizetype findElement(const QString& xml, const QString& open) {
  const qsizetype declEnd = xml.startsWith(kSharedPrefsDeclaration) ? kSharedPrefsDeclaration.size() : 0;
  for (qsizetype p = xml.indexOf(open); p >= 0; p = xml.indexOf(open, p + 1)) {
    qsizetype q = p;
    while (q > 0 && (xml[q - 1] == u' ' || xml[q - 1] == u'\t')) --q;
    if (q == 0 || q == declEnd || isLineEnd(xml[q - 1])) return p;
  }
  return -1;
}

// The file's text by the reader's rules: less one trailing line end, the
// declaration alone for a missing or empty file. A path that exists but is
// no plain file (a folder, a FIFO that would never end) or cannot be read
// fails, with the reason.
FileResult readSharedText(const QString& path, QString& text) {
  text = kSharedPrefsDeclaration;
  const QFileInfo fi(path);
  if (!fi.exists()) return {};  // the file comes into being at the first save
  const auto fail = [&path](const QString& why) {
    return FileResult{false, QDir::toNativeSeparators(path) + QStringLiteral(" could not be read, so it was left as it was: ") + why};
  };
  if (fi.isDir()) return fail(QStringLiteral("it is a folder."));
  if (!fi.isFile()) return fail(QStringLiteral("it is not a plain file."));
  QByteArray bytes;
  if (const FileResult r = readWholeFile(path, bytes); !r.ok) return fail(r.error);
  // Only a line end is dropped here, never content: a file another program
  // wrote without the final CR LF must survive our read and rewrite.
  if (bytes.endsWith("\r\n")) bytes.chop(2);
  else if (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
  if (!bytes.isEmpty()) text = cp1252::decode(bytes);
  return {};
}

// Sets element TAG to the stored value V in XML.
void setElement(QString& xml, const QString& TAG, const QString& v) {
  const QString open = u'<' + TAG + u'>';
  const QString close = QStringLiteral("</") + TAG + u'>';
  const qsizetype p = findElement(xml, open);  // exact: a lower-case element of another program is not ours
  if (p < 0) {
    xml += QStringLiteral("\r\n") + open + v + close;
    return;
  }
  const qsizetype valueStart = p + open.size();
  qsizetype lineEnd = valueStart;
  while (lineEnd < xml.size() && !isLineEnd(xml[lineEnd])) ++lineEnd;
  const QStringView line = QStringView(xml).first(lineEnd);
  // The old value ends at the first closing tag after it: whatever follows
  // on the line (another program's element) stays as it is. With no closing
  // tag on the line it ends at the next "<" (our values hold none), or the
  // line's end, and we close it there.
  if (const qsizetype e = line.indexOf(close, valueStart); e >= 0) {
    xml = xml.left(valueStart) + v + xml.mid(e);
    return;
  }
  qsizetype valueEnd = line.indexOf(u'<', valueStart);
  if (valueEnd < 0) valueEnd = lineEnd;
  xml = xml.left(valueStart) + v + close + xml.mid(valueEnd);
}

}  // namespace

void ReadSharedPrefs(ProgramState& s, const QString& path) {
  s.PrefsPath = path;
  s.PrefsSet.clear();
  // Unreadable at start: nothing to keep in memory; the first save reads
  // again and refuses to write over it.
  if (!readSharedText(path, s.PrefsXml).ok) s.PrefsXml = kSharedPrefsDeclaration;
}

FileResult SetPrefTag(ProgramState& s, const QString& tag, const QString& value, std::uint8_t save) {
  const QString TAG = tag.toUpper();
  if (TAG.isEmpty()) return {};  // no element has an empty name
  const QString v = storedValue(value);
  setElement(s.PrefsXml, TAG, v);
  // One entry per element, where it was first set: applied again in this
  // order, the later value of an element set twice is the one that stays.
  const auto known = std::find_if(s.PrefsSet.begin(), s.PrefsSet.end(), [&TAG](const auto& e) { return e.first == TAG; });
  if (known != s.PrefsSet.end()) known->second = v;
  else s.PrefsSet.append({TAG, v});
  if (save == 1) return WriteSharedPrefs(s, s.PrefsPath);
  return {};
}

FileResult WriteSharedPrefs(ProgramState& s, const QString& path) {
  s.PrefsPath = path;
  // What another program wrote since we last read stays: the file is read
  // again and our elements set on it once more.
  QString xml;
  if (const FileResult r = readSharedText(path, xml); !r.ok) return r;
  for (const auto& [TAG, v] : s.PrefsSet) setElement(xml, TAG, v);
  s.PrefsXml = xml;
  return writeWholeFile(path, cp1252::encode(s.PrefsXml + QStringLiteral("\r\n")));
}

QString CallToFileStem(const QString& call) {
  qsizetype n = 0;
  while (n < call.size()) {
    const char16_t c = call[n].unicode();
    const bool digit = c >= u'0' && c <= u'9';
    const bool capital = c >= u'A' && c <= u'Z';
    if (!digit && !capital) break;
    ++n;
  }
  return n == 0 ? QStringLiteral("YourCall") : call.left(n);
}

}  // namespace fd
