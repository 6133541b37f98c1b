#pragma once
// Writes Excel 97-2003 workbooks (.xls: BIFF8 records in an OLE2 compound
// file) holding plain values: numbers and texts, column widths, one or more
// sheets. No formulas, formats or styles; every cell uses the default look.
//
//   platform::XlsWriter xls;                 // one sheet, "Munkalap1"
//   xls.setText(0, 0, "Név");
//   xls.setNumber(1, 0, 2.5);
//   xls.setColumnWidth(0, 3000);
//   if (!xls.save(path, &error)) ...
//
// Cells left unset stay empty in the file. Rows are 0..65535, columns
// 0..255 (the limits of the format); a cell outside them is reported by
// toBytes()/save() instead of being written.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class XlsWriter {
 public:
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxColumns = 256;
  static constexpr int kMaxTextLength = 32767;  // longer texts are cut

  explicit XlsWriter(const QString& sheetName = QStringLiteral("Munkalap1"));

  // Adds a sheet after the last one and makes it the current one; returns
  // its index. The cell and width setters work on the current sheet.
  int addSheet(const QString& name);
  int sheetCount() const { return int(sheets_.size()); }
  void setCurrentSheet(int index);
  int currentSheet() const { return current_; }

  // The name is cleaned on writing: characters Excel refuses in sheet names
  // (: \ / ? * [ ]) become '_', it is cut to 31 characters, and an empty
  // name becomes "MunkalapN". Two sheets with the same name fail the save.
  void setSheetName(const QString& name);

  // 0-based row and column. Setting a cell again replaces its value.
  // Infinite and NaN numbers are not representable and leave the cell
  // empty; so does an empty text.
  void setNumber(int row, int col, double value);
  void setText(int row, int col, const QString& text);

  // Width in 1/256 of the width of a '0' character, as Excel stores it
  // (3000 is about 11.7 characters). Clamped to 0..65280; a negative value
  // returns the column to the default width.
  void setColumnWidth(int col, int widthUnits);

  // The whole file, or an empty array with *error set when the cells do
  // not fit the format.
  QByteArray toBytes(QString* error = nullptr) const;

  // Writes the file all or nothing: on any failure the previous file at
  // path, if there was one, is left as it was.
  bool save(const QString& path, QString* error = nullptr) const;

 private:
  enum class Kind : std::uint8_t { Empty, Number, Text };
  struct Cell {
    double number;       // Kind::Number
    std::uint32_t text;  // Kind::Text: index into texts_
    std::uint16_t row;
    std::uint8_t col;
    Kind kind;
  };
  struct Sheet {
    QString name;
    std::vector<Cell> cells;  // in call order; sorted when written
    std::map<int, int> widths;
    QString addressError;  // the first cell or column that did not fit
  };

  void put(int row, int col, Kind kind, std::uint32_t text, double number);
  QByteArray workbookStream(QString* error) const;

  std::vector<Sheet> sheets_;
  int current_ = 0;
  QStringList texts_;  // distinct texts of all sheets
  QHash<QString, std::uint32_t> textIndex_;
};

}  // namespace platform
