#pragma once
// The print settings of a service, "NYOMTATVÁNY BEÁLLÍTÁSOK": the name on
// the printed forms (RIPORT_NEV) and the service's column on the quarterly
// and the half-yearly event diary (NEGYEDEVES_OSZLOPINDEX,
// FELEVES_OSZLOPINDEX) of the current row of dm->cdsSzolgaltatas. What is
// typed stays in the row whichever button closes the sheet; the service
// sheet that opened it saves or drops it.
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formSzolgaltatasNevAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformSzolgaltatasNevAdatlap;
}

class TformSzolgaltatasNevAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformSzolgaltatasNevAdatlap(QWidget* parent = nullptr);
  ~TformSzolgaltatasNevAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 private:
  std::unique_ptr<Ui::TformSzolgaltatasNevAdatlap> ui;
  bool result_ = false;
};

extern TformSzolgaltatasNevAdatlap* formSzolgaltatasNevAdatlap;
