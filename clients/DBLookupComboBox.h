#pragma once
// TDBLookupComboBox: a pick-only combo bound to an id field of a dataset
// (the field), whose entries are the rows of another dataset (the list):
// the care entry sheet picks the client, the code, the service and the
// worker of a diary row this way.
//
//   combo->setDataSet(dm->cdsNaplo);
//   combo->setDataField(QStringLiteral("ID_UGYFEL"));
//   combo->setListSource(dm->cdsUgyfel, QStringLiteral("ID_UGYFEL"),
//                        QStringLiteral("NEV;SZULETESIIDO"));
//
// The list shows the listed fields as columns (one row per row of the
// list dataset, in its current order and filter); the closed combo shows
// the field given by listFieldIndex. The entry shown is the list row whose
// key equals the field's value; when the list has no such row (it is
// filtered away, or the value is NULL) nothing is shown. The combo follows
// the field, and the list as it is filtered, sorted or read again; it
// reads the list's rows without moving the list's cursor.
//
// What the user picks (drop-down list, arrow keys, typing the first
// letters) goes into the field at once, while the dataset is in edit or
// insert state; then edited() is emitted. While it browses nothing is
// written and the combo shows the field again.

#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include "ClientDataSet.h"
#include "DataLink.h"

class TDBLookupComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)

 public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);
  ~TDBLookupComboBox() override;

  void setDataSet(platform::ClientDataSet* dataSet);
  platform::ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  platform::FieldDataLink* dataLink() const { return link_; }

  // The list: its dataset, its key field and the fields shown ("A;B").
  void setListSource(platform::ClientDataSet* list, const QString& keyField,
                     const QString& listFields, int listFieldIndex = 0);
  platform::ClientDataSet* listSource() const { return list_; }

  // The key of the entry shown; invalid when none is shown.
  QVariant keyValue() const;
  // The key of the list row at an entry.
  QVariant keyAt(int entry) const;
  // The entry whose key is the value; -1 when the list has none.
  int entryOf(const QVariant& key) const;

 Q_SIGNALS:
  void edited();

 private:
  class ListModel;
  void showValue();
  void picked(int entry);

  platform::FieldDataLink* link_;
  QPointer<platform::ClientDataSet> list_;
  ListModel* model_ = nullptr;
  bool showing_ = false;
};
