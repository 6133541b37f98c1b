#pragma once
// The report engine: a template of pages and bands (see FORMAT.md beside
// this file) filled from the program's datasets and variables, laid out
// into pages in memory, then shown, printed or exported.
//
//   platform::report::Report report;
//   report.load(QStringLiteral("Reports/naplo.fr3"));    // throws ReportError
//   report.registerDataSet(QStringLiteral("frdsNaplo"), &dm->cdsNaplo);
//   report.memo(QStringLiteral("memoFeltetel"))->setLines(lines);
//   report.findObject(QStringLiteral("memoIdo"))->setVisible(!nappali);
//   report.setVariable(QStringLiteral("Sorszam"), 12);
//   report.prepare();                                    // throws ReportError
//   report.showPreview(this);       // or print(this), exportTo(format, path)
//
// Data bands walk the bound datasets themselves (first, next ...), so the
// datasets' after-scroll handlers run as the rows print; each dataset is
// put back on its row afterwards. A closed dataset is opened.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "PreparedPage.h"
#include "ReportObjects.h"

class QPrinter;
class QWidget;

namespace platform {
class ClientDataSet;
}

namespace platform::report {

// A template or preparation error. message() reads
// "<file>:<line>: <object>: <reason>" (the parts that are known).
class ReportError : public std::exception {
 public:
  ReportError(QString reason, QString file = {}, int line = 0, QString object = {});
  const QString& reason() const { return reason_; }
  const QString& file() const { return file_; }
  int line() const { return line_; }
  const QString& objectName() const { return object_; }
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString reason_, file_, object_, message_;
  int line_;
  QByteArray utf8_;
};

// The error of an object written at `line` of `file`. When it comes from an
// included piece (site), the message leads from the template's <include> to
// the piece: "Reports/naplo.fr3:4: <include piece="cim">:
// Reports/hazstilus.xml:12: memoCim: <reason>".
ReportError locatedError(const QString& reason, const IncludeSite* site, const QString& file,
                         int line, const QString& object);

// Named datasets the templates reach ("frdsNaplo" → a client dataset);
// names match without regard to case. A report data module keeps one and
// hands it to each report (Report::setBindings).
class DataBindings {
 public:
  void add(const QString& name, ClientDataSet* dataSet);
  void remove(const QString& name);
  ClientDataSet* find(const QString& name) const;
  QStringList names() const;

 private:
  QHash<QString, QPair<QString, ClientDataSet*>> map_;  // upper-case key
};

// The export formats, in the order the print dialog offers them.
enum class ExportFormat { Pdf, Xls, Html, Jpeg, Bmp, Rtf };
QString exportFormatName(ExportFormat f);      // "PDF dokumentum" ...
QString exportFormatSuffix(ExportFormat f);    // "pdf" ...

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // ---- template --------------------------------------------------------
  // Reads a template file; relative picture and rich-text paths in it are
  // taken from the template's folder. Replaces what was loaded before.
  void load(const QString& path);
  // The same from text; fileName is used in messages and for relative paths.
  void loadFromData(const QByteArray& xml, const QString& fileName);
  const QString& fileName() const;
  bool isLoaded() const;

  // The object of that name (case ignored), or null.
  ReportObject* findObject(const QString& name) const;
  // Typed look-ups; throw ReportError naming the template when there is no
  // object of that name and kind.
  MemoObject* memo(const QString& name) const;
  DataBand* dataBand(const QString& name) const;
  Band* band(const QString& name) const;
  SubreportObject* subreport(const QString& name) const;
  RichObject* rich(const QString& name) const;
  PictureObject* picture(const QString& name) const;
  const std::vector<ReportPage*>& pages() const;

  // Hides one column of a table (its heading or its cell) and closes the
  // gap: the visible objects of its band that lie wholly to its right move
  // left by the distance to the next of them, and those that reached the
  // band's right edge still reach it. Hide the heading and the cell each.
  // Throws ReportError when there is no object of that name on a band.
  void hideColumn(const QString& name);

  // ---- data ------------------------------------------------------------
  void registerDataSet(const QString& name, ClientDataSet* dataSet);
  // Shared bindings, consulted after the report's own registrations.
  void setBindings(const DataBindings* bindings);
  ClientDataSet* dataSet(const QString& name) const;

  // Variables: [Name] in a template. The value of a variable is the one set
  // here, else the template's own; then the getter, when there is one, may
  // replace it. A name nobody knows is an error.
  void setVariable(const QString& name, const QVariant& value);
  QVariant variable(const QString& name) const;
  void clearVariables();
  using VariableGetter = std::function<void(const QString& name, QVariant& value)>;
  void setVariableGetter(VariableGetter getter);

  // ---- output ----------------------------------------------------------
  // Lays the report out into pages; clears an earlier preparation. Throws
  // ReportError also when the faces printouts are set in are not installed
  // (PrintFaces.h).
  void prepare();
  const PreparedPages& preparedPages() const;
  int pageCount() const;

  // Shows the prepared report in a modal preview window with buttons for
  // printing and for each export.
  void showPreview(QWidget* parent = nullptr);
  // Asks for the printer with the platform's print dialog, then prints;
  // false when the user cancels.
  bool print(QWidget* parent = nullptr);
  // Prints on a printer set up by the caller.
  void printTo(QPrinter& printer) const;
  // Writes the prepared report to a file (JPEG and BMP: one file per page,
  // name_1.jpg, name_2.jpg ...). Throws ReportError when it cannot be
  // written; a file already there is replaced only by a complete new one.
  // Returns the files written.
  QStringList exportTo(ExportFormat format, const QString& path) const;
  // Asks for the file name (see setFileNameProvider), then exports; false
  // when the user cancels.
  bool exportWithDialog(ExportFormat format, QWidget* parent = nullptr) const;

  // How a file name is asked for; the default opens a save-file dialog.
  // Returns an empty text when the user cancels. Set for the whole program
  // (tests put a function here that answers without a dialog).
  using FileNameProvider =
      std::function<QString(ExportFormat format, const QString& suggested, QWidget* parent)>;
  static void setFileNameProvider(FileNameProvider provider);
  static QString askFileName(ExportFormat format, const QString& suggested, QWidget* parent);

  // What the program shows while a report is laid out, painted for the
  // printer or the preview, or written to a file, each of which takes
  // seconds when the report is long (the program's busy window): begin
  // before, end after, on every path, a failure's included; never while a
  // window waits for the user. Set for the whole program.
  static void setBusyIndicator(std::function<void()> begin, std::function<void()> end);

 private:
  friend class Engine;
  struct Private;
  std::unique_ptr<Private> d;
};

}  // namespace platform::report
