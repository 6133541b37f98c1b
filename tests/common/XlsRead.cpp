/*
 * Reads .xls workbooks with libfreexl into Sheet values, independently of the program's writer.
 * ReadXls opens the file, then for each sheet selects it as the active worksheet, reads its
 * dimensions and converts every cell to a QVariant before closing the handle. ReadFirstSheet wraps
 * ReadXls and turns any error text into a false result. CellText and Sheet::lines turn cells back
 * into text so tests can compare whole rows as strings.
 */
#include "XlsRead.h"

#include <freexl.h>

#include <QFile>
#include <cmath>

namespace xlsread {

int Sheet::rowOf(const QString& first) const {
  for (int r = 0; r < rows(); ++r)
    if (!cells[r].isEmpty() && cells[r][0].toString() == first) return r;
  return -1;
}

QStringList Sheet::lines(const QString& separator) const {
  QStringList out;
  for (const QList<QVariant>& row : cells) {
    QStringList texts;
    for (const QVariant& c : row) texts << CellText(c);
    out << texts.join(separator);
  }
  return out;
}

QString CellText(const QVariant& cell) {
  if (cell.isNull()) return QString();
  if (cell.typeId() == QMetaType::Double) {
    const double v = cell.toDouble();
    // A whole number prints without a fraction, for example 95.0 gives "95". The 1e15 bound keeps
    // the qint64 cast in range, and 2.25 still prints as "2.25".
    if (v == std::floor(v) && std::abs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v);
  }
  return cell.toString();
}

QList<Sheet> ReadXls(const QString& path, QString* error) {
  QList<Sheet> out;
  const void* handle = nullptr;
  if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
    if (error) *error = QStringLiteral("%1 cannot be opened as a spreadsheet").arg(path);
    return out;
  }
  unsigned sheets = 0;
  freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  for (unsigned s = 0; s < sheets; ++s) {
    Sheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK && name)
      sheet.name = QString::fromUtf8(name);
    unsigned rows = 0;
    unsigned short columns = 0;
    // Dimensions and cell reads refer to the active worksheet, so the sheet is selected first. On
    // failure the sheet is still appended with no rows, and a later failing sheet overwrites the
    // error text.
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
      if (error) *error = QStringLiteral("sheet %1 of %2 cannot be read").arg(s + 1).arg(path);
      rows = 0;
    }
    for (unsigned r = 0; r < rows; ++r) {
      QList<QVariant> row;
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
          row << QVariant(QStringLiteral("<error>"));
          continue;
        }
        switch (v.type) {
          case FREEXL_CELL_NULL: row << QVariant(); break;
          // Integers are stored as double, so every numeric cell compares the same way in tests.
          case FREEXL_CELL_INT: row << QVariant(double(v.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: row << QVariant(v.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: row << QVariant(QString::fromUtf8(v.value.text_value)); break;
          default: row << QVariant(QStringLiteral("<type %1>").arg(v.type));
        }
      }
      sheet.cells << row;
    }
    out << sheet;
  }
  freexl_close(handle);
  return out;
}

bool ReadFirstSheet(const QString& path, Sheet& out, QString* error) {
  QString why;
  const QList<Sheet> sheets = ReadXls(path, &why);
  // Any sheet error makes this fail, even when the first sheet itself was read.
  if (sheets.isEmpty() && why.isEmpty()) why = QStringLiteral("%1 has no sheet").arg(path);
  if (!why.isEmpty()) {
    if (error) *error = why;
    return false;
  }
  out = sheets.first();
  return true;
}

}  // namespace xlsread
