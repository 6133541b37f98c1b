#include "Dolgozo.h"

#include "ui_Dolgozo.h"

#include <QKeyEvent>

#include "Dolgozoadatlap.h"
#include "FontSubstitutes.h"
#include "Jogosultsag.h"
#include "ListKeys.h"
#include "Rutin.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformDolgozo* formDolgozo = nullptr;

using platform::ClientDataSet;

namespace {

enum Sorrend { ByNev = 0, ByVaros = 1, ByCim = 2 };

bool LeftForAnotherWindow(const QFocusEvent* event) {
  return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

QVariant CurrentId(ClientDataSet& ds) {
  return ds.fieldByName(QStringLiteral("ID_DOLGOZO")).value();
}

}  // namespace

TformDolgozo::TformDolgozo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformDolgozo) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  SetOkCancelIcons(nullptr, ui->btnBezaras);

  connect(ui->btnUj, &QPushButton::clicked, this, [this] { NewUser(); });
  connect(ui->btnModositas, &QPushButton::clicked, this, [this] { ModifyUser(); });
  connect(ui->btnTorles, &QPushButton::clicked, this, [this] { DeleteUser(); });
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformDolgozo::BitBtn1Click);
  connect(ui->btnBezaras, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->comboSorrend, &QComboBox::currentIndexChanged, this,
          &TformDolgozo::comboSorrendChange);
  connect(ui->editKeres, &QLineEdit::textChanged, this, &TformDolgozo::editKeresChange);
  ui->gridDolgozo->installEventFilter(this);
  ui->editKeres->installEventFilter(this);

  keys_ = new ListKeys(this, ui->editKeres, ui->gridDolgozo);
  keys_->onAdd = [this] { NewUser(); };
  keys_->onDelete = [this] { DeleteUser(); };
  keys_->onModify = [this] { ModifyUser(); };
}

TformDolgozo::~TformDolgozo() = default;

void TformDolgozo::Execute() {
  ClientDataSet& users = *dm->cdsDolgozo;
  uzenet::Guarded([&] { rutin::OpenOrRefresh(users); });
  ui->gridDolgozo->setDataSet(&users);
  ui->gridDolgozo->setFrozenColumns(1);  // the name stays in view
  ui->editKeres->clear();
  {
    const QSignalBlocker quiet(ui->comboSorrend);
    ui->comboSorrend->setCurrentIndex(ByNev);
  }
  comboSorrendChange();
  ui->gridDolgozo->setFocus();
  exec();
}

bool TformDolgozo::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the grid for another control of the register empties the
  // search text (another window coming up is no leaving).
  if (watched == ui->gridDolgozo && event->type() == QEvent::FocusOut &&
      !LeftForAnotherWindow(static_cast<QFocusEvent*>(event)))
    ui->editKeres->clear();
  // Enter modifies in the search box too (the list keys leave it there);
  // the key is used up.
  if (watched == ui->editKeres && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ModifyUser();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformDolgozo::comboSorrendChange() {
  ClientDataSet& users = *dm->cdsDolgozo;
  switch (ui->comboSorrend->currentIndex()) {
    case ByNev: users.setIndexName(QStringLiteral("byNev")); break;
    case ByVaros: users.setIndexName(QStringLiteral("byVaros")); break;
    case ByCim: users.setIndexName(QStringLiteral("byCim")); break;
    default: break;
  }
  ui->editKeres->clear();
}

void TformDolgozo::editKeresChange() {
  const QString text = ui->editKeres->text();
  // An emptied box leaves the list where it is (leaving the grid empties
  // it, and the row found must stay the one the buttons work on).
  if (text.isEmpty()) return;
  ClientDataSet& users = *dm->cdsDolgozo;
  if (!users.isActive()) return;
  QString field;
  switch (ui->comboSorrend->currentIndex()) {
    case ByVaros: field = QStringLiteral("HELYSEGNEV"); break;
    case ByCim: field = QStringLiteral("POSTACIM"); break;
    default: field = QStringLiteral("NEV"); break;
  }
  users.locate(field, text, dm->LocateSearch);
}

void TformDolgozo::NewUser() {
  ClientDataSet& users = *dm->cdsDolgozo;
  uzenet::Guarded([&] {
    if (!users.isActive()) users.open();
    users.append();
    users.fieldByName(QStringLiteral("IRSZAM")).setValue(QStringLiteral(""));
    if (!formDolgozoAdatlap->Execute()) {
      users.cancel();
      return;
    }
    // The key is taken from the database's generator before the row is
    // written, so the refresh below keeps the register on the new user
    // (whose rights " Jogosultságok" opens next) even when other users
    // came in meanwhile.
    users.fieldByName(QStringLiteral("ID_DOLGOZO"))
        .setValue(dm->NextId(QStringLiteral("GEN_DOLGOZO")));
    users.post();
    rutin::ApplyOrCancelUpdates(users);
    users.refresh();
  });
  if (users.isEditing()) users.cancel();
}

void TformDolgozo::ModifyUser() {
  ClientDataSet& users = *dm->cdsDolgozo;
  if (!users.isActive() || users.isEmpty()) return;
  uzenet::Guarded([&] {
    // The row as it is in the database now (another workstation may have
    // changed it).
    const QVariant id = CurrentId(users);
    users.refresh();
    if (!users.locate(QStringLiteral("ID_DOLGOZO"), id, dm->LocateExact)) {
      uzenet::Inform(QStringLiteral("A felhasználót időközben törölték."));
      return;
    }
    users.edit();
    if (!formDolgozoAdatlap->Execute()) {
      users.cancel();
      return;
    }
    users.post();
    rutin::ApplyOrCancelUpdates(users);
  });
  if (users.isEditing()) users.cancel();
}

void TformDolgozo::DeleteUser() {
  ClientDataSet& users = *dm->cdsDolgozo;
  if (!users.isActive() || users.isEmpty()) return;
  uzenet::Guarded([&] {
    // Users who issued documents stay.
    platform::SqlParams params;
    params.set(QStringLiteral("ID_DOLGOZO"), CurrentId(users), QMetaType::Int);
    const int documents =
        dm->SelectValueParams(
              QStringLiteral("SELECT COUNT(*) FROM BIZONYLAT WHERE ID_DOLGOZO = :ID_DOLGOZO"),
              params, 0)
            .toInt();
    if (documents != 0) {
      uzenet::Inform(QString::fromUtf8(CannotDeleteText));
      return;
    }
    if (!uzenet::Confirm(QString::fromUtf8(DeleteQuestion),
                         users.fieldByName(QStringLiteral("NEV")).asString()))
      return;
    // The database drops the user's rights with the user.
    users.deleteRecord();
    rutin::ApplyOrCancelUpdates(users);
  });
}

void TformDolgozo::BitBtn1Click() {
  ClientDataSet& users = *dm->cdsDolgozo;
  if (!users.isActive() || users.isEmpty()) return;
  bool opened = false;
  uzenet::Guarded([&] {
    dm->cdsJogosultsag->setParam(QStringLiteral("ID_DOLGOZO"), CurrentId(users),
                                 QMetaType::Int);
    rutin::OpenOrRefresh(*dm->cdsJogosultsag);
    opened = true;
  });
  if (opened) formJogosultsag->Execute();
}
