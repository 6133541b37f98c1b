/*
 * A pick-only combo box bound through a FieldDataLink to one field of a dataset, whose entries are
 * the rows of a second (list) dataset exposed by the inner ListModel. The model reads the list's
 * rows by position, so the list's cursor is not moved, and it rebuilds itself on every reset-like
 * signal of the list. showValue maps the field's value to the list row with an equal key and makes
 * it current. picked writes a chosen row's key back into the field, but only while the dataset is
 * editing. The showing_ flag marks the moments when showValue itself moves the current index, so
 * that picked ignores them.
 */
#include "DBLookupComboBox.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "FilterExpr.h"
#include "FontSubstitutes.h"

using platform::ClientDataSet;

// The list dataset's rows as a table of the listed fields.
class TDBLookupComboBox::ListModel : public QAbstractTableModel {
 public:
  ListModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Connections to the previous list are dropped first so its signals no longer reset this model.
  // The QPointer ds_ becomes null if the list dataset is destroyed.
  void setSource(ClientDataSet* ds, const QString& key, const QStringList& fields) {
    beginResetModel();
    for (auto& c : conns_) disconnect(c);
    conns_.clear();
    ds_ = ds;
    keyName_ = key;
    fieldNames_ = fields;
    resolve();
    if (ds_) {
      // Any open, close, reset or content change resolves the field indexes and the row count
      // again, because fields can exist only once the dataset is open.
      auto reset = [this] {
        beginResetModel();
        resolve();
        endResetModel();
      };
      conns_ << connect(ds_, &ClientDataSet::dataReset, this, reset);
      conns_ << connect(ds_, &ClientDataSet::contentChanged, this, reset);
      conns_ << connect(ds_, &ClientDataSet::afterOpen, this, reset);
      conns_ << connect(ds_, &ClientDataSet::afterClose, this, reset);
      // A change to a single row is passed on only for positions below rows_, the count taken at
      // the last reset.
      conns_ << connect(ds_, &ClientDataSet::rowDataChanged, this, [this](int pos) {
        if (pos >= 0 && pos < rows_) emit dataChanged(index(pos, 0), index(pos, columnCount() - 1));
      });
    }
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : int(fields_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // recordCount is checked as well, because rows_ is only a copy taken at the last reset.
    if (!index.isValid() || !ds_ || index.row() >= ds_->recordCount()) return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
      return ds_->displayTextAt(index.row(), fields_[size_t(index.column())]);
    return QVariant();
  }
  QVariant key(int row) const {
    if (!ds_ || key_ < 0 || row < 0 || row >= rows_ || row >= ds_->recordCount()) return QVariant();
    return ds_->valueAt(row, key_);
  }
  int rowOf(const QVariant& value) const {
    // A linear scan that compares keys as 64-bit integers, so a string "5" matches 5. NULL never
    // matches, and with duplicate keys the first row wins.
    if (!ds_ || key_ < 0 || platform::detail::isNullValue(value)) return -1;
    const qlonglong wanted = value.toLongLong();
    for (int r = 0; r < rows_; ++r) {
      const QVariant v = ds_->valueAt(r, key_);
      if (!platform::detail::isNullValue(v) && v.toLongLong() == wanted) return r;
    }
    return -1;
  }
  int widthChars(int column) const {
    // The width is in characters; it falls back to 10 when there is no list or the column is out
    // of range.
    if (!ds_ || column < 0 || column >= int(fields_.size())) return 10;
    return ds_->fieldDef(fields_[size_t(column)]).effectiveDisplayWidth();
  }

 private:
  // Unknown field names are skipped, so there can be fewer columns than names. A missing key field
  // leaves key_ at -1, and then key() and rowOf() find nothing. An inactive list has 0 rows.
  void resolve() {
    fields_.clear();
    key_ = -1;
    rows_ = 0;
    if (!ds_) return;
    key_ = ds_->fieldIndex(keyName_);
    for (const QString& f : fieldNames_) {
      const int i = ds_->fieldIndex(f);
      if (i >= 0) fields_.push_back(i);
    }
    rows_ = ds_->isActive() ? ds_->recordCount() : 0;
  }

  QPointer<ClientDataSet> ds_;
  QString keyName_;
  QStringList fieldNames_;
  std::vector<int> fields_;
  int key_ = -1;
  int rows_ = 0;
  QList<QMetaObject::Connection> conns_;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), link_(new platform::FieldDataLink(this)) {
  controls::InstallFontSubstitutes();
  setEditable(false);
  // A long list is not measured entry by entry.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  model_ = new ListModel(this);
  setModel(model_);
  // After a reload the entry is looked up again, since the key's row may have moved or vanished.
  connect(model_, &QAbstractItemModel::modelReset, this, &TDBLookupComboBox::showValue);
  connect(link_, &platform::FieldDataLink::valueChanged, this, &TDBLookupComboBox::showValue);
  connect(link_, &platform::DataLink::activeChanged, this, &TDBLookupComboBox::showValue);
  connect(link_, &platform::DataLink::recordChanged, this, &TDBLookupComboBox::showValue);
  connect(this, &QComboBox::activated, this, &TDBLookupComboBox::picked);
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::setDataSet(ClientDataSet* dataSet) {
  link_->setDataSet(dataSet);
  showValue();
}

void TDBLookupComboBox::setDataField(const QString& name) {
  link_->setFieldName(name);
  showValue();
}

void TDBLookupComboBox::setListSource(ClientDataSet* list, const QString& keyField,
                                      const QString& listFields, int listFieldIndex) {
  list_ = list;
  const QStringList fields = listFields.split(u';', Qt::SkipEmptyParts);
  model_->setSource(list, keyField, fields);
  // For example, listFieldIndex 3 with two fields gives column 1; with no fields it gives column
  // 0.
  setModelColumn(std::clamp(listFieldIndex, 0, std::max(0, int(fields.size()) - 1)));
  if (fields.size() > 1) {
    // Several fields: the drop-down list is a table without headers.
    auto* view = qobject_cast<QTableView*>(this->view());
    // A table view installed by an earlier call is reused; otherwise a new one is configured first
    // and installed last.
    const bool made = !view;
    if (made) view = new QTableView(this);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    const int digit = fontMetrics().horizontalAdvance(u'0');
    int total = 0;
    for (int c = 0; c < int(fields.size()); ++c) {
      // For example, a display width of 20 and a digit 7 px wide give a 148 px column. Names that
      // were skipped by resolve fall back to 10 characters.
      const int w = model_->widthChars(c) * digit + 8;
      view->setColumnWidth(c, w);
      total += w;
    }
    view->setMinimumWidth(total + 24);
    if (made) setView(view);
  }
  showValue();
}

QVariant TDBLookupComboBox::keyAt(int entry) const { return model_->key(entry); }

int TDBLookupComboBox::entryOf(const QVariant& key) const { return model_->rowOf(key); }

QVariant TDBLookupComboBox::keyValue() const { return model_->key(currentIndex()); }

void TDBLookupComboBox::showValue() {
  showing_ = true;
  // When the link is inactive or no row has the value, the index becomes -1 and nothing is shown.
  const int entry = link_->isActive() ? model_->rowOf(link_->value()) : -1;
  if (currentIndex() != entry) setCurrentIndex(entry);
  showing_ = false;
}

void TDBLookupComboBox::picked(int entry) {
  // Index changes made by showValue are not picks. While the dataset only browses, the combo snaps
  // back to the field's value. A row without a key writes nothing and emits no edited().
  if (showing_) return;
  if (!link_->isEditing()) {
    showValue();
    return;
  }
  const QVariant key = model_->key(entry);
  if (!key.isValid()) return;
  link_->writeValue(key);
  emit edited();
}
