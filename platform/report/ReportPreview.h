#pragma once
// The preview window of a prepared report: the pages, page and zoom
// controls, and buttons for printing and for each export.

#include <QDialog>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace platform::report {

class Report;
enum class ExportFormat;

class ReportPreview : public QDialog {
  Q_OBJECT

 public:
  // The report must be prepared and outlive the window.
  explicit ReportPreview(Report& report, QWidget* parent = nullptr);
  ~ReportPreview() override;

  QPrintPreviewWidget* view() const { return view_; }
  // Buttons by their object names: "btnPrint", "btnPdf", "btnXls", "btnHtml",
  // "btnJpeg", "btnBmp", "btnRtf", "btnClose".
  QPushButton* button(const QString& objectName) const;

 private:
  void exportAs(ExportFormat format);
  void printReport();
  void updatePageLabel();

  Report& report_;
  QPrinter* printer_;
  QPrintPreviewWidget* view_;
  QLabel* pageLabel_;
};

}  // namespace platform::report
