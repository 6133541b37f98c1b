#pragma once
// The name change of a client, "RADEZIDTT NÉV VÁLTOZÁS": asks for the date
// of the change and the new name. The old name is archived in ARCHIVUM
// (TABLA 1 = UGYFEL, INFORMACIO 1 = the name) with the chosen date, so
// that a row reads "up to DATUM the client was called ERTEK"; the new name
// goes into NEV.
//
// Both wait for the client: the archive row is added to dm.cdsUgyfelArchivum
// and NEV is changed in the current dm.cdsUgyfel row, and the data sheet's
// caller writes them together with the client in one transaction (or drops
// them when the sheet is cancelled), so a name change is never half kept.
//
// One instance, formUgyfelArchivum, made at start-up.

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class TformUgyfelArchivum;
}

class TformUgyfelArchivum : public QDialog {
  Q_OBJECT

 public:
  explicit TformUgyfelArchivum(QWidget* parent = nullptr);
  ~TformUgyfelArchivum() override;

  // Runs the dialog for the current row of dm.cdsUgyfel (in insert or
  // edit state); the picker starts on today, the name empty. True on
  // "Rendben", after the archive row has been added to the client's list
  // and NEV changed.
  bool Execute();

  // What "Rendben" does with the dialog's values (Execute runs it): adds
  // the archive row of the current name dated `date` and sets NEV.
  static void ArchiveName(const QDate& date, const QString& newName);

 private Q_SLOTS:
  void btnOkClick();

 private:
  std::unique_ptr<Ui::TformUgyfelArchivum> ui;
  bool ok_ = false;
};

extern TformUgyfelArchivum* formUgyfelArchivum;
