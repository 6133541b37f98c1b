/*
 * Runs the name-change dialog and applies its result to the client being edited. Execute resets
 * the picker to today, clears the name, centres the dialog on the active window and runs it
 * modally. After an accepted "Rendben" it hands both values to ArchiveName. ArchiveName makes sure
 * dm.cdsUgyfelArchivum is open for this client, appends and posts a row holding the current NEV
 * under the chosen date, and then overwrites NEV in the current dm.cdsUgyfel row.
 */
#include "Ugyfelarchivum.h"

#include "ui_Ugyfelarchivum.h"

#include <QApplication>

#include "DBControl.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"

TformUgyfelArchivum* formUgyfelArchivum = nullptr;

TformUgyfelArchivum::TformUgyfelArchivum(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelArchivum) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  platform::RefuseTooLongText(ui->editNev);  // the name column's size
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformUgyfelArchivum::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TformUgyfelArchivum::~TformUgyfelArchivum() = default;

bool TformUgyfelArchivum::Execute() {
  // Only btnOkClick sets this, so Esc, the close button and "Mégse" all make Execute return false.
  ok_ = false;
  ui->dtpDatum->setDate(QDate::currentDate());
  ui->editNev->clear();
  ui->dtpDatum->setFocus();
  // Centred on the main window.
  if (QWidget* main = QApplication::activeWindow()) {
    const QRect r = main->window()->frameGeometry();
    // Moves the dialog's centre onto the centre of the active window's frame.
    move(r.center() - rect().center());
  }
  exec();
  // This runs only after exec has returned with an accept, so a cancelled dialog leaves both the
  // archive list and the client row untouched.
  if (ok_) ArchiveName(ui->dtpDatum->date(), ui->editNev->text());
  return ok_;
}

void TformUgyfelArchivum::ArchiveName(const QDate& date, const QString& newName) {
  platform::ClientDataSet& client = *dm->cdsUgyfel;
  platform::ClientDataSet& archive = *dm->cdsUgyfelArchivum;
  const QVariant clientId = client.fieldByName(QStringLiteral("ID_UGYFEL")).value();
  // The list is normally open for this client (the data sheet opened it).
  if (!archive.isActive() || archive.param(QStringLiteral("UGYFEL")) != clientId) {
    // A list that is open for another client is cancelled before its UGYFEL parameter is changed
    // and it is reopened.
    if (archive.isActive()) archive.cancelUpdates();
    archive.setParam(QStringLiteral("UGYFEL"), clientId, QMetaType::Int);
    rutin::OpenOrRefresh(archive);
  }
  // The new row's key is taken from the GEN_ARCHIVUM generator before the row is appended.
  const int id = dm->NextId(QStringLiteral("GEN_ARCHIVUM"));
  archive.append();
  archive.fieldByName(QStringLiteral("ID_ARCHIVUM")).setValue(id);
  archive.fieldByName(QStringLiteral("TABLA")).setValue(1);
  archive.fieldByName(QStringLiteral("ID_HIVATKOZAS")).setValue(clientId);
  archive.fieldByName(QStringLiteral("INFORMACIO")).setValue(1);
  archive.fieldByName(QStringLiteral("DATUM")).setValue(date);
  // ERTEK is read from NEV before NEV is overwritten below, so the row keeps the old name;
  // swapping the two steps would archive the new name.
  archive.fieldByName(QStringLiteral("ERTEK"))
      .setValue(client.fieldByName(QStringLiteral("NEV")).asString());
  archive.post();
  client.fieldByName(QStringLiteral("NEV")).setValue(newName);
}

void TformUgyfelArchivum::btnOkClick() {
  ok_ = true;
  accept();
}
