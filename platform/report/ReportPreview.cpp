/*
 * Builds the preview dialog as a row of navigation, zoom, print, export and close buttons above a
 * QPrintPreviewWidget. The widget draws by asking the report to print its prepared pages into the
 * dialog's own high-resolution printer, whose page layout is taken from the first prepared page.
 * Buttons that change the page refresh the page label, and buttons that change the zoom reapply
 * the scroll-bar policy. Print and export go through the report and pass a ReportError's message
 * to reportDataError, so the error does not leave the slot.
 */
#include "ReportPreview.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "DBControl.h"
#include "FormPlacement.h"
#include "Report.h"

namespace platform::report {

ReportPreview::ReportPreview(Report& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(new QPrinter(QPrinter::HighResolution)) {
  setWindowTitle(QStringLiteral("Nyomtatási kép"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  // The buttons are as wide as their texts (not the style's least width
  // for a button), so that the whole row fits on a small screen.
  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  auto addButton = [&](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1StringView(name));
    b->setAutoDefault(false);
    // The width is the text plus 20 px, but never under 30 px, so a one-character button such as
    // "<" still gets 30.
    b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(text) + 20, 30));
    top->addWidget(b);
    return b;
  };
  QPushButton* first = addButton(QStringLiteral("|<"), "btnFirst");
  QPushButton* prev = addButton(QStringLiteral("<"), "btnPrev");
  pageLabel_ = new QLabel(this);
  top->addWidget(pageLabel_);
  QPushButton* next = addButton(QStringLiteral(">"), "btnNext");
  QPushButton* last = addButton(QStringLiteral(">|"), "btnLast");
  QPushButton* zoomIn = addButton(QStringLiteral("+"), "btnZoomIn");
  QPushButton* zoomOut = addButton(QStringLiteral("-"), "btnZoomOut");
  QPushButton* fit = addButton(QStringLiteral("Teljes oldal"), "btnFit");
  top->addStretch();
  QPushButton* print = addButton(QStringLiteral("Nyomtatás"), "btnPrint");
  const struct {
    ExportFormat format;
    const char* name;
    const char* text;
  } exports[] = {
      {ExportFormat::Pdf, "btnPdf", "PDF"},    {ExportFormat::Xls, "btnXls", "XLS"},
      {ExportFormat::Html, "btnHtml", "HTML"}, {ExportFormat::Jpeg, "btnJpeg", "JPEG"},
      {ExportFormat::Bmp, "btnBmp", "BMP"},    {ExportFormat::Rtf, "btnRtf", "RTF"},
  };
  for (const auto& e : exports) {
    QPushButton* b = addButton(QString::fromLatin1(e.text), e.name);
    b->setToolTip(QStringLiteral("Mentés: %1").arg(exportFormatName(e.format)));
    // The format is copied into a local and captured by value; the loop variable refers into an
    // array that is gone once the constructor returns.
    const ExportFormat f = e.format;
    connect(b, &QPushButton::clicked, this, [this, f] { exportAs(f); });
  }
  QPushButton* close = addButton(QStringLiteral("Bezárás"), "btnClose");

  const PreparedPages& pages = report_.preparedPages();
  // A landscape first page is given to QPageSize in portrait dimensions with Landscape
  // orientation, so a 297 × 210 mm page becomes a 210 × 297 size turned on its side. With no pages
  // the printer keeps its default layout.
  if (!pages.isEmpty()) {
    const QSizeF s = pages.first().size;
    const bool landscape = s.width() > s.height();
    printer_->setPageLayout(QPageLayout(
        QPageSize(QSizeF(landscape ? s.height() : s.width(), landscape ? s.width() : s.height()),
                  QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  }
  view_ = new QPrintPreviewWidget(printer_, this);
  // Every updatePreview() calls this, and the report paints its pages into whichever printer the
  // view passes.
  connect(view_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { report_.printTo(*printer); });
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabel);

  connect(first, &QPushButton::clicked, this, [this] { view_->setCurrentPage(1); updatePageLabel(); });
  connect(prev, &QPushButton::clicked, this, [this] {
    // Pages count from 1; prev and next are clamped to 1..pageCount so they stop at the ends.
    view_->setCurrentPage(std::max(1, view_->currentPage() - 1));
    updatePageLabel();
  });
  connect(next, &QPushButton::clicked, this, [this] {
    view_->setCurrentPage(std::min(view_->pageCount(), view_->currentPage() + 1));
    updatePageLabel();
  });
  connect(last, &QPushButton::clicked, this, [this] {
    view_->setCurrentPage(view_->pageCount());
    updatePageLabel();
  });
  // The view is the context object, so the connection goes away with the view.
  connect(zoomIn, &QPushButton::clicked, view_, [this] {
    view_->zoomIn();
    keepScrollBars();
  });
  connect(zoomOut, &QPushButton::clicked, view_, [this] {
    view_->zoomOut();
    keepScrollBars();
  });
  connect(fit, &QPushButton::clicked, view_, [this] {
    view_->fitInView();
    keepScrollBars();
  });
  connect(print, &QPushButton::clicked, this, &ReportPreview::printReport);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(view_, 1);
  // The fit mode is set before keepScrollBars and the first updatePreview, so the fitted policy is
  // in place before the first fit is computed.
  view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  keepScrollBars();
  view_->updatePreview();
  updatePageLabel();

  // As large as a page wants, as far as the screen's free area allows, in
  // its middle: every button within reach.
  resize(1000, 760);
  CenterOnScreen(this);
}

// QPrinter is not a QObject and has no parent to delete it, so the dialog deletes it here.
ReportPreview::~ReportPreview() { delete printer_; }

QPushButton* ReportPreview::button(const QString& objectName) const {
  // It searches all descendants by object name and returns null for a name the constructor did not
  // give a button.
  return findChild<QPushButton*>(objectName);
}

void ReportPreview::keepScrollBars() {
  // The QGraphicsView that shows the pages is a private child of the preview widget, so it is
  // looked up among the children; if none is found, nothing changes.
  auto* pages = view_->findChild<QGraphicsView*>();
  if (!pages) return;
  // FitToWidth and FitInView both count as fitted; only CustomZoom, which zoomIn and zoomOut
  // switch to, gets as-needed bars.
  const bool fitted = view_->zoomMode() != QPrintPreviewWidget::CustomZoom;
  const Qt::ScrollBarPolicy vertical = fitted ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  const Qt::ScrollBarPolicy horizontal = fitted ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  // A policy is set only when it differs, so repeated calls do not start another relayout and
  // refit.
  if (pages->verticalScrollBarPolicy() != vertical) pages->setVerticalScrollBarPolicy(vertical);
  if (pages->horizontalScrollBarPolicy() != horizontal)
    pages->setHorizontalScrollBarPolicy(horizontal);
}

void ReportPreview::updatePageLabel() {
  // For example, "3 / 12" is the third of twelve pages; currentPage is 1-based.
  pageLabel_->setText(
      QStringLiteral("%1 / %2").arg(view_->currentPage()).arg(view_->pageCount()));
}

void ReportPreview::exportAs(ExportFormat format) {
  // Only ReportError is caught, and the dialog stays open after the message.
  try {
    report_.exportWithDialog(format, this);
  } catch (const ReportError& e) {
    reportDataError(this, e.message());
  }
}

void ReportPreview::printReport() {
  try {
    report_.print(this);
  } catch (const ReportError& e) {
    reportDataError(this, e.message());
  }
}

}  // namespace platform::report
