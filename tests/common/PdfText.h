#pragma once
// Printouts read back from their PDF with pdftotext and pdffonts
// (poppler-utils), readers independent of the program's PDF writer.
//
//   QString error;
//   const QString text = pdftext::Run(pdf, {QStringLiteral("-layout")}, &error);
//   QVERIFY2(error.isEmpty(), qPrintable(error));
//   const QStringList pages = pdftext::Pages(pdf);
//   const QStringList faces = pdftext::Fonts(pdf);  // "LiberationSans" ...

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

// What a poppler tool writes of the PDF, read as UTF-8. Empty when the
// tool is missing, fails or runs longer than 30 seconds; *error (when
// given) then says why.
inline QString RunTool(const QString& tool, const QStringList& arguments, const QString& pdf,
                       QString* error) {
  QProcess p;
  p.start(tool, arguments);
  const auto failed = [&](const QString& why) {
    if (error) *error = QStringLiteral("%1 %2: %3").arg(tool, pdf, why);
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

// What pdftotext writes of the PDF with the given options (by default the
// layout kept, page breaks as form feeds), read as UTF-8. Empty when the
// tool is missing, fails or runs longer than 30 seconds; *error (when
// given) then says why.
inline QString Run(const QString& pdf, const QStringList& options = {QStringLiteral("-layout")},
                   QString* error = nullptr) {
  return RunTool(QStringLiteral("pdftotext"),
                 QStringList(options) << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf
                                      << QStringLiteral("-"),
                 pdf, error);
}

// The names of the fonts the PDF uses, as pdffonts lists them without the
// subset's tag ("LiberationSans-Bold"), each once. None when pdffonts
// fails (*error says why).
inline QStringList Fonts(const QString& pdf, QString* error = nullptr) {
  const QString listed = RunTool(QStringLiteral("pdffonts"), {pdf}, pdf, error);
  QStringList names;
  // a heading, a line of dashes, then a font a line, its name first
  const QStringList lines = listed.split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (name.size() > 7 && name[6] == u'+') name.remove(0, 7);
    if (!name.isEmpty() && !names.contains(name)) names << name;
  }
  return names;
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
