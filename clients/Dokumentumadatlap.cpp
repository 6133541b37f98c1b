/*
 * A fixed-size dialog that adds a file as a document of a client, after the user picks a document
 * type, a file and a display name. Execute shows it modally and loops: BitBtn5Click validates the
 * input and sets ok_ before accepting, and Store then reads the whole file and hands it to
 * Tdmd::AddDocument. If the store fails, the dialog is shown again with its input kept; only a
 * cancel or a successful store ends the loop. After a store the document list is read again and
 * its cursor is put on the new row, whose key is kept in storedId_.
 */
#include "Dokumentumadatlap.h"

#include "ui_Dokumentumadatlap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DBControl.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Dokumentumrutin.h"
#include "FileDialogs.h"
#include "Udm.h"
#include "Udmd.h"
#include "Uzenet.h"

TformDokumentumAdatlap* formDokumentumAdatlap = nullptr;

using uzenet::Inform;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TformDokumentumAdatlap::TformDokumentumAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformDokumentumAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // The size fixed here is the one laid out by setupUi.
  setFixedSize(size());
  platform::RefuseTooLongText(ui->editNev);  // the name column's size
  ui->BitBtn5->setIcon(QIcon(dialogpictures::Ok(24)));
  ui->BitBtn4->setIcon(QIcon(dialogpictures::Cancel(24)));
  connect(ui->btnSelectFile, &QToolButton::clicked, this,
          &TformDokumentumAdatlap::btnSelectFileClick);
  connect(ui->comboDokumentumtipus, &TDBComboBase::changed, this,
          &TformDokumentumAdatlap::comboDokumentumtipusChange);
  connect(ui->BitBtn5, &QPushButton::clicked, this, &TformDokumentumAdatlap::BitBtn5Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &TformDokumentumAdatlap::BitBtn4Click);
}

TformDokumentumAdatlap::~TformDokumentumAdatlap() = default;

bool TformDokumentumAdatlap::Execute(int clientId, int typeId, const QString& fileName) {
  // All per-call state is reset, so a reused dialog carries nothing over from an earlier Execute.
  ok_ = false;
  storedId_ = 0;
  clientId_ = clientId;
  chosenType_ = typeId;
  ui->comboDokumentumtipus->setDataSet(dm->cdsDokumentumtipus);
  ui->comboDokumentumtipus->setDataField(QStringLiteral("NEV"));
  ui->comboDokumentumtipus->setNameID(QStringLiteral("ID_DOKUMENTUMTIPUS"));
  // The type list is loaded again on every Execute, and typeId is then selected in it.
  uzenet::Guarded([&] { ui->comboDokumentumtipus->load(); });
  ui->comboDokumentumtipus->IDBeallit(typeId);
  ui->editFilenev->clear();
  ui->editNev->clear();
  if (!fileName.isEmpty()) ui->editFilenev->setText(QDir::toNativeSeparators(fileName));
  ui->editNev->setEnabled(true);
  ui->comboDokumentumtipus->setEnabled(true);
  ui->editNev->setFocus();

  for (;;) {
    exec();
    // Closing by Cancel, Esc or any other way than OK leaves ok_ false, and Execute returns false.
    if (!ok_) return false;
    if (Store()) return true;
    // Back to the dialog with what was given, to choose again or give up.
    ok_ = false;
  }
}

void TformDokumentumAdatlap::btnSelectFileClick() {
  const QString current = QDir::fromNativeSeparators(ui->editFilenev->text());
  // The askOpenFileName member is used when it is set, otherwise the platform dialog. An empty
  // result means the choice was cancelled and the field stays as it was.
  const QString chosen =
      askOpenFileName ? askOpenFileName(this, current)
                      : platform::askOpenFileName(this, QString(), current);
  if (chosen.isEmpty()) return;
  ui->editFilenev->setText(QDir::toNativeSeparators(chosen));
  // A name the user already typed is kept; only an empty name is taken from the file.
  if (ui->editNev->text().isEmpty()) FillNameFromFile(chosen);
}

bool TformDokumentumAdatlap::FillNameFromFile(const QString& path) {
  // The name carries the file's extension, which opening relies on: a
  // file name longer than the column is not cut, the user is told and
  // gives a shorter name.
  const QString name = QFileInfo(path).fileName();
  if (!platform::TextFitsOrTell(ui->editNev, name)) {
    ui->editNev->setFocus();
    return false;
  }
  ui->editNev->setText(name);
  return true;
}

void TformDokumentumAdatlap::comboDokumentumtipusChange() {
  chosenType_ = ui->comboDokumentumtipus->selectID();
}

void TformDokumentumAdatlap::BitBtn5Click() {
  const QString path = QDir::fromNativeSeparators(ui->editFilenev->text());
  if (path.isEmpty()) {
    Inform(S(NoFileMessage));
    ui->btnSelectFile->setFocus();
    return;
  }
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) {
    Inform(S(UnreadableMessage) + u'\n' + QDir::toNativeSeparators(path));
    ui->btnSelectFile->setFocus();
    return;
  }
  // chosenType_ is set only through the combo's change signal or Execute's typeId; values of 0 or
  // below mean no type was chosen.
  if (chosenType_ <= 0) {
    Inform(S(NoTypeMessage));
    ui->comboDokumentumtipus->setFocus();
    return;
  }
  // A blank or whitespace-only name is filled from the file name. If that name is too long, the
  // dialog stays open for a shorter one.
  if (ui->editNev->text().trimmed().isEmpty() && !FillNameFromFile(path)) return;
  ok_ = true;
  accept();
}

void TformDokumentumAdatlap::BitBtn4Click() { reject(); }

bool TformDokumentumAdatlap::Store() {
  const QString path = QDir::fromNativeSeparators(ui->editFilenev->text());
  Tdmd* documents = Tdmd::Instance();
  QString failure;
  bool stored = false;
  {
    dokumentumrutin::BusyWindow busy;
    QFile file(path);
    QByteArray content;
    // The content is read only if the file opened. A failed open or read gives the unreadable-file
    // message with the system's reason.
    if (file.open(QIODevice::ReadOnly)) content = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
      failure = S(UnreadableMessage) + u'\n' + QDir::toNativeSeparators(path) + u'\n' +
                file.errorString();
    } else {
      try {
        storedId_ = documents->AddDocument(clientId_, chosenType_, ui->editNev->text(), content);
        // stored is set right after AddDocument, so a later failure in the refresh or locate still
        // counts as stored, and its message is shown without the save-failed prefix.
        stored = true;
        documents->RefreshDocuments();
        documents->tblDokumentum->locate(QStringLiteral("ID_DOKUMENTUM"), storedId_,
                                         dm->LocateExact);
      } catch (const EDatabaseError& e) {
        failure = stored ? e.message() : S(SaveFailed) + u'\n' + e.message();
      } catch (const platform::DataSetError& e) {
        failure = e.message();  // stored; only the list could not be read again
      }
    }
  }  // the busy window is gone before any message
  // A message can accompany a successful store; in that case Execute still returns true.
  if (!failure.isEmpty()) Inform(failure);
  return stored;
}
