#pragma once
// A prepared report: pages of positioned items (texts, lines, frames,
// pictures) in millimetres from the paper's top-left corner. Painting,
// printing and every export work from this form only; tests read it to
// check what was placed where.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ReportObjects.h"

namespace platform::report {

struct PreparedItem {
  enum class Kind { Text, Line, Rect, Image };
  Kind kind = Kind::Text;
  QRectF rect;         // mm; a line runs from topLeft to bottomRight
  QString objectName;  // the template object it came from

  // Text: the lines as wrapped, drawn inside rect less the padding.
  QStringList lines;
  TextStyle style;
  double lineHeight = 0;   // mm
  double padding = 0;      // mm, left and right
  double paddingTop = 0;   // mm, top and bottom
  // The value when the text shows a single number (exports write it as
  // a number); invalid otherwise.
  QVariant value;
  // While the report is prepared: the column (table and format) whose
  // numbers all get the same decimals, -1 for none.
  int decimalsGroup = -1;

  // Text and Rect: borders and background.
  FrameStyle frame;
  QColor fill;

  // Line: width in points and colour.
  double lineWidth = 0.5;
  QColor color = Qt::black;

  // Image.
  QImage image;
  bool keepAspect = true;

  QString text() const { return lines.join(u'\n'); }
};

struct PreparedPage {
  QSizeF size{210, 297};  // mm
  QList<PreparedItem> items;

  // Texts of the text items in placing order.
  QStringList texts() const;
  // Text items that came from the named object (case ignored).
  QList<const PreparedItem*> itemsOf(const QString& objectName) const;
};

using PreparedPages = QList<PreparedPage>;

// Texts of every page, page after page.
QStringList allTexts(const PreparedPages& pages);

}  // namespace platform::report
