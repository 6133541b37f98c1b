#pragma once
// The row sheet "LISTATÉTELSOR ADATLAP" of a user-defined list: the
// current row of dm->cdsListaTetel (in insert or edit state) - its caption,
// its kind ("Tagoló sor": a separator without a value, "Számított sor": a
// row whose query gives a number), its number format and its query. The
// caption, format and query are written into the row as they are typed;
// the kind on "Rendben". The caller posts the row after "Rendben" and puts
// it back as it was after "Mégse", Esc or the close button. Enter in a
// one-line box is "Rendben"; in the query it starts a new line.
// One instance, formListaTetelSorAdatlap, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformListaTetelSorAdatlap;
}

class TformListaTetelSorAdatlap : public QDialog {
  Q_OBJECT

 public:
  explicit TformListaTetelSorAdatlap(QWidget* parent = nullptr);
  ~TformListaTetelSorAdatlap() override;

  // True when confirmed with "Rendben".
  bool Execute();

 public Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();

 private:
  std::unique_ptr<Ui::TformListaTetelSorAdatlap> ui;
  bool confirmed_ = false;
};

extern TformListaTetelSorAdatlap* formListaTetelSorAdatlap;
