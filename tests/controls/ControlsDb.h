#pragma once
// The small database the data-aware controls' tests run on: employees
// (some inactive, one without a name) for the lookup combos, and care rows
// with dates, date-times and numbers (NULLs and the zero date among them)
// for the number edit, the date picker and the caption. Made once per test
// process in a temporary folder; the tests edit rows in memory only.

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace controlsdb {

class Fixture {
 public:
  // Creates the database and opens it as connection |name|.
  bool init(const QString& name, QString* error);
  void close();

 private:
  QTemporaryDir dir_;
  QString name_;
};

}  // namespace controlsdb
