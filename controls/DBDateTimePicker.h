#pragma once
// TDBDateTimePicker: the date picker bound to a date field of a dataset
// (service validity, birth, admission and discharge, the bounds of ICD
// and subsidy periods, the date of a care entry).
//
//   pickerKilepes->setDataSet(dm->cdsUgyfel);
//   pickerKilepes->setDataField(QStringLiteral("KILEPES"));
//   pickerKilepes->setShowCheckbox(true);   // the date may be empty
//
// It shows the field of the current row and follows it while the dataset
// scrolls or the field changes. A NULL field reads as the zero date
// (1899-12-30), and a date earlier than MinDate shows as MinDate. With the
// tick box shown, an empty date (NULL or the zero date) shows unticked and
// any other date ticked.
//
// What the user changes (a date, the tick box) goes into the field at once:
// the date, or NULL when the tick box is shown and unticked. A date field
// gets the date, a date-time field the date with the time of day it held
// (the picker keeps the time of day it was shown). The dataset must
// be in edit or insert state (the sheets that carry the picker open their
// row first); while it browses nothing is written. Showing the field's
// value writes nothing back. edited() (from TDateTimePicker) follows each
// user change.

#include "DataLink.h"
#include "DateTimePicker.h"

class TDBDateTimePicker : public TDateTimePicker {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ dataField WRITE setDataField)

 public:
  explicit TDBDateTimePicker(QWidget* parent = nullptr);
  ~TDBDateTimePicker() override;

  void setDataSet(platform::ClientDataSet* dataSet);
  platform::ClientDataSet* dataSet() const { return link_->dataSet(); }
  void setDataField(const QString& name);
  QString dataField() const { return link_->fieldName(); }
  platform::FieldDataLink* dataLink() const { return link_; }

  // The accessible name, else its label's text, else the field's label.
  QString FieldName() const override;

  // A field value counts as no date: NULL or the zero date.
  static bool IsEmptyDate(const QDate& date) { return !date.isValid() || date == ZeroDate(); }

 protected:
  void Change() override;

  // The dataset scrolled or the field changed.
  void DataChange();
  // Writes the date (or NULL) into the field.
  void UpdateData();

 private:
  platform::FieldDataLink* link_;
};
