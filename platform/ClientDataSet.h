#pragma once
// In-memory client datasets: a statement (or a table) fetched whole into
// memory, browsed, sorted, filtered and searched there, edited with a
// change log, and written back to one update table in one transaction.
//
// Declaring and opening:
//
//   ClientDataSet ugyfel(QStringLiteral("cdsUgyfel"));
//   ugyfel.setConnectionName(QStringLiteral("main"));
//   ugyfel.setCommandText(QStringLiteral(
//       "SELECT * FROM UGYFEL U WHERE (:BNO = 0 OR ...) ORDER BY NEV"));
//   ugyfel.addField(FieldDef::int32("ID_UGYFEL").hidden().key());
//   ugyfel.addField(FieldDef::text("NEV", 40).label("Név"));
//   ugyfel.addField(FieldDef::int32("ELLATAS_IDOTARTAMA").calculated());
//   ugyfel.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
//   ugyfel.setOnCalcFields([](ClientDataSet& ds) { ... ds.fieldByName(..)
//                                                      .setValue(..); });
//   ugyfel.setParam(QStringLiteral("bno"), 0);
//   ugyfel.open();
//   ugyfel.setIndexName(QStringLiteral("byNev"));
//
// Without declared fields the dataset takes the columns of the result.
// Editing: edit()/append()/insert(), Field::setValue, post() or cancel(),
// deleteRecord(); applyUpdates() writes the change log; a refused row
// rolls the whole apply back and leaves everything pending (see
// applyUpdates).
//
// All work happens on the thread that owns the dataset: handlers and
// signals run there. (A fetch hands part of its own bookkeeping, sharing
// repeated texts and the sort keys of the order's first text field, to a
// helper thread of its own while the database sends the rows; large sorts
// and filters run in parts side by side. Neither touches anything outside
// the dataset.)

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "FieldDef.h"
#include "SqlParams.h"

class QSqlQuery;

namespace platform {

namespace detail {
class FilterExpr;
}

class ClientDataSet;

// A handle on one field of a dataset; reads and writes the value of the
// dataset's active row (the current row, or the row a calculated-fields or
// filter handler is working on). Cheap to copy; stays valid while the
// dataset's field list is unchanged (declared fields: always).
class Field {
 public:
  Field() = default;
  Field(ClientDataSet* ds, int index) : ds_(ds), index_(index) {}

  bool isValid() const { return ds_ && index_ >= 0; }
  ClientDataSet* dataSet() const { return ds_; }
  int index() const { return index_; }
  const FieldDef& def() const;
  const QString& name() const { return def().name; }
  QString displayLabel() const { return def().labelOrName(); }
  FieldType type() const { return def().type; }
  FieldKind kind() const { return def().kind; }

  // Run-time settings; grids follow them.
  bool isVisible() const { return def().visible; }
  void setVisible(bool visible);
  void setDisplayLabel(const QString& label);
  void setDisplayFormat(const QString& format);
  void setDisplayWidth(int chars);

  QVariant value() const;
  bool isNull() const;
  // Typed reads; NULL reads as 0, "" or the zero date 1899-12-30.
  int asInteger() const;
  qint64 asLargeInt() const;
  double asFloat() const;
  bool asBoolean() const;
  QString asString() const;  // plain text (decimal comma, short date)
  QDate asDate() const;
  QTime asTime() const;
  QDateTime asDateTime() const;
  // The value as grids show it (display format applied).
  QString displayText() const;

  // Writes the value (converted to the field's type; an invalid QVariant
  // or a null QString is NULL). The dataset must be in edit or insert
  // state, or computing calculated fields (then only calculated and
  // look-up fields). Throws DataSetError otherwise or when the value does
  // not convert.
  void setValue(const QVariant& v);
  void clear() { setValue(QVariant()); }

 private:
  ClientDataSet* ds_ = nullptr;
  int index_ = -1;
};

// Position of a row that survives index and filter changes (not a
// refresh or reopen).
struct Bookmark {
  int row = -1;
  quint64 generation = 0;
  bool isNull() const { return row < 0; }
};

// Locate options: the empty set is an exact, case-sensitive match of the
// whole value.
struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // text fields: the value starts with the key
  static LocateOptions exact() { return {}; }
  static LocateOptions search() { return {true, true}; }
};

// One row the database refused during applyUpdates.
struct ApplyError {
  enum Kind { Insert, Update, Delete } kind = Update;
  int row = -1;      // bookmark row of the refused change
  QString message;   // the database's message
  QString statement; // the statement that failed
};

class ClientDataSet : public QObject {
  Q_OBJECT

 public:
  enum class State { Inactive, Browse, Edit, Insert, CalcFields, Filter };
  Q_ENUM(State)
  enum class CommandType { Text, Table };

  explicit ClientDataSet(QObject* parent = nullptr);
  explicit ClientDataSet(const QString& name, QObject* parent = nullptr);
  ~ClientDataSet() override;

  // ---- provider -------------------------------------------------------
  void setConnectionName(const QString& name) { connectionName_ = name; }
  void setDatabase(const QSqlDatabase& db) { connectionName_ = db.connectionName(); }
  const QString& connectionName() const { return connectionName_; }
  QSqlDatabase database() const;

  // A statement with named parameters (":NAME"). Declares the parameters
  // it names (values of names already declared are kept).
  void setCommandText(const QString& sql);
  const QString& commandText() const { return commandText_; }
  // Command type table: "SELECT * FROM <table>".
  void setTableName(const QString& table);
  const QString& tableName() const { return tableName_; }
  CommandType commandType() const { return commandType_; }
  // The statement that open() runs.
  QString effectiveSql() const;

  // The table changes are written to: set explicitly, or the table of a
  // table-type dataset, or the first table after FROM of the statement.
  void setUpdateTableName(const QString& table) { updateTableName_ = table; }
  QString updateTableName() const;

  SqlParams& params() { return params_; }
  const SqlParams& params() const { return params_; }
  void setParam(const QString& name, const QVariant& value,
                QMetaType::Type type = QMetaType::UnknownType) {
    params_.set(name, value, type);
  }
  QVariant param(const QString& name) const { return params_.value(name); }

  // ---- fields ---------------------------------------------------------
  // Declares a persistent field (before open). Fields appear in the order
  // declared. Throws DataSetError on a duplicate name or while active.
  Field addField(const FieldDef& def);
  void clearFields();
  bool hasPersistentFields() const { return persistent_; }
  int fieldCount() const { return int(fields_.size()); }
  const FieldDef& fieldDef(int index) const { return fields_[size_t(index)]; }
  Field field(int index) { return Field(this, index); }
  // Throws DataSetError naming the field when there is none.
  Field fieldByName(const QString& name);
  Field findField(const QString& name);  // invalid Field when missing
  int fieldIndex(const QString& name) const;  // -1 when missing
  QStringList fieldNames() const;

  // ---- indexes --------------------------------------------------------
  // A named index over fields "A;B;C" (ascending, text by Hungarian
  // collation, NULLs first, ties in the order of the query). An index
  // without fields keeps the order of the query.
  void addIndex(const QString& name, const QString& fields);
  QStringList indexNames() const;
  // Switches the order keeping the current row; "" = the query's order.
  void setIndexName(const QString& name);
  const QString& indexName() const { return indexName_; }
  // Sorts by fields without a named index ("" = the query's order).
  void setIndexFieldNames(const QString& fields);
  QString indexFieldNames() const;

  // ---- open, close, refresh -------------------------------------------
  void open();   // throws DataSetError with the database's message
  void close();
  // Re-runs the query with the current parameters; keeps fields, index and
  // filter, and the current row by its key fields where it still exists.
  // Pending changes must be applied or cancelled first. Throws
  // DataSetError with the database's message; when the statement failed
  // after it ran (part way through its rows) the dataset is closed.
  void refresh();
  bool isActive() const { return state_ != State::Inactive; }
  void setActive(bool active) { active ? open() : close(); }

  // ---- cursor ---------------------------------------------------------
  void first();
  void last();
  void next();
  void prior();
  int moveBy(int distance);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  int recordCount() const { return int(view_.size()); }
  bool isEmpty() const { return view_.empty(); }
  int recNo() const { return pos_ < 0 ? 0 : pos_ + 1; }  // 1-based, 0 = none
  void setRecNo(int recNo);

  Bookmark bookmark() const;
  bool bookmarkValid(const Bookmark& b) const;
  bool gotoBookmark(const Bookmark& b);  // false when no longer reachable

  // Suspends view notifications (nestable); the views are reset once when
  // the last enableControls() runs. Dataset events (afterScroll ...) still
  // fire.
  void disableControls() { ++disableCount_; }
  void enableControls();
  bool controlsDisabled() const { return disableCount_ > 0; }

  // ---- searching ------------------------------------------------------
  // Moves to the first row, in the current order and filter, whose fields
  // ("A;B") match the values. A text field compares as text (options
  // apply); any other field as a whole value of its type.
  bool locate(const QString& fields, const QVariantList& values,
              LocateOptions options = {});
  bool locate(const QString& field, const QVariant& value,
              LocateOptions options = {}) {
    return locate(field, QVariantList{value}, options);
  }
  // The result field of the first row matching exactly, without moving.
  QVariant lookup(const QString& keyFields, const QVariantList& values,
                  const QString& resultField);

  // ---- filters --------------------------------------------------------
  // Filter text (see FilterExpr.h). Throws DataSetError naming the text
  // when malformed or naming an unknown field.
  void setFilter(const QString& text);
  const QString& filter() const { return filterText_; }
  void setFilterCaseInsensitive(bool on);
  // Record filter handler: called with the dataset positioned on the row
  // to test (read fields through fieldByName/Field as usual).
  using FilterHandler = std::function<bool(ClientDataSet&)>;
  void setOnFilterRecord(FilterHandler handler);
  // Switches the filter text and the handler on and off.
  void setFiltered(bool on);
  bool isFiltered() const { return filtered_; }
  // Re-evaluates the filter (after the handler's conditions changed).
  void refilter();

  // ---- calculated and look-up fields ----------------------------------
  // Called once per row when rows are fetched and after each change of a
  // row, with the dataset positioned on that row in CalcFields state; it
  // sets the calculated fields (those it leaves are NULL).
  using RowHandler = std::function<void(ClientDataSet&)>;
  void setOnCalcFields(RowHandler handler) { onCalcFields_ = std::move(handler); }
  // Recomputes calculated and look-up fields of every row.
  void recalculate();
  // Fills a newly appended or inserted row (in insert state).
  void setOnNewRecord(RowHandler handler) { onNewRecord_ = std::move(handler); }

  // ---- editing --------------------------------------------------------
  State state() const { return state_; }
  bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
  void edit();    // on an empty dataset: insert
  void append();  // new row at the end of the query's order
  void insert();  // new row before the current one
  void post();    // throws DataSetError "Hiányzó adat: <label>"
  void cancel();
  void deleteRecord();
  // Adds a row at the end as if it had been fetched with the others: no
  // edit cycle and no pending change. For the in-memory tables the
  // program's reports fill themselves (hundreds of thousands of rows);
  // values in field order, converted to the fields' types, missing ones
  // NULL. The cursor stays where it is (on the first row when there was
  // none). Throws DataSetError when a value does not convert.
  void appendRow(const QVariantList& values);
  // Posts a pending edit or insert.
  void checkBrowseMode();
  bool isModified() const { return modified_; }

  // Rows with changes not yet written to the database.
  int changeCount() const;
  bool updatesPending() const { return changeCount() > 0; }
  // Undoes every change not yet applied.
  void cancelUpdates();
  // Undoes the pending change of the current row.
  void revertRecord();

  // Writes the pending changes to the update table in one transaction:
  // deletes, updates, then inserts, rows identified by the original values
  // of the key fields (fields marked key, else the table's primary key).
  // An INSERT lists only the fields that were assigned; calculated,
  // look-up and not-written-back fields are never written; all values are
  // bound. When the database refuses a row, the transaction is rolled back
  // and every change stays pending; the refused rows are in applyErrors(),
  // the first message in lastError(), and applyFailed() is emitted.
  // Inside a transaction a caller holds with platform::Transaction on the
  // same connection the apply joins it: nothing is committed here, the
  // change log is merged on success, and a caller that then rolls back
  // makes the rows pending again itself; a refused row takes back what the
  // apply wrote (to a savepoint), so the caller's transaction holds none of
  // it. Any other transaction already open
  // on the connection makes the apply fail with the database's message.
  // maxErrors < 0: try every row; otherwise stop after maxErrors + 1
  // errors. Returns the number of errors (0 = written and merged).
  int applyUpdates(int maxErrors = -1);
  const QString& lastError() const { return lastError_; }
  const QList<ApplyError>& applyErrors() const { return applyErrors_; }
  // Called for each refused row while applying (the dataset is not
  // positioned on it).
  using ReconcileHandler = std::function<void(ClientDataSet&, const ApplyError&)>;
  void setOnReconcileError(ReconcileHandler handler) { onReconcile_ = std::move(handler); }

  // ---- row access for views (positions in the current order/filter) ---
  int rowAt(int pos) const { return view_[size_t(pos)]; }
  QVariant valueAt(int pos, int field) const;
  QString displayTextAt(int pos, int field) const;
  // Change status of a row at a position.
  enum class RowStatus : quint8 { Unmodified, Modified, Inserted, Deleted, Dead };
  RowStatus rowStatusAt(int pos) const { return status_[size_t(view_[size_t(pos)])]; }

 signals:
  // Dataset events (always emitted).
  // A fetch (open or refresh) is about to read the rows; handlers that
  // cache what their calculated fields need drop it here.
  void beforeFetch();
  void afterOpen();
  void afterClose();
  void afterScroll();
  void afterRefresh();
  void afterInsert();
  void afterEdit();
  void afterPost();
  void afterCancel();
  void afterDelete();
  void afterApplyUpdates();
  void applyFailed(const QString& message);
  void stateChanged(platform::ClientDataSet::State state);
  // The rows' values changed as a whole (open, close, refresh, post,
  // delete, cancelUpdates, apply); look-up fields of other datasets follow.
  void contentChanged();

  // View notifications (held back while controls are disabled).
  void dataReset();                 // rows, order or filter changed
  void rowDataChanged(int pos);     // values of the row at pos changed
  void currentRowChanged(int pos);  // the cursor moved (-1 = no row)
  void fieldValueChanged(int field);// a field of the current row changed
  void fieldsChanged();             // field visibility, labels, formats

 private:
  friend class Field;
  using RowStatusT = RowStatus;

  struct IndexDef {
    QString name;
    QStringList fields;
  };
  struct Pending {
    std::vector<QVariant> original;  // values as fetched (updates/deletes)
    std::vector<bool> assigned;      // fields assigned (inserts)
  };
  struct TextRanks;
  struct TextKeyBuilder;
  struct FetchHelper;
  struct LookupCache;

  void checkActive() const;
  void setState(State s);
  int activeRow() const;
  // Rows live in blocks of kBlockRows, so growing never moves them.
  static constexpr int kBlockShift = 10;
  static constexpr int kBlockRows = 1 << kBlockShift;
  QVariant* rowPtr(int row) {
    return blocks_[size_t(row >> kBlockShift)].get() +
           size_t(row & (kBlockRows - 1)) * size_t(nf_);
  }
  const QVariant* rowPtr(int row) const {
    return blocks_[size_t(row >> kBlockShift)].get() +
           size_t(row & (kBlockRows - 1)) * size_t(nf_);
  }
  // Storage for one more row (row number status_.size()).
  void growStorage();
  void setFieldValue(int field, const QVariant& v);
  // append() (atEnd) and insert(): a new row in insert state.
  void beginNewRow(bool atEnd);
  QVariant convertForField(int field, const QVariant& v) const;
  void rebuildFieldIndex();
  void fieldDefChanged();

  // rowsTouched: set once the rows of the last fetch begin to give way.
  void fetch(bool keepFields, bool* rowsTouched = nullptr);
  void computeRow(int row);
  void computeAll();
  bool hasComputedFields() const;
  // After a fetch: the filter, the order's fields, the calculated fields,
  // the order and the view, in that order.
  void prepareRows();

  // ordering
  std::vector<int> sortFieldsOf(const QString& fields) const;
  const std::vector<double>& keysFor(int field);
  void invalidateKeys(int field = -1);
  // The keys of a changed row (before: its values before the change, when
  // known); true when a key of the current order may have changed.
  bool updateKeysForRow(int row, const std::vector<QVariant>* before);
  bool lessInOrder(int a, int b);
  void rebuildOrder();
  void rebuildOrderRankingTies();
  void sortRows(const std::vector<const double*>& cols, const std::vector<int>& rows,
                std::vector<int>& out);
  void rebuildView();
  bool rowPasses(int row);
  void compileFilter();
  // Puts a changed row in its place in the order and the view; its
  // position in the view (-1: filtered out).
  int repositionRow(int row);
  void removeFromOrders(int row);
  void placeNewRow(int row, bool atEnd);
  int findPos(int row) const;

  // cursor
  void setPos(int pos, bool scrolled = true);
  void notifyReset();
  void notifyRow(int pos);
  void notifyCurrent();

  // lookups
  void connectLookups();
  void disconnectLookups();
  LookupCache& lookupCache(int field);

  // apply
  QStringList keyFieldsForApply();
  void mergeChangeLog();

  static QString keyText(const QVariant& v, FieldType type, bool caseInsensitive);

  QString connectionName_;
  // The statement of the last fetch made inside a transaction of the
  // program's own (see fetch), kept to run again while that lasts.
  std::unique_ptr<QSqlQuery> reusable_;
  QString reusableSql_;
  QString reusableConnection_;
  QStringList reusableNames_;
  quint64 reusableTransaction_ = 0;
  QString commandText_;
  QString tableName_;
  QString updateTableName_;
  CommandType commandType_ = CommandType::Text;
  SqlParams params_;

  std::vector<FieldDef> declared_;
  bool persistent_ = false;
  std::vector<FieldDef> fields_;
  QHash<QString, int> fieldIndex_;  // upper-case names
  std::vector<int> srcCol_;          // query column of each field (-1: none)
  int nf_ = 0;

  std::vector<std::unique_ptr<QVariant[]>> blocks_;  // nf_ values per row
  std::vector<RowStatus> status_;
  std::vector<double> seq_;            // natural order of each row
  std::unordered_map<int, Pending> pending_;
  std::vector<int> base_;              // live rows in natural order
  std::vector<int> order_;             // live rows in index order
  std::vector<int> view_;              // order_ through the filter
  int pos_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  quint64 generation_ = 1;

  std::vector<IndexDef> indexes_;
  QString indexName_;
  QString pendingIndexFields_;          // fields of the order in use, by name
  std::vector<int> sortFields_;         // fields of the order in use
  std::vector<std::vector<double>> keys_;  // per field; empty = not built
  std::vector<bool> partialKeys_;          // per field: only rows that tie
  std::vector<std::unique_ptr<TextRanks>> ranks_;

  QString filterText_;
  std::unique_ptr<detail::FilterExpr> filterExpr_;
  bool filterCaseInsensitive_ = false;
  FilterHandler onFilterRecord_;
  bool filtered_ = false;

  RowHandler onCalcFields_;
  RowHandler onNewRecord_;
  ReconcileHandler onReconcile_;
  std::vector<std::unique_ptr<LookupCache>> lookups_;  // per field
  std::vector<QMetaObject::Connection> lookupConnections_;

  State state_ = State::Inactive;
  int rowOverride_ = -1;  // row of a calc/filter handler
  int editRow_ = -1;
  int rowBeforeInsert_ = -1;
  std::vector<QVariant> editBackup_;
  std::vector<bool> editAssigned_;
  bool modified_ = false;
  int disableCount_ = 0;

  QString lastError_;
  QList<ApplyError> applyErrors_;
};

}  // namespace platform
