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
// field's own value writes nothing back. A typed number outside the edit's
// range, narrowed to what the field's column holds (a SMALLINT column takes
// -32768 to 32767; a field that takes no negative number, from 0), is
// refused at the key that makes it so: the user is told at once, through
// platform::reportDataError, naming the field (once, however many keys
// follow while it stays refused); the text stays as typed, to be
// corrected, and the row keeps the number typed before it. A text that
// holds no number is refused when the edit reads it (Enter, leaving). The
// sheet's OK names what is still refused (TypedNumbersAccepted): nothing
// out of range reaches the row, and nothing half typed is saved. Any other
// value the field cannot take is reported the same way and the field's
// value shown again.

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

  // The accessible name, else its label's text, else the field's label.
  QString FieldName() const override;

 protected:
  void Change() override;
  double LowestAccepted() const override;
  double HighestAccepted() const override;

  // The dataset scrolled or the field changed.
  void DataChange();
  // Writes Ertek into the field when the dataset can take it.
  void UpdateData();

 private:
  platform::FieldDataLink* link_;
  bool showingField_ = false;
  QString told_;  // the refusal last told, while it stands
};
