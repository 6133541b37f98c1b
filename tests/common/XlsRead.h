#pragma once
// Spreadsheets (.xls) read back with libfreexl, a reader independent of the
// program's writer, for the tests that check what an export wrote.
//
//   const QList<xlsread::Sheet> sheets = xlsread::ReadXls(path);
//   QCOMPARE(sheets[0].cells[1][0].toDouble(), 7.0);
//   QCOMPARE(sheets[0].lines(), (QStringList{"Név|Időtartam", "Kiss Anna|95"}));
//
// A test that reads spreadsheets links the library `testxls`.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace xlsread {

// One sheet read back: texts as QString, numbers as double, empty cells as
// a null QVariant; a cell the reader cannot read as the text "<error>",
// one of another kind as "<type N>". Every row has the sheet's columns.
struct Sheet {
  QString name;
  QList<QList<QVariant>> cells;
  int rows() const { return int(cells.size()); }
  // The row whose first column holds the text, or -1.
  int rowOf(const QString& first) const;
  // The rows as text, the cells (CellText) joined by `separator`.
  QStringList lines(const QString& separator = QStringLiteral("|")) const;
};

// A cell as text: empty for an empty cell, a whole number without a
// fraction, any other number as QString::number writes it.
QString CellText(const QVariant& cell);

// Every sheet of the workbook, in order; none when it cannot be opened,
// and then *error (when given) says why.
QList<Sheet> ReadXls(const QString& path, QString* error = nullptr);

// The first sheet into `out`; false (and *error says why) when the file
// cannot be opened, has no sheet or a sheet cannot be read.
bool ReadFirstSheet(const QString& path, Sheet& out, QString* error = nullptr);

}  // namespace xlsread
