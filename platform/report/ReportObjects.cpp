/*
 * Implements the out-of-line members of the report objects: splitting a memo's text into lines,
 * loading a picture from an image file, and loading or replacing the RTF of a rich-text object and
 * reading its plain text through the rtf reader.
 */
#include "ReportObjects.h"

#include <QFile>
#include <QImageReader>

#include "Report.h"
#include "Rtf.h"

namespace platform::report {

QStringList MemoObject::lines() const {
  // An empty text gives no lines, not one empty line; CRLF is folded first so no line keeps a
  // trailing carriage return.
  if (text_.isEmpty()) return {};
  QString t = text_;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.split(u'\n');
}

bool PictureObject::loadFromFile(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QImage img = reader.read();
  if (img.isNull()) return false;
  image = img;
  return true;
}

RichObject::RichObject(const QString& name, int line)
    : ReportObject(ObjectKind::Rich, name, line) {}

RichObject::~RichObject() = default;

void RichObject::loadFromFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw ReportError(QStringLiteral("az RTF fájl nem olvasható: %1 (%2)").arg(path, f.errorString()));
  const QByteArray data = f.readAll();
  // Leading whitespace is trimmed only for the signature test; on either failure rtf_ and
  // sourceFile_ keep their old values.
  if (!data.trimmed().startsWith("{\\rtf"))
    throw ReportError(QStringLiteral("nem RTF fájl: %1").arg(path));
  rtf_ = data;
  sourceFile_ = path;
}

void RichObject::setRtf(const QByteArray& rtf) {
  rtf_ = rtf;
  sourceFile_.clear();
}

QString RichObject::plainText() const { return rtf::plainText(rtf_); }

}  // namespace platform::report
