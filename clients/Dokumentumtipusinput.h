#pragma once
// The document-type chooser, "DOKUMENTUMTÍPUS VÁLASZTÁS": the types of one
// family (dm->cdsDokumentumtipus opened with that JELZO), by name.
// " Rendben" (Enter, a double click) takes the current type, refused while
// the list is empty; " Új típus" adds a type on its sheet and stands on
// it, so " Rendben" takes it; " Mégse" (Esc) closes without a choice.
//
// One instance, formDokumentumtipusInput, made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformDokumentumtipusInput;
}
class TformDokumentumtipusAdatlap;

class TformDokumentumtipusInput : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* NoChoiceMessage = "Nem lett dokumentumtípus kiválasztva!";
  static constexpr const char* SaveFailed = "A dokumentumtípus nem került mentésre!";

  explicit TformDokumentumtipusInput(QWidget* parent = nullptr);
  ~TformDokumentumtipusInput() override;

  // Lets the user pick (or make) a type of the family; true on " Rendben",
  // and then dm->cdsDokumentumtipus stands on the chosen type.
  bool Execute(int jelzo);

  // " Új típus": a new type of the family on the type sheet; stored at once
  // on OK and made the current row.
  void NewType();

 private Q_SLOTS:
  void btnDokuemntumTipusUjClick();
  void btnRendbenClick();
  void btnMegseClick();

 private:
  TformDokumentumtipusAdatlap* Sheet();
  std::unique_ptr<Ui::TformDokumentumtipusInput> ui;
  std::unique_ptr<TformDokumentumtipusAdatlap> ownSheet_;
  bool ok_ = false;
  int jelzo_ = 1;
};

extern TformDokumentumtipusInput* formDokumentumtipusInput;
