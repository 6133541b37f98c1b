/*
 * Builds the documents page of the client sheet and carries out its actions on Tdmd's
 * tblDokumentum list. Prepare connects Tdmd, lists the client's documents, reloads the type combo
 * and sets it to ID 0, the all-types entry. Each combo change re-titles the group box, shows or
 * hides the type-name column and reopens the list for clientId_ and the chosen type. Adding goes
 * through the type chooser (only while all types are shown) and the add dialog, then stands on the
 * stored row. Deleting, opening and saving act on the list's current row.
 */
#include "Dokumentumlap.h"

#include "ui_Dokumentumlap.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "Dokumentumadatlap.h"
#include "Dokumentumrutin.h"
#include "Dokumentumtipusinput.h"
#include "FileDialogs.h"
#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "Udmd.h"
#include "Ugyfeladatlap.h"
#include "Uzenet.h"

using platform::ClientDataSet;
using uzenet::Guarded;
using uzenet::Inform;

namespace {
// Turns the UTF-8 text constants and literals into QString.
QString S(const char* text) { return QString::fromUtf8(text); }
}  // namespace

// The hooks are static members of the client sheet, so one call serves every sheet; the prepare
// hook does nothing for a page that is not a TDokumentumLap, because qobject_cast then yields
// null.
void TDokumentumLap::InstallIntoClientSheet() {
  TformUgyfelAdatlap::createDocumentsPage = [](QWidget* parent) -> QWidget* {
    return new TDokumentumLap(parent);
  };
  TformUgyfelAdatlap::prepareDocumentsPage = [](QWidget* page, int clientId) {
    if (auto* p = qobject_cast<TDokumentumLap*>(page)) p->Prepare(clientId);
  };
}

// The grid is bound to the list here, before Prepare opens it; rowActivated on a grid row opens
// the document just as the open button does.
TDokumentumLap::TDokumentumLap(QWidget* parent) : QWidget(parent), ui(new Ui::TDokumentumLap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  ui->comboDokumentumtipus->setMindenSzoveg(S(AllTypesText));
  ui->dbgrd1->setDataSet(Tdmd::Instance()->tblDokumentum);
  connect(ui->comboDokumentumtipus, &TDBComboBase::changed, this,
          &TDokumentumLap::comboDokumentumtipusChange);
  connect(ui->btnNewKep, &QPushButton::clicked, this, &TDokumentumLap::btnNewKepClick);
  connect(ui->btnDelKep, &QPushButton::clicked, this, &TDokumentumLap::btnDelKepClick);
  connect(ui->btnDokumentumMegnyitas, &QPushButton::clicked, this,
          &TDokumentumLap::btnDokumentumMegnyitasClick);
  connect(ui->BitBtn6, &QPushButton::clicked, this, &TDokumentumLap::BitBtn6Click);
  connect(ui->dbgrd1, &platform::DBGrid::rowActivated, this,
          &TDokumentumLap::btnDokumentumMegnyitasClick);
}

TDokumentumLap::~TDokumentumLap() = default;

// The start-up instance is used when it exists; otherwise one dialog, parented to the page's
// window, is made on the first call and kept while the page lives.
TformDokumentumAdatlap* TDokumentumLap::AddDialog() {
  if (formDokumentumAdatlap) return formDokumentumAdatlap;
  if (!ownAddDialog_) ownAddDialog_ = std::make_unique<TformDokumentumAdatlap>(window());
  return ownAddDialog_.get();
}

TformDokumentumtipusInput* TDokumentumLap::TypeChooser() {
  if (formDokumentumtipusInput) return formDokumentumtipusInput;
  if (!ownTypeChooser_) ownTypeChooser_ = std::make_unique<TformDokumentumtipusInput>(window());
  return ownTypeChooser_.get();
}

// clientId_ is stored outside the guarded block, so it is set even when connecting fails, and
// later combo changes use it.
void TDokumentumLap::Prepare(int clientId) {
  clientId_ = clientId;
  Guarded([&] {
    Tdmd* documents = Tdmd::Instance();
    documents->Connect();
    ui->dbgrd1->setDataSet(documents->tblDokumentum);
    // The list is first opened for every type (0); the combo change below reopens it once the
    // combo is loaded and set to ID 0.
    documents->OpenDocuments(clientId, 0);
    ui->comboDokumentumtipus->setDataSet(dm->cdsDokumentumtipus);
    ui->comboDokumentumtipus->setDataField(QStringLiteral("NEV"));
    ui->comboDokumentumtipus->setNameID(QStringLiteral("ID_DOKUMENTUMTIPUS"));
    ui->comboDokumentumtipus->load();
    ui->comboDokumentumtipus->IDBeallit(0);
    // Called directly so that the title and the column widths match the all-types state.
    comboDokumentumtipusChange();
  });
}

void TDokumentumLap::comboDokumentumtipusChange() {
  Guarded([this] {
    Tdmd* documents = Tdmd::Instance();
    ClientDataSet& list = *documents->tblDokumentum;
    const int type = ui->comboDokumentumtipus->selectID();
    // A type of 0 or less is the all-types entry. In that case the type-name column shows and the
    // name column is 41 wide. With one type chosen, the type column is hidden and the name column
    // widens to 61.
    if (type <= 0) {
      ui->group1->setTitle(S(" Minden dokumentum "));
      list.fieldByName(QStringLiteral("TIPUSNEV")).setVisible(true);
      list.fieldByName(QStringLiteral("NEV")).setDisplayWidth(41);
    } else {
      // The caption is padded with a space on each side, like the fixed " Minden dokumentum "
      // title.
      ui->group1->setTitle(rutin::CaptionText(u' ' + ui->comboDokumentumtipus->currentText() + u' '));
      list.fieldByName(QStringLiteral("TIPUSNEV")).setVisible(false);
      list.fieldByName(QStringLiteral("NEV")).setDisplayWidth(61);
    }
    documents->OpenDocuments(clientId_, type);
  });
}

// ---------------------------------------------------------------- actions

void TDokumentumLap::btnNewKepClick() { Guarded([this] { AddDocument(); }); }
// The slots only run the public actions inside Guarded; the actions themselves can be called
// without it.
void TDokumentumLap::btnDelKepClick() { Guarded([this] { DeleteDocument(); }); }
void TDokumentumLap::btnDokumentumMegnyitasClick() { Guarded([this] { OpenDocument(); }); }
void TDokumentumLap::BitBtn6Click() { Guarded([this] { SaveDocument(); }); }

// A type of 0 means all types are shown, so the user must pick one first. The chooser leaves
// dm->cdsDokumentumtipus on the chosen row, which is read here. Cancelling the chooser or the
// dialog leaves the page untouched.
void TDokumentumLap::AddDocument() {
  int type = ui->comboDokumentumtipus->selectID();
  if (type == 0) {
    if (!TypeChooser()->Execute(Tdmd::ClientDocumentFamily)) return;
    type = dm->cdsDokumentumtipus->fieldByName(QStringLiteral("ID_DOKUMENTUMTIPUS")).asInteger();
  }
  TformDokumentumAdatlap* dialog = AddDialog();
  // An empty QString proposes no file, so the user chooses one in the dialog.
  if (!dialog->Execute(clientId_, type, QString())) return;
  // Types made meanwhile are listed; the chosen one stays chosen.
  const int chosen = ui->comboDokumentumtipus->selectID();
  ui->comboDokumentumtipus->load();
  ui->comboDokumentumtipus->IDBeallit(chosen);
  comboDokumentumtipusChange();
  // The list is reopened by the combo change above and then stood on the row whose ID_DOKUMENTUM
  // is the id the dialog stored.
  Tdmd::Instance()->tblDokumentum->locate(QStringLiteral("ID_DOKUMENTUM"), dialog->StoredId(),
                                          dm->LocateExact);
}

// Nothing happens on a closed or empty list, or when the user declines the question, which shows
// the document's name. A database refusal is reported with its message, and the list is refreshed
// either way.
void TDokumentumLap::DeleteDocument() {
  Tdmd* documents = Tdmd::Instance();
  ClientDataSet& list = *documents->tblDokumentum;
  if (!list.isActive() || list.isEmpty()) return;
  if (!uzenet::Confirm(S(DeleteQuestion), list.fieldByName(QStringLiteral("NEV")).asString()))
    return;
  try {
    documents->DeleteDocument(list.fieldByName(QStringLiteral("ID_DOKUMENTUM")).asInteger());
  } catch (const EDatabaseError& e) {
    Inform(S("A dokumentum nem lett törölve!") + u'\n' + e.message());
  }
  documents->RefreshDocuments();
}

// The busy window lives only in the inner block, so it is gone before any message appears.
// WriteToTemp returns an empty path on failure and puts its reason into failure. If a file was
// written but the opener or the desktop cannot start it, OpenFailed is reported with the file's
// native path.
void TDokumentumLap::OpenDocument() {
  Tdmd* documents = Tdmd::Instance();
  ClientDataSet& list = *documents->tblDokumentum;
  if (!list.isActive() || list.isEmpty()) return;
  const int id = list.fieldByName(QStringLiteral("ID_DOKUMENTUM")).asInteger();
  const QString name = list.fieldByName(QStringLiteral("NEV")).asString();
  QString failure;
  {
    dokumentumrutin::BusyWindow busy;
    const QString path = documents->WriteToTemp(id, name, QDateTime::currentDateTime(), &failure);
    if (!path.isEmpty()) {
      const bool started = opener ? opener(path)
                                  : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      if (!started) failure = S(OpenFailed) + u'\n' + QDir::toNativeSeparators(path);
    }
  }
  if (!failure.isEmpty()) Inform(failure);
}

// The save dialog proposes Tdmd::FileNamePart of the document's name; an empty answer stops before
// anything is read. A database error or the text WriteFile leaves in failure turns the final
// message into the failure text with the reason; otherwise SaveDone is shown.
void TDokumentumLap::SaveDocument() {
  Tdmd* documents = Tdmd::Instance();
  ClientDataSet& list = *documents->tblDokumentum;
  if (!list.isActive() || list.isEmpty()) return;
  const int id = list.fieldByName(QStringLiteral("ID_DOKUMENTUM")).asInteger();
  const QString proposed =
      Tdmd::FileNamePart(list.fieldByName(QStringLiteral("NEV")).asString());
  const QString path = askSaveFileName ? askSaveFileName(this, proposed)
                                       : platform::askSaveFileName(this, QString(), proposed);
  if (path.isEmpty()) return;
  QString failure;
  {
    dokumentumrutin::BusyWindow busy;
    Tdmd::MakeTempFolder();
    try {
      Tdmd::WriteFile(path, documents->DocumentContent(id), &failure);
    } catch (const EDatabaseError& e) {
      failure = e.message();
    }
  }
  Inform(failure.isEmpty() ? S(SaveDone) : S("A mentés nem sikerült!") + u'\n' + failure);
}
