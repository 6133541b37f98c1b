#pragma once
// The SQL console "ADATBÁZIS LEKÉRDEZÉS", opened from the options dialog's
// maintenance page. A statement that begins with SELECT (at its very first
// character, in any case) is run as a query and its result shown in the
// grid with the columns it returns; anything else is executed as a command
// by dm (in a transaction of its own, retried, reported when it never
// succeeds) and answered "Kész!" when it ran. The result stays until the
// next " Indít"; its pop-up menu saves it to a spreadsheet file. One
// instance, formSql, made at start-up.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TformSql;
}
namespace platform {
class ClientDataSet;
}

class TformSql : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* DoneText = "Kész!";

  explicit TformSql(QWidget* parent = nullptr);
  ~TformSql() override;

  // Empties the statement, focuses it and shows the console modally.
  void Execute();

  // The console's own query: the last SELECT's result (closed after a
  // command or a failed query).
  platform::ClientDataSet* cdsTabla() const { return cdsTabla_; }

  // True when the statement is run as a query: it begins with "SELECT" at
  // its first character, in any case.
  static bool IsQuery(const QString& statement);

 public Q_SLOTS:
  // " Indít".
  void btnOkClick();
  // "Mentés xls-ben" of the grid's pop-up menu.
  void Mentsxlsben1Click();

 private:
  void ShowResult();
  std::unique_ptr<Ui::TformSql> ui;
  platform::ClientDataSet* cdsTabla_ = nullptr;
};

extern TformSql* formSql;
