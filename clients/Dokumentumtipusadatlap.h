#pragma once
// The document-type sheet, "DOKUMENTUMTÍPUS ADATLAP": the name of the
// current row of dm->cdsDokumentumtipus, which the caller has appended or
// put into edit state; the caller posts and applies the row, or cancels it.
//
// "Rendben" (Enter) closes it with OK once a name is given: a type without
// a name could not be picked from the type lists, which leave nameless
// rows out. "Mégse" (Esc) closes it without OK.

#include <QDialog>
#include <memory>

namespace Ui {
class TformDokumentumtipusAdatlap;
}

class TformDokumentumtipusAdatlap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* NoNameMessage = "Nem lett megadva a dokumentumtípus megnevezése!";

  explicit TformDokumentumtipusAdatlap(QWidget* parent = nullptr);
  ~TformDokumentumtipusAdatlap() override;

  // Shows the sheet modally; true when "Rendben" closed it.
  bool Execute();

 private Q_SLOTS:
  void btnOkClick();
  void btnCancelClick();

 private:
  std::unique_ptr<Ui::TformDokumentumtipusAdatlap> ui;
  bool ok_ = false;
};

extern TformDokumentumtipusAdatlap* formDokumentumtipusAdatlap;
