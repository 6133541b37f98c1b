#pragma once
// TDBNumericEdit: a TNumericEdit bound to a numeric field of a dataset.
//
//   editPerc->setDataSet(dm->cdsNaplo);
//   editPerc->setDataField(QStringLiteral("MENNYISEG"));
//
// It shows the field of the current row (NULL as 0) and follows it while
// the dataset scrolls or the field changes. Each change of the text, typed
// or set with ErtekBeallit, is read into Ertek and, while the dataset is
// in edit or insert state, written into the field; while the dataset
// browses, typing changes only the text and Ertek and the record stays as
// it was (the edit does not put the dataset into edit state). Showing the
// field's own value writes nothing back. A number the field cannot take
// (too large for an integer column) is reported through
// platform::reportDataError, and the edit shows the field's value again.

#include "DataLink.h"
#include "NumericEdit.h"

class TDBNumericEdit : public TNumericEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)

 public:
  explicit TDBNumericEdit(QWidget* parent = nullptr);
  ~TDBNumericEdit() override;

  void setDataSet(platform::ClientDataSet* dataSet);
  platform::ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  platform::FieldDataLink* dataLink() const { return link_; }

 protected:
  void Change() override;

  // The dataset scrolled or the field changed.
  void DataChange();
  // Writes Ertek into the field when the dataset can take it.
  void UpdateData();

 private:
  platform::FieldDataLink* link_;
  bool showingField_ = false;
};
