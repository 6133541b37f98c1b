#pragma once
// A small ini-file reader and writer that keeps the file as it was: setting
// one key rewrites that line only (or adds it), every other line, comment
// and blank stays in place, byte for byte. Sections and keys match without
// regard to case; a value in double or single quotes is read without them,
// as Windows reads ini files.
//
// The file is read as UTF-8 when it is valid UTF-8 (a byte-order mark is
// kept), otherwise as windows-1250, the code page the Windows program
// wrote it in; it is written back in the encoding it was read in, with the
// line ends it had.

#include <QString>
#include <QStringList>

namespace platform {

class IniFile {
 public:
  enum class Encoding { Utf8, Cp1250 };

  explicit IniFile(QString path);

  bool exists() const;
  // The value, or def when the file, the section or the key is missing.
  QString readString(const QString& section, const QString& key,
                     const QString& def = QString()) const;
  bool hasKey(const QString& section, const QString& key) const;
  // Sets one key, creating the file and the section when missing. The file
  // is replaced whole only after all of the new text has been written; on
  // failure the old file stays and *error says why.
  bool writeString(const QString& section, const QString& key,
                   const QString& value, QString* error = nullptr);
  // The encoding the file is in (UTF-8 for a file not yet there).
  Encoding encoding() const;

 private:
  struct Text {
    QStringList lines;
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    QString lineEnd = QStringLiteral("\r\n");
  };
  Text load() const;
  QString path_;
};

}  // namespace platform
