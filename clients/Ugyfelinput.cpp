#include "Ugyfelinput.h"

#include "ui_Ugyfelinput.h"

#include <QGuiApplication>
#include <QScreen>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Informacio.h"
#include "Rutin.h"
#include "Udm.h"


TformUgyfelInput* formUgyfelInput = nullptr;

namespace {

using platform::ClientDataSet;

void Inform(const QString& text) {
  if (TformInformacio::interceptor)
    TformInformacio::interceptor(text);
  else if (formInformacio)
    formInformacio->ShowText(text);
  else if (dm)
    dm->message(text);
}

// A handler's failure of the database or the dataset layer is shown, not
// lost in the event loop.
template <typename F>
void Guarded(F&& handler) {
  try {
    handler();
  } catch (const platform::DataSetError& e) {
    Inform(e.message());
  } catch (const EDatabaseError& e) {
    Inform(e.message());
  }
}

void OpenOrRefresh(ClientDataSet& ds) {
  if (ds.isActive())
    ds.refresh();
  else
    ds.open();
}

// The client list's order after closing, by the option.
QString IndexOfOption(int sorrend) {
  switch (sorrend) {
    case 1: return QStringLiteral("bySzuletesinev");
    case 2: return QStringLiteral("bySzulonev");
    case 3: return QStringLiteral("byTAJ");
    case 4: return QStringLiteral("byBelepes");
    default: return QStringLiteral("byNev");
  }
}

}  // namespace

TformUgyfelInput::TformUgyfelInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));

  connect(ui->btnNew, &QPushButton::clicked, this, &TformUgyfelInput::btnNewClick);
  connect(ui->btnOk, &QPushButton::clicked, this, &TformUgyfelInput::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformUgyfelInput::btnCancelClick);
  connect(ui->comboSorrend, &QComboBox::activated, this, &TformUgyfelInput::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformUgyfelInput::keresMezoChange);
  connect(ui->comboBNO, &TDBComboBase::changed, this, &TformUgyfelInput::comboBNOChange);
  // Typing in the grid goes to the search box; Enter and a double click
  // choose the row.
  connect(ui->grid, &platform::DBGrid::keyTyped, this, [this](QChar key) {
    ui->keresMezo->setText(rutin::TypeAheadText(ui->keresMezo->text(), key));
  });
  connect(ui->grid, &platform::DBGrid::rowActivated, this, &TformUgyfelInput::btnOkClick);
}

TformUgyfelInput::~TformUgyfelInput() = default;

int TformUgyfelInput::Option(const char* field) const {
  ClientDataSet* o = dm->cdsOpcio;
  if (!o->isActive() || o->isEmpty()) return 0;
  return o->fieldByName(QString::fromLatin1(field)).asInteger();
}

void TformUgyfelInput::ApplyBnoFilter() {
  dm->cdsUgyfel->setParam(QStringLiteral("BNO"), ui->comboBNO->selectID(), QMetaType::Int);
  OpenOrRefresh(*dm->cdsUgyfel);
}

bool TformUgyfelInput::Execute() {
  ClientDataSet& clients = *dm->cdsUgyfel;
  // Nothing is chosen until "Rendben": Esc and the window's close button
  // give up as "Mégse" does.
  result_ = false;
  ui->grid->setDataSet(&clients);
  ui->grid->setFrozenColumns(2);  // the register number and the name stay in view

  ClientDataSet& codes = *dm->cdsBNO;
  if (!codes.isActive()) codes.open();
  ui->comboBNO->setDataSet(&codes);
  ui->comboBNO->setDataField(QStringLiteral("NEV"));
  ui->comboBNO->setNameID(QStringLiteral("ID_BNO"));
  ui->comboBNO->load();
  ui->comboBNO->IDBeallit(0);
  ApplyBnoFilter();

  ui->comboSorrend->setCurrentIndex(Option("RADEZIDTT_SORREND"));
  comboSorrendChange();
  clients.first();

  const bool textual = Option("SZOVEGES_NYILVSZAM") == 1;
  clients.fieldByName(QStringLiteral("SORSZAM")).setVisible(!textual);
  clients.fieldByName(QStringLiteral("NYILVANTARTASI_SZAM")).setVisible(textual);

  const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    QRect r(QPoint(), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  ui->grid->setFocus();

  exec();

  if (clients.isEmpty()) result_ = false;
  const QVariant chosen =
      clients.isEmpty() ? QVariant() : clients.fieldByName(QStringLiteral("ID_UGYFEL")).value();
  ui->comboBNO->IDBeallit(0);
  ApplyBnoFilter();
  clients.setIndexName(IndexOfOption(Option("RADEZIDTT_SORREND")));
  if (result_) clients.locate(QStringLiteral("ID_UGYFEL"), chosen, dm->LocateExact);
  ui->grid->setDataSet(nullptr);
  return result_;
}

void TformUgyfelInput::btnNewClick() {
  Guarded([] {
    if (newClient) newClient();
  });
}

void TformUgyfelInput::btnOkClick() {
  result_ = true;
  accept();
}

void TformUgyfelInput::btnCancelClick() {
  result_ = false;
  reject();
}

void TformUgyfelInput::comboBNOChange() { Guarded([this] { ApplyBnoFilter(); }); }

void TformUgyfelInput::comboSorrendChange() {
  ClientDataSet& clients = *dm->cdsUgyfel;
  static const char* const names[] = {"byNev", "bySzuletesinev", "bySzulonev", "byTAJ",
                                      "byBelepes"};
  const int index = ui->comboSorrend->currentIndex();
  QString name;
  if (index >= 0 && index <= 4) {
    name = QString::fromLatin1(names[index]);
  } else if (index == 5) {
    const int textual = Option("SZOVEGES_NYILVSZAM");
    if (textual == 1) name = QStringLiteral("byNyilvantartasiSzam");
    if (textual == 0) name = QStringLiteral("bySorszam");
  }
  if (!name.isEmpty()) clients.setIndexName(name);
  ui->keresMezo->clear();
}

void TformUgyfelInput::keresMezoChange() {
  ClientDataSet& clients = *dm->cdsUgyfel;
  if (!clients.isActive()) return;
  QString field;
  switch (ui->comboSorrend->currentIndex()) {
    case 0:
    case 4: field = QStringLiteral("NEV"); break;
    case 1: field = QStringLiteral("SZULETESINEV"); break;
    case 2: field = QStringLiteral("SZULONEV"); break;
    case 3: field = QStringLiteral("TAJSZAM"); break;
    case 5:
      // Textual register numbers only; numeric ones are not searched.
      if (Option("SZOVEGES_NYILVSZAM") == 1) field = QStringLiteral("NYILVANTARTASI_SZAM");
      break;
    default: break;
  }
  if (!field.isEmpty()) clients.locate(field, ui->keresMezo->text(), dm->LocateSearch);
}
