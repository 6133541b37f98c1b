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
  // The page view's scroll bars for the zoom mode it is in. A mode that
  // fits the page to the view (to its width, or the whole page) keeps the
  // vertical bar on and the horizontal one off, whatever the page: a bar
  // that came and went with the fit would change the room the page is
  // fitted into, and the view would fit it again for ever (one landscape
  // page fits the view's height with the vertical bar and not without it).
  // A zoom of the user's own scrolls either way as needed; it is not fitted
  // again when a bar comes or goes.
  void keepScrollBars();
  void exportAs(ExportFormat format);
  void printReport();
  void updatePageLabel();

  Report& report_;
  QPrinter* printer_;
  QPrintPreviewWidget* view_;
  QLabel* pageLabel_;
};

}  // namespace platform::report
