/*
 * Shows a field as a group box of radio buttons, one per item, each with its index as its button
 * id. setValues gives each index a field value (the index itself past the list); showValue checks
 * the button whose value the field holds, or none. A click writes that value into the field and
 * checks the button only when the dataset is editing and the write succeeds; otherwise the buttons
 * show the field again.
 */
#include "DBRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <cmath>

#include "DBControl.h"

namespace platform {

DBRadioGroup::DBRadioGroup(QWidget* parent) : DBRadioGroup(QString(), parent) {}

DBRadioGroup::DBRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent),
      link_(new FieldDataLink(this)),
      buttons_(new QButtonGroup(this)),
      layout_(new QGridLayout(this)) {
  // Exclusive by hand: "no button chosen" must stay possible.
  buttons_->setExclusive(false);
  // idClicked passes the button's id, which rebuild sets to its item index.
  connect(buttons_, &QButtonGroup::idClicked, this, &DBRadioGroup::clicked);
  connect(link_, &FieldDataLink::valueChanged, this, [this] { showValue(); });
  connect(link_, &DataLink::activeChanged, this, [this] { showValue(); });
}

DBRadioGroup::~DBRadioGroup() = default;

void DBRadioGroup::setDataSet(ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  showValue();
}

void DBRadioGroup::setDataField(const QString& name) {
  link_->setFieldName(name);
  showValue();
}

void DBRadioGroup::setItems(const QStringList& items) {
  items_ = items;
  rebuild();
}

void DBRadioGroup::setValues(const QVariantList& values) {
  values_ = values;
  showValue();
}

void DBRadioGroup::setColumns(int columns) {
  columns_ = std::max(1, columns);
  rebuild();
}

QRadioButton* DBRadioGroup::button(int index) const {
  return qobject_cast<QRadioButton*>(buttons_->button(index));
}

void DBRadioGroup::rebuild() {
  const QList<QAbstractButton*> old = buttons_->buttons();
  for (QAbstractButton* b : old) {
    buttons_->removeButton(b);
    delete b;
  }
  const int n = int(items_.size());
  // Buttons fill column by column: 5 items in 2 columns give 3 per column, so item 4 goes to row 1
  // of column 1.
  const int perColumn = (n + columns_ - 1) / columns_;
  for (int i = 0; i < n; ++i) {
    auto* b = new QRadioButton(items_.at(i), this);
    b->setAutoExclusive(false);
    buttons_->addButton(b, i);
    layout_->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
  }
  showValue();
}

int DBRadioGroup::itemIndex() const {
  for (QAbstractButton* b : buttons_->buttons())
    if (b->isChecked()) return buttons_->id(b);
  return -1;
}

void DBRadioGroup::setItemIndex(int index) {
  for (QAbstractButton* b : buttons_->buttons()) b->setChecked(buttons_->id(b) == index);
}

QVariant DBRadioGroup::valueOf(int index) const {
  // With values {"F","N"}, index 1 gives "N" and index 2 gives 2.
  if (index < values_.size()) return values_.at(index);
  return index;
}

int DBRadioGroup::indexOfValue() const {
  const Field f = link_->field();
  if (!link_->isActive() || !f.isValid() || f.isNull()) return -1;
  for (int i = 0; i < items_.size(); ++i) {
    const QVariant want = valueOf(i);
    // Number fields match by value (field 2.0 matches "2"); others match their text, ignoring
    // case.
    if (isNumericType(f.type())) {
      bool ok = false;
      const double w = want.toDouble(&ok);
      if (ok && std::abs(f.asFloat() - w) < 1e-9) return i;
    } else if (f.asString().compare(want.toString(), Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

void DBRadioGroup::showValue() { setItemIndex(indexOfValue()); }

void DBRadioGroup::clicked(int index) {
  if (dataReadOnly_ || !link_->isEditing()) {
    // The click has already changed the button's check, so the field's value is shown again.
    showValue();  // the click does not count
    return;
  }
  try {
    if (!link_->writeValue(valueOf(index))) {
      showValue();
      return;
    }
  } catch (const DataSetError& e) {
    reportDataError(this, e.message());
    showValue();
    return;
  }
  // Without exclusivity, a click on the checked button unchecks it and the others stay checked;
  // this checks only the clicked one.
  setItemIndex(index);
  Q_EMIT edited(index);
}

}  // namespace platform
