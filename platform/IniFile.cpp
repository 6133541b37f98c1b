/*
 * Reads and rewrites an ini file as a list of lines, rereading the file on every call because only
 * the path is kept. load() decodes the whole file as UTF-8, or as cp1250 when that fails, and
 * notes any byte-order mark and the line end; then it splits the text into lines. readString walks
 * those lines, tracking the current section, and returns the first matching key. writeString edits
 * or inserts one line in the same list and writes it back with the encoding, mark and line end
 * that load() found.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "Cp1250.h"
#include "SaveFile.h"

namespace platform {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// "[ Name ]" gives "Name"; both brackets must remain after trimming, so "[]" is a section whose
// name is empty.
bool isSection(const QString& line, QString* name) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return false;
  *name = t.mid(1, t.size() - 2).trimmed();
  return true;
}

// Strips one pair of matching quotes only: 'a' gives a, but "a' is returned unchanged, and so is a
// lone quote character.
QString unquoted(const QString& value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

// Comment lines never match, even if they hold "key=". For key "name", the line " Name = 'x' "
// gives x. value may be null when only presence matters.
bool isKey(const QString& line, const QString& key, QString* value) {
  const QString t = line.trimmed();
  if (t.startsWith(u';') || t.startsWith(u'#')) return false;
  const qsizetype eq = t.indexOf(u'=');
  if (eq < 0) return false;
  if (t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) return false;
  if (value) *value = unquoted(t.mid(eq + 1).trimmed());
  return true;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const { return QFile::exists(path_); }

IniFile::Text IniFile::load() const {
  Text t;
  QFile f(path_);
  // A missing or unreadable file gives an empty Text with the defaults (UTF-8, no mark, CRLF), so
  // a file created by writeString gets those.
  if (!f.open(QIODevice::ReadOnly)) return t;
  QByteArray bytes = f.readAll();
  if (bytes.startsWith(kBom)) {
    t.byteOrderMark = true;
    bytes.remove(0, kBom.size());
  }
  // Any invalid byte anywhere makes the whole file decode again as cp1250, and it is written back
  // in cp1250.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    text = cp1250::decode(bytes);
    t.encoding = Encoding::Cp1250;
  }
  // LF is kept only when the file has LF breaks and no CRLF; a file with no break at all, or with
  // mixed breaks, is written with CRLF.
  if (!text.contains(QStringLiteral("\r\n")) && text.contains(u'\n'))
    t.lineEnd = QStringLiteral("\n");
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.lines = text.split(u'\n');
  // "a\nb\n" splits into a, b and an empty last element. Dropping that element stops writeString's
  // join plus its final lineEnd from adding a blank line on each save.
  if (!t.lines.isEmpty() && t.lines.last().isEmpty()) t.lines.removeLast();
  return t;
}

IniFile::Encoding IniFile::encoding() const { return load().encoding; }

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& def) const {
  QString current, value;
  bool inSection = false;
  // A header resets inSection, so every section with this name is searched and the first match
  // wins; keys above the first header are never found.
  for (const QString& line : load().lines) {
    if (isSection(line, &current)) {
      inSection = current.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (inSection && isKey(line, key, &value)) return value;
  }
  return def;
}

// A key with an empty value still counts as present, because only a value different from this
// default means it was found.
bool IniFile::hasKey(const QString& section, const QString& key) const {
  const QString marker = QStringLiteral("\x01");
  return readString(section, key, marker) != marker;
}

bool IniFile::writeString(const QString& section, const QString& key,
                          const QString& value, QString* error) {
  Text t = load();
  QStringList& lines = t.lines;
  // Written without spaces or quotes, whatever form the old line had.
  const QString entry = key + u'=' + value;
  QString current;
  int sectionLine = -1, lastInSection = -1;
  bool done = false;
  for (int i = 0; i < lines.size() && !done; ++i) {
    if (isSection(lines[i], &current)) {
      // Only the first section of this name is searched and edited.
      if (sectionLine >= 0) break;  // left our section without the key
      if (current.compare(section, Qt::CaseInsensitive) == 0)
        sectionLine = lastInSection = i;
      continue;
    }
    if (sectionLine < 0) continue;
    if (isKey(lines[i], key, nullptr)) {
      lines[i] = entry;
      done = true;
    } else if (!lines[i].trimmed().isEmpty()) {
      lastInSection = i;
    }
  }
  if (!done) {
    if (sectionLine < 0) {
      // A blank line separates the new section from earlier text unless the file is empty or
      // already ends blank.
      if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines.append(QString());
      lines.append(u'[' + section + u']');
      lines.append(entry);
    } else {
      lines.insert(lastInSection + 1, entry);
    }
  }
  // Every line, including the last, is followed by the file's line end.
  const QString text = lines.join(t.lineEnd) + t.lineEnd;
  QByteArray bytes;
  if (t.encoding == Encoding::Cp1250) {
    bool all = false;
    // all reports whether every character has a cp1250 form; if it is false, nothing is written
    // and the file stays as it was.
    bytes = cp1250::encode(text, &all);
    if (!all) {
      if (error)
        *error = QStringLiteral("%1: a(z) „%2” érték olyan karaktert tartalmaz, amely a fájl "
                                "kódlapjával (windows-1250) nem írható le")
                     .arg(QDir::toNativeSeparators(path_), value);
      return false;
    }
  } else {
    // A mark that was read is written back, and a file without one stays without one.
    bytes = (t.byteOrderMark ? kBom : QByteArray()) + text.toUtf8();
  }
  QString why;
  if (!WriteFileAtomically(path_, bytes, &why)) {
    if (error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path_), why);
    return false;
  }
  return true;
}

}  // namespace platform
