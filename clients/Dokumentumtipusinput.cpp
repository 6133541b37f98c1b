/*
 * Lets the user pick a document type of one family from dm->cdsDokumentumtipus, or make a new one
 * on the type sheet, in a fixed-size modal dialog. Execute reopens that shared dataset with the
 * family's JELZO. The choice is the dataset's current row, which callers read after a true return.
 * NewType appends a row with a generated id, lets the sheet fill the name and applies the row at
 * once, offering the sheet again when the apply is refused. The sheet is the start-up instance
 * when it exists, otherwise one owned by this dialog.
 */
#include "Dokumentumtipusinput.h"

#include "ui_Dokumentumtipusinput.h"

#include "DialogPictures.h"
#include "Dokumentumtipusadatlap.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "Uzenet.h"

TformDokumentumtipusInput* formDokumentumtipusInput = nullptr;

using platform::ClientDataSet;
using uzenet::Guarded;
using uzenet::Inform;

TformDokumentumtipusInput::TformDokumentumtipusInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformDokumentumtipusInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnRendben->setIcon(QIcon(dialogpictures::Ok(24)));
  ui->btnMegse->setIcon(QIcon(dialogpictures::Cancel(24)));
  connect(ui->btnDokuemntumTipusUj, &QToolButton::clicked, this,
          &TformDokumentumtipusInput::btnDokuemntumTipusUjClick);
  connect(ui->btnRendben, &QPushButton::clicked, this, &TformDokumentumtipusInput::btnRendbenClick);
  connect(ui->btnMegse, &QPushButton::clicked, this, &TformDokumentumtipusInput::btnMegseClick);
  connect(ui->grid, &platform::DBGrid::rowActivated, this,
          &TformDokumentumtipusInput::btnRendbenClick);
}

TformDokumentumtipusInput::~TformDokumentumtipusInput() = default;

TformDokumentumtipusAdatlap* TformDokumentumtipusInput::Sheet() {
  if (formDokumentumtipusAdatlap) return formDokumentumtipusAdatlap;
  if (!ownSheet_) ownSheet_ = std::make_unique<TformDokumentumtipusAdatlap>(this);
  return ownSheet_.get();
}

// The dataset is closed before the parameter is set, so that reopening it uses the new JELZO.
// opened becomes true only when the guarded block runs to its end, so a failed open shows no
// dialog and returns false. jelzo_ is kept for NewType.
bool TformDokumentumtipusInput::Execute(int jelzo) {
  jelzo_ = jelzo;
  ok_ = false;
  ClientDataSet& types = *dm->cdsDokumentumtipus;
  bool opened = false;
  Guarded([&] {
    types.close();
    types.setParam(QStringLiteral("JELZO"), jelzo, QMetaType::Short);
    rutin::OpenOrRefresh(types);
    opened = true;
  });
  if (!opened) return false;
  ui->grid->setDataSet(&types);
  ui->grid->setFocus();
  exec();
  return ok_;
}

void TformDokumentumtipusInput::NewType() {
  ClientDataSet& types = *dm->cdsDokumentumtipus;
  // The id is taken from the generator before the append, so the row carries it at once and locate
  // can find it after the apply.
  const int id = dm->NextId(QStringLiteral("GEN_DOKUMENTUMTIPUS"));
  types.append();
  types.fieldByName(QStringLiteral("ID_DOKUMENTUMTIPUS")).setValue(id);
  types.fieldByName(QStringLiteral("JELZO")).setValue(jelzo_);
  // Each pass shows the sheet. On OK the row is posted and applied; a result of 0 from
  // applyUpdates ends the loop. Otherwise the refusal is shown and the row is put back into edit,
  // so the next sheet opens on the same name.
  for (;;) {
    if (!Sheet()->Execute()) {
      types.cancel();
      types.revertRecord();  // a row posted by a refused apply goes too
      return;
    }
    types.post();
    if (types.applyUpdates(-1) == 0) break;
    // Refused: the user is told why and may correct the name or give up.
    Inform(QString::fromUtf8(SaveFailed) + u'\n' + types.lastError());
    types.edit();
  }
  // Standing on the new row makes it the type that a following Rendben takes.
  types.locate(QStringLiteral("ID_DOKUMENTUMTIPUS"), id, dm->LocateExact);
}

void TformDokumentumtipusInput::btnDokuemntumTipusUjClick() {
  Guarded([this] { NewType(); });
  // The focus returns to the grid whether or not NewType succeeded.
  ui->grid->setFocus();
}

void TformDokumentumtipusInput::btnRendbenClick() {
  // An empty list has no current type, so OK is refused; rowActivated on the grid leads here too.
  if (dm->cdsDokumentumtipus->isEmpty()) {
    Inform(QString::fromUtf8(NoChoiceMessage));
    return;
  }
  ok_ = true;
  accept();
}

void TformDokumentumtipusInput::btnMegseClick() { reject(); }
