#pragma once
// Writing prepared pages to files. Every function throws ReportError when
// the file cannot be written and never leaves a half-written file behind
// (each file is written whole to a temporary name, then renamed).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "PreparedPage.h"

namespace platform::report::exporters {

// PDF: one PDF page per prepared page, vector text.
void writePdf(const PreparedPages& pages, const QString& path, const QString& title);

// XLS: the texts in cells; rows and columns follow the items' positions
// (items whose tops lie within a millimetre share a row, items whose left
// edges do a column), page after page, headers and footers included.
// Numbers shown as plain numbers are written as numbers.
void writeXls(const PreparedPages& pages, const QString& path, const QString& sheetName);

// HTML: one file, the pages one below the other, items absolutely placed
// in millimetres; pictures embedded.
QByteArray toHtml(const PreparedPages& pages, const QString& title);
void writeHtml(const PreparedPages& pages, const QString& path, const QString& title);

// RTF: one section per page, texts in frames at their places, lines and
// frames as drawing objects.
QByteArray toRtf(const PreparedPages& pages);
void writeRtf(const PreparedPages& pages, const QString& path);

// JPEG or BMP ("JPG"/"BMP"): one image a page, named after path with the
// page number: report.jpg → report_1.jpg, report_2.jpg ... Returns the
// files written.
QStringList writeImages(const PreparedPages& pages, const QString& path, const char* format,
                        double dpi = 150);
// The file name of page n (1-based) for an image export to path.
QString pageFileName(const QString& path, int page);

// A cell grid derived from item positions (what writeXls writes).
struct Cell {
  int row = 0, col = 0;
  QString text;
  QVariant number;  // valid when the cell holds a number
};
struct Grid {
  QList<Cell> cells;
  QList<double> columnWidths;  // mm
};
Grid layoutGrid(const PreparedPages& pages);

}  // namespace platform::report::exporters
