/*
 * Implements the type helpers and the FieldDef factories declared beside them. Each factory builds
 * a field through make with a name and a type, and passes a size only for a decimal's precision or
 * a text's length; the header's chainable setters then adjust the result. effectiveDisplayWidth
 * uses an explicit width first and otherwise a default per type. DataSetError keeps the message
 * together with its UTF-8 bytes, so what() can return a pointer that lives as long as the
 * exception.
 */
#include "FieldDef.h"

namespace platform {

// Bool, Text, Blob and the date and time types are not numeric.
bool isNumericType(FieldType t) {
  switch (t) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::Double:
    case FieldType::Decimal:
      return true;
    default:
      return false;
  }
}

bool isTextType(FieldType t) { return t == FieldType::Text; }

// The switch names every enumerator, so the empty string after it only comes back for a value
// outside the enum.
QString fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::Int16: return QStringLiteral("int16");
    case FieldType::Int32: return QStringLiteral("int32");
    case FieldType::Int64: return QStringLiteral("int64");
    case FieldType::Double: return QStringLiteral("double");
    case FieldType::Decimal: return QStringLiteral("decimal");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Blob: return QStringLiteral("blob");
    case FieldType::Bool: return QStringLiteral("bool");
  }
  return QString();
}

// Everything not set here keeps the struct's defaults: visible, not required, not a key, a Data
// field that is written back.
static FieldDef make(const QString& name, FieldType type, int size = 0) {
  FieldDef d;
  d.name = name;
  d.type = type;
  d.size = size;
  return d;
}

FieldDef FieldDef::int16(const QString& n) { return make(n, FieldType::Int16); }
FieldDef FieldDef::int32(const QString& n) { return make(n, FieldType::Int32); }
FieldDef FieldDef::int64(const QString& n) { return make(n, FieldType::Int64); }
FieldDef FieldDef::float64(const QString& n) { return make(n, FieldType::Double); }
// The precision is stored in size, which the header describes as the digits of a decimal.
FieldDef FieldDef::decimal(const QString& n, int precision) {
  return make(n, FieldType::Decimal, precision);
}
FieldDef FieldDef::date(const QString& n) { return make(n, FieldType::Date); }
FieldDef FieldDef::time(const QString& n) { return make(n, FieldType::Time); }
FieldDef FieldDef::dateTime(const QString& n) { return make(n, FieldType::DateTime); }
FieldDef FieldDef::text(const QString& n, int size) { return make(n, FieldType::Text, size); }
FieldDef FieldDef::blob(const QString& n) { return make(n, FieldType::Blob); }
FieldDef FieldDef::boolean(const QString& n) { return make(n, FieldType::Bool); }

// An explicit width wins. Otherwise text("NEV", 40) gives 40, a text field of size 0 gives 20, and
// the other types use a fixed width each. The final return only runs for a value outside the enum.
int FieldDef::effectiveDisplayWidth() const {
  if (displayWidth > 0) return displayWidth;
  switch (type) {
    case FieldType::Text: return size > 0 ? size : 20;
    case FieldType::Int16: return 6;
    case FieldType::Int32: return 10;
    case FieldType::Int64: return 15;
    case FieldType::Double:
    case FieldType::Decimal: return 10;
    case FieldType::Date: return 13;  // "yyyy. MM. dd."
    case FieldType::Time: return 8;
    case FieldType::DateTime: return 22;
    case FieldType::Bool: return 5;
    case FieldType::Blob: return 10;
  }
  return 10;
}

// message_ is declared before utf8_, so it is moved in first and utf8_ is encoded from the stored
// text rather than from the moved-from argument.
DataSetError::DataSetError(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()) {}

}  // namespace platform
