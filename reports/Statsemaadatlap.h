#pragma once
// Saving the query's filters, "STATISZTIKA BEÁLLÍTÁSAINAK MENTÉSE": the
// name of the new schema (the row dm->cdsStatsema is inserting) and the
// kind of its period (current year, month, week or day, from which the
// period is worked out again whenever the schema is loaded). The caller
// posts and writes the row, or cancels it.
//
// "Rendben" (Enter) takes the name and the period kind, unless the name
// is too long for the schema's operation row, which holds the name and
// " lekerdezese" in 50 characters: then the user is told so and the
// dialog stays open. "Mégse", Esc and the window's close button leave
// without saving.
//
// One instance, formStatsemaAdatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformStatsemaAdatlap;
}
class QButtonGroup;

class TformStatsemaAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformStatsemaAdatlap(QWidget* parent = nullptr);
  ~TformStatsemaAdatlap() override;

  // Shows the dialog on the inserted row; true on "Rendben", and then
  // IDOSZAKJELZO holds the chosen period kind.
  bool Execute();

  // The message a name too long for the operation row gets.
  static QString NameTooLongMessage();

 public Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();

 private:
  std::unique_ptr<Ui::TformStatsemaAdatlap> ui;
  QButtonGroup* idoszak_ = nullptr;
  bool ok_ = false;
};

extern TformStatsemaAdatlap* formStatsemaAdatlap;
