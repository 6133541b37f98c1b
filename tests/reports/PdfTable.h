#pragma once
// Reads the tables of a printout back from its PDF: the words with their
// places (pdftotext -bbox), and the rows of a table as "name: column=value
// …", each value put under the heading whose middle it stands under. So a
// count printed in the wrong day's column reads as another day.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "PdfText.h"

namespace pdftable {

struct Word {
  int page = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  QString text;
  double mid() const { return (x1 + x2) / 2; }
};

// Every word of the PDF, page by page, top to bottom, left to right.
inline QList<Word> Words(const QString& pdf) {
  const QString html = pdftext::Run(pdf, {QStringLiteral("-bbox")});
  static const QRegularExpression page(QStringLiteral("<page "));
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QList<Word> out;
  int pageNo = 0;
  qsizetype pos = 0;
  for (;;) {
    const QRegularExpressionMatch w = word.match(html, pos);
    const QRegularExpressionMatch pg = page.match(html, pos);
    if (pg.hasMatch() && (!w.hasMatch() || pg.capturedStart() < w.capturedStart())) {
      ++pageNo;
      pos = pg.capturedEnd();
      continue;
    }
    if (!w.hasMatch()) break;
    Word x;
    x.page = pageNo;
    x.x1 = w.captured(1).toDouble();
    x.y1 = w.captured(2).toDouble();
    x.x2 = w.captured(3).toDouble();
    x.y2 = w.captured(4).toDouble();
    x.text = w.captured(5);
    x.text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out << x;
    pos = w.capturedEnd();
  }
  return out;
}

// The words in lines (same page, middles within 2 points of height).
inline QList<QList<Word>> Lines(const QList<Word>& words) {
  QList<QList<Word>> lines;
  for (const Word& w : words) {
    const double y = (w.y1 + w.y2) / 2;
    bool placed = false;
    for (QList<Word>& l : lines) {
      const double ly = (l.first().y1 + l.first().y2) / 2;
      if (l.first().page == w.page && std::abs(ly - y) < 2) {
        l << w;
        placed = true;
        break;
      }
    }
    if (!placed) lines << QList<Word>{w};
  }
  for (QList<Word>& l : lines)
    std::sort(l.begin(), l.end(), [](const Word& a, const Word& b) { return a.x1 < b.x1; });
  std::stable_sort(lines.begin(), lines.end(), [](const QList<Word>& a, const QList<Word>& b) {
    if (a.first().page != b.first().page) return a.first().page < b.first().page;
    return a.first().y1 < b.first().y1;
  });
  return lines;
}

inline QString Joined(const QList<Word>& line) {
  QStringList t;
  for (const Word& w : line) t << w.text;
  return t.join(u' ');
}

// The text of every line, words joined by one blank.
inline QStringList TextLines(const QString& pdf) {
  QStringList out;
  for (const QList<Word>& l : Lines(Words(pdf))) out << Joined(l);
  return out;
}

// The table under the heading line that starts with `firstHeading`: each
// later line of the same page as "name: heading=value …", the words left
// of the first value column making the name, up to a line with no number
// or with a word that is not a number right of the names. Values under no heading (more than half a column
// off every heading's middle) read as "?=value".
inline QStringList Table(const QString& pdf, const QString& firstHeading) {
  const QList<QList<Word>> lines = Lines(Words(pdf));
  QStringList out;
  for (int i = 0; i < lines.size(); ++i) {
    const QList<Word>& head = lines[i];
    if (head.first().text != firstHeading) continue;
    // the headings after the first (the first heads the names)
    const QList<Word> cols = head.mid(1);
    if (cols.isEmpty()) continue;
    double pitch = 1e9;
    for (int c = 1; c < cols.size(); ++c) pitch = std::min(pitch, cols[c].mid() - cols[c - 1].mid());
    const double nameEnd = cols.first().mid() - pitch / 2;
    for (int j = i + 1; j < lines.size() && lines[j].first().page == head.first().page; ++j) {
      QStringList name, cells;
      bool numbers = true;
      for (const Word& w : lines[j]) {
        if (w.mid() < nameEnd) {
          name << w.text;
          continue;
        }
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
        if (!number.match(w.text).hasMatch()) {
          numbers = false;
          break;
        }
        const Word* best = nullptr;
        for (const Word& c : cols)
          if (!best || std::abs(c.mid() - w.mid()) < std::abs(best->mid() - w.mid())) best = &c;
        const bool under = best && std::abs(best->mid() - w.mid()) <= pitch / 2;
        cells << (under ? best->text : QStringLiteral("?")) + u'=' + w.text;
      }
      if (!numbers || cells.isEmpty()) break;
      out << name.join(u' ') + QStringLiteral(": ") + cells.join(u' ');
    }
  }
  return out;
}

}  // namespace pdftable
