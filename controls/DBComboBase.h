#pragma once
// What TDBComboList and TDBComboFilter share: a pick-only combo box that
// lists one text field of every row of a dataset and keeps the integer id
// of each row beside its entry.
//
//   combo->setDataSet(dm->cdsDolgozo);
//   combo->setDataField(QStringLiteral("NEV"));
//   combo->setNameID(QStringLiteral("ID_DOLGOZO"));
//   combo->load();                  // after the dataset is opened
//   combo->IDBeallit(dm->CurrentUserId);
//   ... combo->selectID() ...
//
// The dataset is used only to find the rows when load() runs: the combo
// does not follow the dataset's changes, never writes to it, and lists
// what the last load() found (the rows the dataset's filter let through,
// in its current order). load() walks the dataset itself and leaves it at
// its end (on the last row, eof() true); callers that need another current
// row move the dataset back themselves. The grids and edits bound to the
// dataset are held back during the walk and show the last row after it.
//
// A pick the user makes (the drop-down list, the arrow keys, the mouse
// wheel, typing an entry's first letters) runs the virtual Change(), which
// sets selectID to the picked entry's id and emits changed(selectID), the
// form's change handler. Selecting in code (load, IDBeallit,
// setCurrentIndex) neither runs Change() nor emits changed().

#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QString>

#include "ClientDataSet.h"

class TDBComboBase : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
  Q_PROPERTY(int selectID READ selectID WRITE IDBeallit)
  Q_PROPERTY(QString nameID READ nameID WRITE setNameID)

 public:
  ~TDBComboBase() override;

  void setDataSet(platform::ClientDataSet* dataSet) { dataSet_ = dataSet; }
  platform::ClientDataSet* dataSet() const { return dataSet_; }
  // The field whose text each entry shows.
  void setDataField(const QString& name) { dataField_ = name; }
  QString dataField() const { return dataField_; }
  // The integer field that identifies the rows.
  void setNameID(const QString& name) { nameID_ = name; }
  QString nameID() const { return nameID_; }

  // The id of the entry the user last picked, or the id last given to
  // IDBeallit, or the id of the first entry after load(); 0 at first.
  int selectID() const { return selectID_; }

  // Refills the entries from the whole dataset (it must be open). A row
  // whose text is NULL is not listed. Selects the first entry. Throws the
  // dataset layer's DataSetError when a field is missing or an id is not
  // an integer; the entries read until then stay.
  void load();

  // Sets selectID and selects the first entry with that id; when no entry
  // has it, nothing is selected (currentIndex -1) and selectID keeps the
  // id. Before the first load() only selectID is set.
  void IDBeallit(int id);

  // True once load() has run.
  bool isLoaded() const { return loaded_; }
  // The id of each entry, in order.
  const QList<int>& ids() const { return ids_; }

 Q_SIGNALS:
  // The user picked an entry; selectID() already holds its id.
  void changed(int selectID);

 protected:
  explicit TDBComboBase(QWidget* parent = nullptr);

  // Entries put in front of the dataset's rows by load().
  virtual void addLeadingEntries() {}
  // Adds an entry with its id.
  void addEntry(const QString& text, int id);

  // Runs after the user picked an entry.
  virtual void Change();

 private:
  QPointer<platform::ClientDataSet> dataSet_;
  QString dataField_;
  QString nameID_;
  QList<int> ids_;
  bool loaded_ = false;
  int selectID_ = 0;
};
