#pragma once
// TDBComboFilter: the list of a filter, one text field of a dataset's rows
// with their integer ids (see DBComboBase.h), led by an entry that stands
// for "all" and carries the id 0. Its text is mindenSzoveg, "-- minden --"
// unless the form gives its own ("-- minden megye --"); a change of the
// text shows at the next load().
//
// After load() the "all" entry is selected and selectID is 0, even over
// an empty dataset; IDBeallit(0) selects it again.

#include "DBComboBase.h"

class TDBComboFilter : public TDBComboBase {
  Q_OBJECT
  Q_PROPERTY(QString mindenSzoveg READ mindenSzoveg WRITE setMindenSzoveg)

 public:
  static QString DefaultMindenSzoveg() { return QStringLiteral("-- minden --"); }

  explicit TDBComboFilter(QWidget* parent = nullptr);
  ~TDBComboFilter() override;

  QString mindenSzoveg() const { return mindenSzoveg_; }
  void setMindenSzoveg(const QString& text) { mindenSzoveg_ = text; }

 protected:
  void addLeadingEntries() override;

 private:
  QString mindenSzoveg_ = DefaultMindenSzoveg();
};
