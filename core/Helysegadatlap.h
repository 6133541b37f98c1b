#pragma once
// The locality sheet "HELYSÉG ADATLAP": county, postcode, name and country
// of the current row of dm->cdsHelyseg. The name is required: "Rendben"
// without one says so and keeps the sheet open.
//
// The caller puts the row into insert or edit state, runs Execute and then
// posts and applies the row or cancels it: the sheet's controls write into
// the row as the user types, and the sheet neither posts nor cancels.
// "Rendben" (Enter) and "Mégse" (Esc) close it. One instance, formHelysegAdatlap,
// made at start-up.

#include <QDialog>
#include <memory>

namespace Ui {
class TformHelysegAdatlap;
}
namespace platform {
class ClientDataSet;
}
class HelysegLookupCombo;

class TformHelysegAdatlap : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* MissingNameText = "Adja meg a helység nevét!";

  // Puts the default country of the options row into a new locality.
  static void ProposeCountry(platform::ClientDataSet& ds);

  explicit TformHelysegAdatlap(QWidget* parent = nullptr);
  ~TformHelysegAdatlap() override;

  // Shows the sheet modally; true when it was closed with "Rendben".
  bool Execute();

 private:
  // What " Rendben" checks (and takes over) before the sheet closes; false
  // (the user has been told why) keeps it open.
  bool CheckInput();
  std::unique_ptr<Ui::TformHelysegAdatlap> ui;
  // County and country of the row, picked by name.
  HelysegLookupCombo* megye_ = nullptr;
  HelysegLookupCombo* orszag_ = nullptr;
  bool result_ = false;
};

extern TformHelysegAdatlap* formHelysegAdatlap;
