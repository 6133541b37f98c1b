/*
 * Binds a TDateTimePicker to one date field through a FieldDataLink. DataChange copies the field
 * into the picker whenever the link reports a new value or a change of activity. Change, run for
 * each user edit, first sends the picker's date or NULL into the field through UpdateData, then
 * runs the base Change, before edited is emitted.
 */
#include "DBDateTimePicker.h"

#include "DBControl.h"

using platform::DataLink;
using platform::FieldDataLink;
using platform::FieldType;

TDBDateTimePicker::TDBDateTimePicker(QWidget* parent)
    : TDateTimePicker(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::valueChanged, this, [this] { DataChange(); });
  connect(link_, &DataLink::activeChanged, this, [this] { DataChange(); });
}

TDBDateTimePicker::~TDBDateTimePicker() = default;

void TDBDateTimePicker::setDataSet(platform::ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  DataChange();
}

void TDBDateTimePicker::setDataField(const QString& name) {
  link_->setFieldName(name);
  DataChange();
}

void TDBDateTimePicker::DataChange() {
  const platform::Field f = link_->field();
  if (!link_->isActive() || !f.isValid()) {
    setDate(MinDate());
    return;
  }
  const QDateTime d = f.asDateTime();  // NULL reads as the zero date
  if (d.date() < MinDate())
    setDate(MinDate());
  else
    setDateTime(d);
  // Kept whether or not the tick box is shown yet, so a sheet may show it
  // after binding.
  setChecked(!f.isNull() && !IsEmptyDate(d.date()));
}

QString TDBDateTimePicker::FieldName() const {
  const platform::Field f = link_->field();
  return platform::ControlName(this, f.isValid() ? f.displayLabel() : QString());
}

void TDBDateTimePicker::Change() {
  UpdateData();
  TDateTimePicker::Change();
}

void TDBDateTimePicker::UpdateData() {
  const platform::Field f = link_->field();
  if (!f.isValid()) return;
  QVariant value;
  // With no tick box, or with it ticked, the field gets a value. An unticked shown box leaves
  // value an empty QVariant, written as the field's NULL.
  if (!ShowCheckbox() || Checked())
    value = f.type() == FieldType::DateTime ? QVariant(dateTime()) : QVariant(date());
  try {
    link_->writeValue(value);
  } catch (const platform::DataSetError& e) {
    platform::reportDataError(this, e.message());
  }
}
