#pragma once
// Filter texts of client datasets, compiled once and evaluated per row.
//
//   (STATUS <> 1) OR (STATUS IS NULL)
//   (DATUM2 IS NULL OR DATUM2 >= '7/1/2018') AND (DATUM1 <= '7/1/2018')
//   NOT (NEV = 'Kiss')
//
// Grammar: expr := term { OR term }; term := factor { AND factor };
// factor := NOT factor | '(' expr ')' | operand IS [NOT] NULL |
// operand op operand, op one of = <> != < > <= >=; an operand is a field
// name (case-insensitive; [NAME] or "NAME" for odd names), an integer or
// decimal number, or a string in single quotes ('' inside for a quote).
// A string compared with a date field is read as M/D/YYYY. A comparison
// with a NULL is false; AND, OR and NOT then work on true and false.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "FieldDef.h"

namespace platform::detail {

// True when the stored value counts as NULL (also a null QString).
inline bool isNullValue(const QVariant& v) {
  if (v.isNull()) return true;  // also an invalid QVariant
  if (v.metaType().id() == QMetaType::QString)
    return static_cast<const QString*>(v.constData())->isNull();
  return false;
}

// Comparable number of a non-text value: numbers as they are, dates and
// date-times in milliseconds (days * 86400000 + time), times in
// milliseconds since midnight, booleans 0/1.
double numericKey(const QVariant& v, FieldType type);

class FilterExpr {
 public:
  struct Node;

  // Parses the text; throws DataSetError naming the text when malformed.
  explicit FilterExpr(const QString& text);
  ~FilterExpr();
  FilterExpr(const FilterExpr&) = delete;
  FilterExpr& operator=(const FilterExpr&) = delete;

  const QString& text() const { return text_; }
  bool isEmpty() const { return !root_; }

  // Binds field names to field indexes and prepares the literals for the
  // field types; throws DataSetError for an unknown field or a literal that
  // does not fit its field.
  void resolve(const std::function<int(const QString&)>& fieldIndex,
               const std::function<FieldType(int)>& fieldType,
               bool caseInsensitive = false);
  bool isResolved() const { return resolved_; }

  // Evaluates on one row (its cells in field order).
  bool matches(const QVariant* row) const;

 private:
  QString text_;
  std::unique_ptr<Node> root_;
  bool resolved_ = false;
};

}  // namespace platform::detail
