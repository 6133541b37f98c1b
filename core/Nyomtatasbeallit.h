#pragma once
// The print dialog "NYOMTATÁS BEÁLLÍTÁSAI", through which every printout of
// the program goes. A caller names the report by its id in the report
// catalogue (table NYOMTATVANY: name, template kind, template file) and
// hands over the values the report's texts need:
//
//   QVariantList values(6);                 // the care diary
//   values[0] = "Időszak : 2024. 01. 01. - 2024. 12. 31.";
//   formNyomtatasBeallit->PrintReport(ReportId::CareDiary, values);
//
// The dialog shows the report's name and asks where the output goes: the
// screen (a preview), a printer, or a file in one of six formats. On
// "Tovább" it loads the template from Reports/ beside the program, fills
// the named objects the report id prescribes (the ids and how many values
// each reads: ReportIds.h; what they fill: the table in the .cpp), prepares the report from the report datasets of dmfr
// and sends it on. Whatever goes wrong on the way (no catalogue row, a
// missing template file, a template fault, a character printer chosen for
// the screen or the printer, too few values) is shown to the user in the
// message box; nothing fails silently.
//
// The result is true when the user went on with "Tovább" (whether or not
// output could be made), false after "Bezárás" or Esc.
//
// What the pages show is one snapshot of the database: they are laid out
// in a read transaction, the caller's when it read the report's data in
// one of its own (a report launcher, see endCallersReading), else one of
// the dialog's own, and that transaction is ended as soon as the pages are
// ready, before the preview, the printer's dialog or the file dialog waits
// for the user. When it cannot be ended the user is told why ("Az adatok
// olvasása nem zárható le: ...") and nothing is output.
//
// Tests and callers that must not block:
//   - outputInterceptor, when set, gets the prepared report and the
//     destination before the output; returning true means "handled" and
//     nothing is shown, printed or written;
//   - openFileInterceptor answers the template chooser's open-file dialog;
//   - the export file name is asked through
//     platform::report::Report::setFileNameProvider;
//   - messages go through TformInformacio::interceptor.
// Reset them when done.
//
// One instance, formNyomtatasBeallit, made at start-up (after dm and dmfr).

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "ReportIds.h"

namespace Ui {
class TformNyomtatasBeallit;
}

namespace platform::report {
class Report;
}

class QButtonGroup;

class TformNyomtatasBeallit : public QDialog {
  Q_OBJECT

 public:
  // The destinations of radioCel.
  enum Destination { Screen = 0, Printer = 1, File = 2 };

  static inline std::function<bool(platform::report::Report& report, int destination)>
      outputInterceptor;
  static inline std::function<QString(const QString& title, const QString& filter)>
      openFileInterceptor;
  // The folder the catalogue's template paths are relative to; empty: the
  // program's own folder.
  static inline QString programDir;
  // Set, for the span of its PrintReport call, by a caller that read the
  // report's data in a read transaction it owns and keeps open: the pages
  // are laid out in that transaction (the dialog's guard joins it), and
  // this ends it, throwing platform::DataSetError with the reason when it
  // cannot (rutin::EndReading). PrintReport calls it once, as soon as the
  // pages are ready; when none are made (the dialog closed, a failure),
  // before it tells of the failure or returns.
  static inline std::function<void()> endCallersReading;

  explicit TformNyomtatasBeallit(QWidget* parent = nullptr);
  ~TformNyomtatasBeallit() override;

  // The one entry. values: the report's values by position (QString,
  // numbers, booleans); printerOnly fixes the destination to the printer.
  bool PrintReport(ReportId report, const QVariantList& values = {}, bool printerOnly = false);

  // The file a catalogue path names: backslashes as slashes, relative to
  // programDir (or the program's folder).
  static QString ResolvePath(const QString& cataloguePath);
  // The text a value prints as (numbers with a decimal comma, dates in the
  // short date format).
  static QString ValueText(const QVariant& value);

  // State of the current (or last) call.
  ReportId reportId() const { return reportId_; }
  int templateKind() const { return templateKind_; }
  const QString& templateFile() const { return templateFile_; }
  bool confirmed() const { return confirmed_; }
  int destination() const;
  void setDestination(int destination);

 public Q_SLOTS:
  void radioCelClick();
  void comboNyomtatoChange();
  void speedSablonClick();
  void bRendbenClick();
  void bMegseClick();

 private:
  void PrepareDialog();
  void HideTemplateChooser();
  void RestoreLayout();
  void FitBanner();
  void ResetTemplateFile();
  // Loads, fills, prepares and outputs the report; throws on failure.
  void RunReport();
  // Ends the caller's read transaction through endCallersReading, once per
  // PrintReport call; throws as it does.
  void EndCallersReading();
  void FillTemplate(platform::report::Report& report);

  std::unique_ptr<Ui::TformNyomtatasBeallit> ui;
  QButtonGroup* radioGroup_ = nullptr;

  ReportId reportId_ = ReportId::CareHoursPerClient;
  QVariantList values_;
  bool printerOnly_ = false;
  bool confirmed_ = false;
  int templateKind_ = -1;
  QString templateFile_;
  QString catalogueTemplateFile_;
  QString reportName_;
  bool catalogued_ = false;
  // endCallersReading as the call began, until it has been called
  std::function<void()> endReading_;

  // The design layout (taken at the first call), put back after each call.
  int pageHeight_ = 0;
  int rendbenTop_ = 0;
  int megseTop_ = 0;
  int formHeight_ = 0;
  int bannerWidth_ = 0;
};

extern TformNyomtatasBeallit* formNyomtatasBeallit;
