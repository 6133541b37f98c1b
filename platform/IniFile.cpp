#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace platform {

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const { return QFile::exists(path_); }

QStringList IniFile::load() const {
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(f.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

static bool isSection(const QString& line, QString* name) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return false;
  *name = t.mid(1, t.size() - 2).trimmed();
  return true;
}

static bool isKey(const QString& line, const QString& key, QString* value) {
  const QString t = line.trimmed();
  if (t.startsWith(u';') || t.startsWith(u'#')) return false;
  const qsizetype eq = t.indexOf(u'=');
  if (eq < 0) return false;
  if (t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) return false;
  if (value) *value = t.mid(eq + 1).trimmed();
  return true;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& def) const {
  QString current, value;
  bool inSection = false;
  for (const QString& line : load()) {
    if (isSection(line, &current)) {
      inSection = current.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (inSection && isKey(line, key, &value)) return value;
  }
  return def;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
  const QString marker = QStringLiteral("\x01");
  return readString(section, key, marker) != marker;
}

bool IniFile::writeString(const QString& section, const QString& key,
                          const QString& value) {
  QStringList lines = load();
  const QString entry = key + u'=' + value;
  QString current;
  int sectionLine = -1, lastInSection = -1;
  bool done = false;
  for (int i = 0; i < lines.size() && !done; ++i) {
    if (isSection(lines[i], &current)) {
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
      if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines.append(QString());
      lines.append(u'[' + section + u']');
      lines.append(entry);
    } else {
      lines.insert(lastInSection + 1, entry);
    }
  }
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
  f.write("\r\n");
  return f.commit();
}

}  // namespace platform
