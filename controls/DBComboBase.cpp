#include "DBComboBase.h"

#include <limits>

#include "FontSubstitutes.h"

using platform::ClientDataSet;
using platform::DataSetError;
using platform::Field;

namespace {

int idOf(const Field& field) {
  const QVariant v = field.value();
  bool ok = false;
  const qlonglong id = v.isNull() ? 0 : v.toLongLong(&ok);
  if (!ok || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
    throw DataSetError(QStringLiteral("'%1' nem egész szám (%2 mező)")
                           .arg(v.isNull() ? QStringLiteral("NULL") : v.toString(), field.name()));
  return int(id);
}

}  // namespace

TDBComboBase::TDBComboBase(QWidget* parent) : QComboBox(parent) {
  controls::InstallFontSubstitutes();
  setEditable(false);  // the user picks, never types a value
  connect(this, &QComboBox::activated, this, [this] { Change(); });
}

TDBComboBase::~TDBComboBase() = default;

void TDBComboBase::addEntry(const QString& text, int id) {
  addItem(text);
  ids_.append(id);
}

void TDBComboBase::load() {
  ClientDataSet* ds = dataSet_;
  if (!ds) throw DataSetError(QStringLiteral("%1: nincs adathalmaz megadva").arg(objectName()));
  ids_.clear();
  ids_.reserve(ds->isActive() ? ds->recordCount() + 1 : 1);
  loaded_ = true;
  clear();
  addLeadingEntries();

  // The controls bound to the dataset would follow every row of the walk;
  // they are held back and catch up once, at the row the walk ends on.
  // The dataset's own events (afterScroll) still run for each row.
  struct ControlsHeld {
    ClientDataSet* ds;
    explicit ControlsHeld(ClientDataSet* d) : ds(d) { ds->disableControls(); }
    ~ControlsHeld() { ds->enableControls(); }
  } held(ds);

  ds->first();
  Field text;
  Field id;
  while (!ds->eof()) {
    if (!text.isValid()) {
      text = ds->fieldByName(dataField_);
      id = ds->fieldByName(nameID_);
    }
    if (!text.isNull()) addEntry(text.asString(), idOf(id));
    ds->next();
  }

  if (count() > 0) {
    setCurrentIndex(0);
    selectID_ = ids_.at(0);
  } else {
    setCurrentIndex(-1);
    selectID_ = 0;
  }
}

void TDBComboBase::IDBeallit(int id) {
  selectID_ = id;
  if (!loaded_) return;
  setCurrentIndex(int(ids_.indexOf(id)));  // -1 when no entry has it
}

void TDBComboBase::Change() {
  const int index = currentIndex();
  if (loaded_ && index >= 0 && index < ids_.size()) selectID_ = ids_.at(index);
  Q_EMIT changed(selectID_);
}
