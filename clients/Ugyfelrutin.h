#pragma once
// Small helpers the client forms share: the program's message box and
// yes/no question (the global instances when they exist, a box of their
// own otherwise; both honour the dialogs' interceptors), a guard that
// shows a handler's database failure, and the empty date of date fields.

#include <QDate>
#include <QString>
#include <QVariant>

#include "Biztos.h"
#include "ClientDataSet.h"
#include "Informacio.h"
#include "Udm.h"

namespace ugyfelrutin {

inline void Inform(const QString& text) {
  if (formInformacio) {
    formInformacio->ShowText(text);
    return;
  }
  TformInformacio box;
  box.ShowText(text);
}

inline bool Confirm(const QString& question, const QString& detail) {
  if (formBiztos) return formBiztos->Execute(question, detail);
  TformBiztos box;
  return box.Execute(question, detail);
}

inline bool Confirm(const QString& question) {
  if (formBiztos) return formBiztos->Execute(question);
  TformBiztos box;
  return box.Execute(question);
}

// Runs a handler of a form; a failure of the database or of the dataset
// layer is shown to the user instead of leaving the handler unseen.
// True when the handler ran through.
template <typename F>
bool Guarded(F&& handler) {
  try {
    handler();
    return true;
  } catch (const platform::DataSetError& e) {
    Inform(e.message());
  } catch (const EDatabaseError& e) {
    Inform(e.message());
  }
  return false;
}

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
