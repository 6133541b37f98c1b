#include "Bejelentkezes.h"

#include "ui_Bejelentkezes.h"


#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "OkCancel.h"
#include "FormPlacement.h"
#include "Uzenet.h"

TformBejelentkezes* formBejelentkezes = nullptr;

TformBejelentkezes::TformBejelentkezes(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformBejelentkezes) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  SetOkCancelIcons(ui->bBelepes, ui->BitBtn2);
  // Enter anywhere in the dialog (the password box included) presses the
  // default button " Belépés"; Esc cancels.
  connect(ui->bBelepes, &QPushButton::clicked, this, &TformBejelentkezes::bBelepesClick);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TformBejelentkezes::BitBtn2Click);
}

TformBejelentkezes::~TformBejelentkezes() = default;

bool TformBejelentkezes::Execute() {
  // Users added on another workstation appear too.
  platform::ClientDataSet& users = *dm->cdsDolgozo;
  rutin::OpenOrRefresh(users);

  result_ = false;
  userId_ = 0;
  // The combo lists NEV with ID_DOLGOZO as the id (set in the form).
  ui->comboDolgozo->setDataSet(&users);
  ui->comboDolgozo->load();
  ui->editJelszo->clear();
  ui->comboDolgozo->setFocus();

  // Centred on the desktop.
  CenterOnScreen(this);

  exec();

  if (result_) {
    dm->CurrentUserId = userId_;
    dm->CurrentUserName = ui->comboDolgozo->currentText();
  }
  return result_;
}

void TformBejelentkezes::bBelepesClick() {
  platform::ClientDataSet& users = *dm->cdsDolgozo;
  // The chosen user's row; with none (no user at all) the stored password
  // reads as empty and nobody's row is taken for the login.
  const bool found = users.isActive() &&
                     users.locate(QStringLiteral("ID_DOLGOZO"), ui->comboDolgozo->selectID(),
                                  dm->LocateExact);
  const QString stored =
      found ? users.fieldByName(QStringLiteral("JELSZO")).asString() : QString();
  if (stored != ui->editJelszo->text()) {
    uzenet::Inform(QString::fromUtf8(FailedText));
    ui->editJelszo->clear();
    return;
  }
  userId_ = found ? users.fieldByName(QStringLiteral("ID_DOLGOZO")).asInteger() : 0;
  result_ = true;
  accept();
}

void TformBejelentkezes::BitBtn2Click() {
  result_ = false;
  reject();
}
