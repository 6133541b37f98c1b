#pragma once
// A small ini-file reader and writer that keeps the file as it was: setting
// one key rewrites that line only (or adds it), every other line, comment
// and blank stays in place. Sections and keys match without regard to case.

#include <QString>
#include <QStringList>

namespace platform {

class IniFile {
 public:
  explicit IniFile(QString path);

  bool exists() const;
  // The value, or def when the file, the section or the key is missing.
  QString readString(const QString& section, const QString& key,
                     const QString& def = QString()) const;
  bool hasKey(const QString& section, const QString& key) const;
  // Sets one key, creating the file and the section when missing. The file
  // is replaced whole only after the new text has been written.
  bool writeString(const QString& section, const QString& key,
                   const QString& value);

 private:
  QStringList load() const;
  QString path_;
};

}  // namespace platform
