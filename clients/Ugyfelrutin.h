#pragma once
// Small helpers the client forms share: the empty date of date fields and
// comparisons of field values that may be NULL. (Messages, questions and
// the handler guard: uzenet, core/Uzenet.h.)

#include <QDate>
#include <QString>
#include <QVariant>

#include "ClientDataSet.h"

namespace ugyfelrutin {

// The date an empty date field reads as.
inline QDate ZeroDate() { return QDate(1899, 12, 30); }

// A date field with no date: NULL, or the zero date written by a picker.
inline bool IsEmptyDate(const platform::Field& f) {
  return f.isNull() || f.asDate() == ZeroDate() || !f.asDate().isValid();
}

// NULL in any of its forms.
inline bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

inline bool SameValue(const QVariant& a, const QVariant& b) {
  if (IsNull(a) || IsNull(b)) return IsNull(a) && IsNull(b);
  return a == b;
}

}  // namespace ugyfelrutin
