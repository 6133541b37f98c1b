/*
 * Turns prepared pages into files in several formats. PDF pages are painted through a QPainter on
 * a QPdfWriter. XLS cells come from a grid worked out from the positions of the text items. HTML
 * uses absolutely placed boxes plus one inline SVG per page for the lines. RTF uses positioned
 * frames and drawing objects, and image export writes one raster file per page. Each writer walks
 * the pages in order, then each page's items by kind (text, rect, line, image). The PDF is
 * committed only after its last page is painted. The other formats are built whole in memory and
 * handed to saveBytes or the sheet writer in one go.
 */
#include "Export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <map>

#include "Expression.h"
#include "Metrics.h"
#include "PrintFaces.h"
#include "Render.h"
#include "Report.h"
#include "Rtf.h"
#include "SaveFile.h"
#include "XlsWriter.h"

namespace platform::report::exporters {

namespace {

// The whole buffer goes to WriteFileAtomically in one call; on failure the helper's reason text is
// put into the ReportError beside the path.
void saveBytes(const QString& path, const QByteArray& data) {
  QString why;
  if (!WriteFileAtomically(path, data, &why))
    throw ReportError(QStringLiteral("A fájl mentése nem sikerült: %1 (%2)").arg(path, why));
}

// QPageSize is given the smaller side as its width and the orientation flag turns it back, so a
// 297×210 mm page becomes a 210×297 size marked Landscape. Equal sides count as portrait. Margins
// are zero because the items are placed from the page's top-left corner.
QPageLayout layoutFor(const PreparedPage& page) {
  const double w = page.size.width(), h = page.size.height();
  const bool landscape = w > h;
  const QPageSize size(QSizeF(landscape ? h : w, landscape ? w : h), QPageSize::Millimeter);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A CSS length in millimetres with two decimals, e.g. 12.5 gives "12.50mm".
QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

// Writes #rrggbb; any alpha of the colour is dropped.
QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// A number as the formatter writes it ("1 234,5", "-3", "0,25"), or NaN.
double parseShownNumber(const QString& text) {
  // Matches an optional minus, a digit, then digits, plain spaces or no-break spaces, and an
  // optional comma with digits. So "1 234,5" matches, while "1.5" (a point) and "12," (no digits
  // after the comma) do not. The pattern is static, so it is compiled once.
  static const QRegularExpression re(QStringLiteral("^-?[0-9][0-9 \\x{00A0}]*(,[0-9]+)?$"));
  const QString t = text.trimmed();
  if (!re.match(t).hasMatch()) return std::nan("");
  // a leading zero of more digits is an identifier ("0012"), not a number
  const QString digits = t.startsWith(u'-') ? t.mid(1) : t;
  // For example "-0012" leaves the digits "0012" and is refused, while "0,25" passes because its
  // second character is the comma.
  if (digits.size() > 1 && digits[0] == u'0' && digits[1].isDigit()) return std::nan("");
  QString c = t;
  c.remove(u' ');
  c.remove(QChar(0x00A0));
  c.replace(u',', u'.');
  bool ok = false;
  const double v = c.toDouble(&ok);
  return ok ? v : std::nan("");
}

// Positions within a millimetre count as one.
QList<double> clusters(QList<double> values, double tolerance = 1.0) {
  // After sorting, a value starts a new cluster only when it lies more than the tolerance past the
  // start of the last cluster, not past the previous value. For example 10, 10.8 and 11.5 give the
  // starts 10 and 11.5. Empty input gives an empty list.
  std::sort(values.begin(), values.end());
  QList<double> out;
  for (double v : values)
    if (out.isEmpty() || v - out.last() > tolerance) out << v;
  return out;
}

// Returns the last cluster start that is at most the tolerance beyond v; c is sorted, so this is
// the cluster v belongs to. For example with c = {10, 50}, v = 49.2 gives index 1 because 49.2 + 1
// ≥ 50. A value before every start, or an empty c, gives 0.
int clusterIndex(const QList<double>& c, double v, double tolerance = 1.0) {
  int best = 0;
  for (int i = 0; i < c.size(); ++i)
    if (c[i] <= v + tolerance) best = i;
  return best;
}

}  // namespace

// ------------------------------------------------------------------ PDF

void writePdf(const PreparedPages& pages, const QString& path, const QString& title) {
  // An empty report is refused before the target file is opened.
  if (pages.isEmpty()) throw ReportError(QStringLiteral("Nincs kimenet: a riport üres."));
  // QSaveFile writes to a temporary file and replaces the target only when CommitSaveFile
  // succeeds.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    throw ReportError(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()));
  {
    QPdfWriter pdf(&f);
    // The same resolution is handed to paintPage for both axes, so items are placed in the units
    // of metrics::kUnitsPerInch.
    pdf.setResolution(int(metrics::kUnitsPerInch));
    pdf.setCreator(QStringLiteral("Morvalik"));
    pdf.setTitle(title);
    // The first page's layout must be set before begin(), which opens the first page. Each later
    // page gets its own size and orientation before newPage().
    pdf.setPageLayout(layoutFor(pages.first()));
    QPainter p;
    if (!p.begin(&pdf)) throw ReportError(QStringLiteral("A PDF nem készíthető el: %1").arg(path));
    for (int i = 0; i < pages.size(); ++i) {
      if (i > 0) {
        pdf.setPageLayout(layoutFor(pages[i]));
        pdf.newPage();
      }
      paintPage(p, pages[i], pdf.resolution(), pdf.resolution());
    }
    p.end();
  }
  QString why;
  if (!CommitSaveFile(f, &why))
    throw ReportError(QStringLiteral("A fájl mentése nem sikerült: %1 (%2)").arg(path, why));
}

// ------------------------------------------------------------------ XLS

Grid layoutGrid(const PreparedPages& pages) {
  // Columns are shared by all pages, because the left edges of every page are clustered together.
  // Rows are clustered per page and shifted by rowBase, so the pages stack down one sheet. Only
  // text items with non-blank text take part.
  Grid g;
  QList<double> lefts;
  double right = 0;
  for (const PreparedPage& p : pages)
    for (const PreparedItem& it : p.items)
      if (it.kind == PreparedItem::Kind::Text && !it.text().trimmed().isEmpty()) {
        lefts << it.rect.left();
        right = std::max(right, it.rect.right());
      }
  const QList<double> cols = clusters(lefts);
  // Each column reaches to the start of the next one; the last column reaches the rightmost right
  // edge of any text. For example, starts 10 and 60 with a right edge of 120 give the widths 50
  // and 60.
  for (int i = 0; i < cols.size(); ++i)
    g.columnWidths << ((i + 1 < cols.size() ? cols[i + 1] : right) - cols[i]);

  std::map<std::pair<int, int>, int> at;  // (row, col) → index in cells
  int rowBase = 0;
  for (const PreparedPage& p : pages) {
    QList<double> tops;
    for (const PreparedItem& it : p.items)
      if (it.kind == PreparedItem::Kind::Text && !it.text().trimmed().isEmpty())
        tops << it.rect.top();
    const QList<double> rows = clusters(tops);
    for (const PreparedItem& it : p.items) {
      if (it.kind != PreparedItem::Kind::Text) continue;
      // Blank texts are skipped here, as when the rows and columns were gathered, so every cell
      // holds visible text.
      const QString text = it.text().trimmed().isEmpty() ? QString() : it.text();
      if (text.isEmpty()) continue;
      const int row = rowBase + clusterIndex(rows, it.rect.top());
      const int col = clusterIndex(cols, it.rect.left());
      const auto key = std::make_pair(row, col);
      const auto found = at.find(key);
      // The joined text is no longer one number, so the cell falls back to text.
      if (found != at.end()) {  // two items in one cell: the texts side by side
        Cell& c = g.cells[found->second];
        c.text += u' ' + text;
        c.number = QVariant();
        continue;
      }
      Cell c;
      c.row = row;
      c.col = col;
      c.text = text;
      // Only items whose value is numeric can become number cells. The number is read back from
      // the shown text, so the rounding of the display is kept. Text that does not parse, such as
      // "0012", stays text.
      if (expr::isNumeric(it.value)) {
        const double shown = parseShownNumber(text);
        if (!std::isnan(shown)) c.number = shown;
      }
      at[key] = int(g.cells.size());
      g.cells << c;
    }
    // The next page's rows start after the row clusters of this one.
    rowBase += int(rows.size());
  }
  return g;
}

void writeXls(const PreparedPages& pages, const QString& path, const QString& sheetName) {
  const Grid g = layoutGrid(pages);
  XlsWriter xls(sheetName);
  for (const Cell& c : g.cells) {
    // Cells with a number go to the sheet as numbers, all others as their text.
    if (c.number.isValid()) xls.setNumber(c.row, c.col, c.number.toDouble());
    else xls.setText(c.row, c.col, c.text);
  }
  // Excel counts widths in 1/256 of a '0' of its default font, about 1.9 mm
  for (int i = 0; i < g.columnWidths.size(); ++i)
    xls.setColumnWidth(i, std::clamp(int(std::lround(g.columnWidths[i] / 1.9 * 256)), 256, 65280));
  // The writer's own error text goes into the ReportError beside the path.
  QString error;
  if (!xls.save(path, &error))
    throw ReportError(QStringLiteral("Az XLS fájl nem menthető: %1 (%2)").arg(path, error));
}

// ------------------------------------------------------------------ HTML

namespace {

// The face the page was laid out in, then the family the template names
// (the same widths: Arial where Liberation Sans is not installed).
QString cssFamilies(const QString& family) {
  // When the print face is the named family, one quoted name is written. Otherwise the face comes
  // first and the template's family is the fallback.
  const QString face = faces::printFace(family);
  if (face.compare(family.trimmed(), Qt::CaseInsensitive) == 0) return u'\'' + face + u'\'';
  return QStringLiteral("'%1', '%2'").arg(face, family.trimmed());
}

}  // namespace

QByteArray toHtml(const PreparedPages& pages, const QString& title) {
  QString h;
  h += QStringLiteral(
           "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
           "<style>\n"
           "body { margin: 0; padding: 4mm; }\n"
           ".page { position: relative; overflow: hidden; border: 1px solid #999; "
           "margin-bottom: 4mm; page-break-after: always; }\n"
           ".t { position: absolute; white-space: pre; overflow: hidden; box-sizing: border-box; "
           "margin: 0; }\n"
           ".r { position: absolute; box-sizing: border-box; }\n"
           ".i { position: absolute; }\n"
           "svg { position: absolute; left: 0; top: 0; }\n"
           "</style>\n</head>\n<body>\n")
           .arg(htmlEscape(title));
  // Page ids run from page1 upward.
  int n = 0;
  for (const PreparedPage& p : pages) {
    ++n;
    h += QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width: %2; height: %3;\">\n")
             .arg(n)
             .arg(mm(p.size.width()), mm(p.size.height()));
    QString lines;
    for (const PreparedItem& it : p.items) {
      const QRectF& r = it.rect;
      QString border;
      // Adds one border declaration for each side the frame turns on, with the frame's width in
      // points and its colour.
      auto side = [&](bool on, const char* name) {
        if (on)
          border += QStringLiteral(" border-%1: %2pt solid %3;")
                        .arg(QLatin1StringView(name))
                        .arg(it.frame.width)
                        .arg(cssColor(it.frame.color));
      };
      side(it.frame.left, "left");
      side(it.frame.top, "top");
      side(it.frame.right, "right");
      side(it.frame.bottom, "bottom");
      const QString fill = it.fill.isValid()
                               ? QStringLiteral(" background: %1;").arg(cssColor(it.fill))
                               : QString();
      const QString box = QStringLiteral("left: %1; top: %2; width: %3; height: %4;")
                              .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
      switch (it.kind) {
        case PreparedItem::Kind::Text: {
          const TextStyle& s = it.style;
          const char* align = s.halign == HAlign::Right    ? "right"
                              : s.halign == HAlign::Center ? "center"
                                                           : "left";
          QString text;
          // Each line is escaped on its own and the lines are joined with <br>; white-space: pre
          // keeps their spaces.
          for (int i = 0; i < it.lines.size(); ++i) {
            if (i) text += QStringLiteral("<br>");
            text += htmlEscape(it.lines[i]);
          }
          // The successive arg() calls fill the markers from %1 to %14 in order. The font size
          // goes out in points, the padding and line height in millimetres, and the escaped text
          // last.
          h += QStringLiteral(
                   "<div class=\"t\" style=\"%1 padding: %2 %3; font-family: %4; font-size: "
                   "%5pt; line-height: %6;%7%8%9 color: %10; text-align: %11;%12%13\">%14</div>\n")
                   .arg(box, mm(it.paddingTop), mm(it.padding), htmlEscape(cssFamilies(s.fontFamily)))
                   .arg(s.fontSize)
                   .arg(mm(it.lineHeight))
                   .arg(s.bold ? QStringLiteral(" font-weight: bold;") : QString(),
                        s.italic ? QStringLiteral(" font-style: italic;") : QString(),
                        s.underline ? QStringLiteral(" text-decoration: underline;") : QString(),
                        cssColor(s.color), QLatin1StringView(align), fill, border, text);
          break;
        }
        case PreparedItem::Kind::Rect:
          h += QStringLiteral("<div class=\"r\" style=\"%1%2%3\"></div>\n").arg(box, fill, border);
          break;
        case PreparedItem::Kind::Line:
          // The SVG's viewBox equals the page size in millimetres, so the coordinates are
          // millimetres, and the stroke width is converted from points to millimetres.
          lines += QStringLiteral(
                       "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                       "stroke-width=\"%6\"/>")
                       .arg(r.left())
                       .arg(r.top())
                       .arg(r.right())
                       .arg(r.bottom())
                       .arg(cssColor(it.color))
                       .arg(metrics::pointsToMm(it.lineWidth));
          break;
        case PreparedItem::Kind::Image: {
          // The picture is re-encoded as PNG into a base64 data URI. With keepAspect it is fitted
          // into its box whole; otherwise it takes the CSS default and is stretched to the box.
          QByteArray png;
          QBuffer buf(&png);
          buf.open(QIODevice::WriteOnly);
          it.image.save(&buf, "PNG");
          h += QStringLiteral("<img class=\"i\" style=\"%1%2\" src=\"data:image/png;base64,%3\" alt=\"\">\n")
                   .arg(box,
                        it.keepAspect ? QStringLiteral(" object-fit: contain;") : QString(),
                        QString::fromLatin1(png.toBase64()));
          break;
        }
      }
    }
    // Pages without lines get no SVG; the element is the page's size with one unit per millimetre.
    if (!lines.isEmpty())
      h += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">%5</svg>\n")
               .arg(mm(p.size.width()), mm(p.size.height()))
               .arg(p.size.width())
               .arg(p.size.height())
               .arg(lines);
    h += QStringLiteral("</div>\n");
  }
  h += QStringLiteral("</body>\n</html>\n");
  // The bytes are UTF-8, matching the charset the head declares.
  return h.toUtf8();
}

void writeHtml(const PreparedPages& pages, const QString& path, const QString& title) {
  saveBytes(path, toHtml(pages, title));
}

// ------------------------------------------------------------------ RTF

QByteArray toRtf(const PreparedPages& pages) {
  // Converts millimetres to twips at 1440 per inch, so 10 mm gives 566.9, rounded to 567.
  auto twips = [](double mmValue) { return QByteArray::number(qlonglong(std::lround(mmValue * 1440.0 / 25.4))); };
  // The font table starts with Arial as font 0, the document default; other families are added on
  // first use and are numbered by their position.
  QStringList fonts{QStringLiteral("Arial")};
  QList<QColor> colors{QColor(Qt::black)};
  auto fontIndex = [&](const QString& family) {
    int i = int(fonts.indexOf(family));
    if (i < 0) {
      fonts << family;
      i = int(fonts.size()) - 1;
    }
    return i;
  };
  // The alpha is dropped, and an invalid colour counts as black, which is seeded first. The
  // returned index is one higher than the list position because the table is written with an empty
  // first entry, so black is 1.
  auto colorIndex = [&](const QColor& c) {
    const QColor rgb = c.isValid() ? QColor(c.rgb()) : QColor(Qt::black);
    int i = int(colors.indexOf(rgb));
    if (i < 0) {
      colors << rgb;
      i = int(colors.size()) - 1;
    }
    return i + 1;  // entry 0 of the table is "auto"
  };

  QByteArray body;
  for (int pi = 0; pi < pages.size(); ++pi) {
    const PreparedPage& p = pages[pi];
    // Every page is its own section with its own page size and zero margins; \sect separates the
    // sections.
    if (pi > 0) body += "\\sect";
    body += "\\sectd";
    if (p.size.width() > p.size.height()) body += "\\lndscpsxn";
    body += "\\pgwsxn" + twips(p.size.width()) + "\\pghsxn" + twips(p.size.height()) +
            "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
    for (const PreparedItem& it : p.items) {
      const QRectF& r = it.rect;
      // Each text and picture sits in an absolute frame placed from the page corner. Width and
      // height are at least 0.5 mm, so zero-sized items still get a frame, and the minus sign
      // before the height makes it exact.
      const QByteArray frame = "\\pvpg\\phpg\\posx" + twips(r.left()) + "\\posy" + twips(r.top()) +
                               "\\absw" + twips(std::max(r.width(), 0.5)) + "\\absh-" +
                               twips(std::max(r.height(), 0.5));
      switch (it.kind) {
        case PreparedItem::Kind::Text: {
          const TextStyle& s = it.style;
          QByteArray para = "{\\pard\\plain" + frame;
          para += s.halign == HAlign::Right    ? "\\qr"
                  : s.halign == HAlign::Center ? "\\qc"
                                               : "\\ql";
          auto border = [&](bool on, const char* side) {
            if (on)
              para += QByteArray("\\brdr") + side + "\\brdrs\\brdrw" +
                      QByteArray::number(std::clamp(int(std::lround(it.frame.width * 20)), 1, 75));
          };
          border(it.frame.top, "t");
          border(it.frame.left, "l");
          border(it.frame.bottom, "b");
          border(it.frame.right, "r");
          if (it.fill.isValid()) para += "\\cbpat" + QByteArray::number(colorIndex(it.fill));
          // The padding becomes the paragraph's left and right indent.
          para += "\\li" + twips(it.padding) + "\\ri" + twips(it.padding);
          // \fs counts half points, so a 9 pt font gives 18.
          para += "\\f" + QByteArray::number(fontIndex(s.fontFamily)) + "\\fs" +
                  QByteArray::number(int(std::lround(s.fontSize * 2))) + "\\cf" +
                  QByteArray::number(colorIndex(s.color));
          if (s.bold) para += "\\b";
          if (s.italic) para += "\\i";
          if (s.underline) para += "\\ul";
          para += ' ';
          para += rtf::escapeText(it.lines.join(u'\n'));
          para += "\\par}\n";
          body += para;
          break;
        }
        case PreparedItem::Kind::Rect:
        case PreparedItem::Kind::Line: {
          const bool rect = it.kind == PreparedItem::Kind::Rect;
          // A rectangle with neither a frame nor a fill would draw nothing and is left out.
          if (rect && !it.frame.any() && !it.fill.isValid()) break;
          const QColor c = rect ? it.frame.color : it.color;
          const double w = rect ? it.frame.width : it.lineWidth;
          QByteArray d = "{\\*\\do\\dobxpage\\dobypage";
          d += rect ? "\\dprect" : "\\dpline";
          if (rect) {
            d += "\\dpx" + twips(r.left()) + "\\dpy" + twips(r.top()) + "\\dpxsize" +
                 twips(r.width()) + "\\dpysize" + twips(r.height());
          } else {
            // A line's item rect may run in any direction, so its two end points are written as
            // given and its bounding box is built from min and abs.
            d += "\\dpptx" + twips(r.left()) + "\\dppty" + twips(r.top()) + "\\dpptx" +
                 twips(r.right()) + "\\dppty" + twips(r.bottom()) + "\\dpx" +
                 twips(std::min(r.left(), r.right())) + "\\dpy" +
                 twips(std::min(r.top(), r.bottom())) + "\\dpxsize" +
                 twips(std::abs(r.width())) + "\\dpysize" + twips(std::abs(r.height()));
          }
          // The line width goes from points to twips at 20 per point, and the colour is written as
          // its three components.
          d += "\\dplinew" + QByteArray::number(int(std::lround(w * 20))) + "\\dplinecor" +
               QByteArray::number(c.red()) + "\\dplinecog" + QByteArray::number(c.green()) +
               "\\dplinecob" + QByteArray::number(c.blue());
          // A filled rectangle gets a solid pattern in the fill colour; an unfilled one gets
          // pattern 0.
          if (rect && it.fill.isValid())
            d += "\\dpfillfgcr" + QByteArray::number(it.fill.red()) + "\\dpfillfgcg" +
                 QByteArray::number(it.fill.green()) + "\\dpfillfgcb" +
                 QByteArray::number(it.fill.blue()) + "\\dpfillpat1";
          else if (rect)
            d += "\\dpfillpat0";
          d += "}\n";
          body += d;
          break;
        }
        case PreparedItem::Kind::Image: {
          QByteArray png;
          QBuffer buf(&png);
          buf.open(QIODevice::WriteOnly);
          it.image.save(&buf, "PNG");
          // The picture is embedded as hex-coded PNG with its pixel size, and its goal size in
          // twips makes it fill the item's rect.
          body += "{\\pard\\plain" + frame + "{\\pict\\pngblip\\picw" +
                  QByteArray::number(it.image.width()) + "\\pich" +
                  QByteArray::number(it.image.height()) + "\\picwgoal" + twips(r.width()) +
                  "\\pichgoal" + twips(r.height()) + "\n" + png.toHex() + "}\\par}\n";
          break;
        }
      }
    }
  }

  // The header is built after the body because the font and colour tables are complete only once
  // every item has been seen.
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i)
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 " + rtf::escapeText(fonts[i]) + ";}";
  out += "}\n{\\colortbl;";
  for (const QColor& c : colors)
    out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
           "\\blue" + QByteArray::number(c.blue()) + ';';
  out += "}\n";
  // The document's paper size comes from the first page; each section sets its own size again.
  if (!pages.isEmpty())
    out += "\\paperw" + twips(pages.first().size.width()) + "\\paperh" +
           twips(pages.first().size.height()) + "\\margl0\\margr0\\margt0\\margb0\n";
  out += body;
  out += "}\n";
  return out;
}

void writeRtf(const PreparedPages& pages, const QString& path) { saveBytes(path, toRtf(pages)); }

// ------------------------------------------------------------------ images

QString pageFileName(const QString& path, int page) {
  const QFileInfo fi(path);
  const QString suffix = fi.suffix();
  const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
  return QStringLiteral("%1_%2%3").arg(base).arg(page).arg(suffix.isEmpty() ? QString()
                                                                           : u'.' + suffix);
}

QStringList writeImages(const PreparedPages& pages, const QString& path, const char* format,
                        double dpi) {
  if (pages.isEmpty()) throw ReportError(QStringLiteral("Nincs kimenet: a riport üres."));
  // every page is encoded before the first file is written
  QList<QByteArray> encoded;
  for (const PreparedPage& p : pages) {
    const QImage img = renderPage(p, dpi, QImage::Format_RGB32);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    // JPG is saved at quality 90 and other formats at the writer's default. The format name is
    // compared case-sensitively, so only "JPG" gets 90.
    if (!img.save(&buf, format, qstrcmp(format, "JPG") == 0 ? 90 : -1))
      throw ReportError(QStringLiteral("A kép nem készíthető el (%1).").arg(QLatin1StringView(format)));
    encoded << data;
  }
  QStringList files;
  // Files are numbered from 1; the first file that fails to save throws and ends the loop.
  for (int i = 0; i < encoded.size(); ++i) {
    const QString name = pageFileName(path, i + 1);
    saveBytes(name, encoded[i]);
    files << name;
  }
  return files;
}

}  // namespace platform::report::exporters
