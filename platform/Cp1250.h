#pragma once
// The Windows Central European code page (windows-1250), which the
// database keeps its texts in and the Windows program wrote its settings
// file in. Qt converts only the Unicode encodings and Latin-1 itself.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform::cp1250 {

// Every byte has a character: the five bytes the code page leaves free
// read as the control characters of the same number, so a text read and
// written back keeps its bytes.
QString decode(const QByteArray& bytes);

// True when every character of text has a byte in the code page.
bool canEncode(QStringView text);

// The bytes of text; *ok (when given) tells whether every character had
// one (the others are written as '?').
QByteArray encode(QStringView text, bool* ok = nullptr);

}  // namespace platform::cp1250
