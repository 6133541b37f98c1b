#pragma once
// Printouts read back from their PDF with pdftotext (poppler-utils), a
// reader independent of the program's PDF writer.
//
//   QString error;
//   const QString text = pdftext::Run(pdf, {QStringLiteral("-layout")}, &error);
//   QVERIFY2(error.isEmpty(), qPrintable(error));
//   const QStringList pages = pdftext::Pages(pdf);

#include <QChar>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace pdftext {

// Whether pdftotext is installed.
inline bool Available() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// What pdftotext writes of the PDF with the given options (by default the
// layout kept, page breaks as form feeds), read as UTF-8. Empty when the
// tool is missing, fails or runs longer than 30 seconds; *error (when
// given) then says why.
inline QString Run(const QString& pdf, const QStringList& options = {QStringLiteral("-layout")},
                   QString* error = nullptr) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          QStringList(options) << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf
                               << QStringLiteral("-"));
  const auto failed = [&](const QString& why) {
    if (error) *error = QStringLiteral("pdftotext %1: %2").arg(pdf, why);
    return QString();
  };
  if (!p.waitForStarted(10000)) return failed(p.errorString());
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(1000);
    return failed(QStringLiteral("did not finish"));
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return failed(QStringLiteral("exit code %1: %2")
                      .arg(p.exitCode())
                      .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of the PDF's text, the layout kept, non-breaking spaces read as
// plain ones; the empty piece after the last form feed is dropped. None
// when pdftotext fails (*error says why).
inline QStringList Pages(const QString& pdf, QString* error = nullptr) {
  QString text = Run(pdf, {QStringLiteral("-layout")}, error);
  if (text.isEmpty()) return {};
  text.replace(QChar(0x00a0), u' ');
  QStringList pages = text.split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

}  // namespace pdftext
