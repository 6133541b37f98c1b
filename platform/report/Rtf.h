#pragma once
// Rich text format: a reader for what word processors write (paragraphs,
// bold, italic, underline, font sizes and colours, alignment, indents, tab
// stops, \'xx bytes of the document's code page, \u escapes; unknown control
// words and destinations are skipped), the filling of [placeholders] in an
// RTF template, and the escaping of text for RTF writers.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QTextDocument;

namespace platform::report::rtf {

// Reads RTF into the document (cleared first). The document's layout is
// not touched: font sizes are in points, indents and tab stops are given
// in the document's own units (1/96 inch, as Qt counts them). A font of
// the font table is set as the face it is printed in (PrintFaces.h: Arial
// as Liberation Sans ...); text without a font takes the document's
// default font.
void read(const QByteArray& rtf, QTextDocument* doc);

// The text of an RTF document without formatting, paragraphs separated by
// '\n'.
QString plainText(const QByteArray& rtf);

// Replaces each [NAME] of the document's visible text with the answer of
// the resolver, keeping the formatting around it; a placeholder may be cut
// by formatting ("{\b [NE}V]"). Placeholders the resolver answers with
// std::nullopt stay as written.
using Resolver = std::function<std::optional<QString>(const QString& name)>;
QByteArray fillTemplate(const QByteArray& rtf, const Resolver& resolve);

// fillTemplate on a file, the result written to outPath all or nothing.
// Throws ReportError when a file cannot be read or written.
void fillTemplateFile(const QString& templatePath, const QString& outPath, const Resolver& resolve);

// Text escaped for RTF: \ { } escaped, line breaks as \line, characters
// outside ASCII as \uN followed by a Windows-1250 fallback byte
// (readers that skip \u see that byte).
QByteArray escapeText(const QString& text);

// One byte of a Windows code page (1250 and 1252 are known; others are
// read as 1250).
QChar decodeByte(unsigned char byte, int codePage);
// The Windows-1250 byte of a character, or 0 when it has none.
unsigned char encode1250(QChar c);

}  // namespace platform::report::rtf
