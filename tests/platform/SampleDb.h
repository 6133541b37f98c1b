#pragma once
// A small sample database for the dataset tests: made once per test run
// from the script below and copied for each test, so every test starts
// from the same rows.

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace sampledb {

// UGYFEL (clients with Hungarian names, NULLs, dates), MEGYE (look-up
// target) and NAPLO (a foreign key and a check constraint).
QString script();

class Fixture {
 public:
  // Creates the template database (once) in a temporary folder.
  bool init(QString* error);
  // A fresh copy of the template, opened as connection |name|.
  QSqlDatabase open(const QString& name);
  // Closes and removes the connection.
  static void close(const QString& name);
  QString templateFile() const;

 private:
  QTemporaryDir dir_;
  int copies_ = 0;
};

}  // namespace sampledb
