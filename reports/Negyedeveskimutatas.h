#pragma once
// The quarterly report dialog "NEGYEDÉVES KIMUTATÁS": proposes the current
// quarter; "Rendben" (Enter) runs list 1, the quarterly report the service
// sends to the funder, for the chosen period in the list result form, and
// closes when that is closed. "Mégse", Esc and the close button close it.
// A period that ends before it starts is refused with a message.
// The main window opens it ("Negyedéves jelentés készítése"). One
// instance, formNegyedevesKimutatas, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformNegyedevesKimutatas;
}

class TformNegyedevesKimutatas : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ListId = 1;
  static constexpr const char* Title = "NEGYEDÉVES KIMUTATÁS";
  static constexpr const char* BadPeriodText = "Az időszak vége nem lehet korábbi a kezdeténél!";

  explicit TformNegyedevesKimutatas(QWidget* parent = nullptr);
  ~TformNegyedevesKimutatas() override;

  void Execute();

 public Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();

 private:
  std::unique_ptr<Ui::TformNegyedevesKimutatas> ui;
};

extern TformNegyedevesKimutatas* formNegyedevesKimutatas;
