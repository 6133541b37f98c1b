/*
 * Builds the client datasets of the dataset module: each is created once, named, tied to the
 * central module's connection, and declared with its SQL (mostly selects from stored procedures),
 * parameters, fields, indexes and calculated fields; some are in-memory tables whose select
 * returns no rows. CreateDataSets makes all of them before declaring any, so declarations can
 * refer to one another, then wires the after-scroll handlers that set a detail's parameter and
 * open or refresh it. DataModuleCreate opens a fixed subset. Static helpers compute print-order
 * keys, diary group totals and the event diary's column headings.
 */
#include "Udml.h"

#include <QSqlQuery>
#include <stdexcept>

#include "Rutin.h"
#include "SqlParams.h"
#include "Udm.h"

using platform::ClientDataSet;
using platform::FieldDef;
using platform::FieldType;

// The destructor resets it only while it names the instance being destroyed.
Tdml* dml = nullptr;

namespace {

// Converts a UTF-8 literal; the field names, labels and message texts below pass through it.
QString S(const char* s) { return QString::fromUtf8(s); }

// R_<first> ... R_<last> as integer fields.
void addNumberedInts(ClientDataSet& ds, const QString& prefix, int first, int last,
                     const QString& suffix = QString()) {
  // Both ends are included: first 1 and last 12 add R_1 ... R_12, with the suffix placed after the
  // number.
  for (int i = first; i <= last; ++i)
    ds.addField(FieldDef::int32(prefix + QString::number(i) + suffix));
}

// The SQL type that MakeInMemory casts a NULL to, so an empty select yields a column of the
// field's type; Bool is stored as SMALLINT.
QString sqlTypeOf(const FieldDef& d) {
  switch (d.type) {
    case FieldType::Int16: return S("SMALLINT");
    case FieldType::Int32: return S("INTEGER");
    case FieldType::Int64: return S("BIGINT");
    case FieldType::Double: return S("DOUBLE PRECISION");
    case FieldType::Decimal: return S("NUMERIC(18,4)");
    case FieldType::Date: return S("DATE");
    case FieldType::Time: return S("TIME");
    case FieldType::DateTime: return S("TIMESTAMP");
    case FieldType::Bool: return S("SMALLINT");
    case FieldType::Blob: return S("BLOB SUB_TYPE TEXT");
    case FieldType::Text: break;
  }
  // Text becomes VARCHAR of the field's size, at least 1: a size of 0 gives VARCHAR(1).
  return S("VARCHAR(%1)").arg(std::max(1, d.size));
}

// The hours per service of the care-hours procedure.
void addServiceHoursFields(ClientDataSet& ds) {
  ds.addField(FieldDef::int32(S("R_SZOLGALTATAS")));
  ds.addField(FieldDef::int32(S("R_SORREND")));
  ds.addField(FieldDef::float64(S("R_MENNYISEG")));
  ds.addField(FieldDef::float64(S("R_ORA")));
  ds.addField(FieldDef::float64(S("R_PERC")));
}

// The hours per worker of the daily care-hours procedure.
void addWorkerHoursFields(ClientDataSet& ds) {
  ds.addField(FieldDef::int32(S("R_ALKALMAZOTT")));
  ds.addField(FieldDef::text(S("R_NEV"), 40));
  ds.addField(FieldDef::float64(S("R_MENNYISEG")));
  ds.addField(FieldDef::float64(S("R_ORA")));
  ds.addField(FieldDef::float64(S("R_PERC")));
}

// The workers of the daily report (its columns) in the order of their
// names, the two total rows (R_ALKALMAZOTT 0, then -1) after them: the
// header, each service's row and the totals list them alike, so their
// columns stay under one another.
void orderWorkersForPrint(ClientDataSet& ds) {
  // RENDEZES leads the print index; it is filled by workerRowKey, which every caller of this
  // function installs as its calculated-field handler, directly or through
  // cdsAlkalmazottCalcFields.
  ds.addField(FieldDef::int16(S("RENDEZES")).calculated().hidden());
  Tdml::OrderForPrint(ds, S("RENDEZES;R_NEV;R_ALKALMAZOTT"));
}
void workerRowKey(ClientDataSet& ds) {
  const int worker = ds.fieldByName(S("R_ALKALMAZOTT")).asInteger();
  // Workers (R_ALKALMAZOTT above 0) get 0, the total row 0 gets 1 and -1 gets 2, so under the
  // index RENDEZES;R_NEV;R_ALKALMAZOTT the workers come by name, then total 0, then total -1.
  ds.fieldByName(S("RENDEZES")).setValue(worker > 0 ? 0 : worker == 0 ? 1 : 2);
}

// A day-care event diary over its procedure: a row per client and service
// in the services' order, a column per day (31) or per month (12).
void declareDayCareDiary(ClientDataSet& ds, const QString& procedure, int columns) {
  // The inner join with SZOLGALTATAS supplies each service's SORREND for the order; a row whose
  // R_SZOLGALTATAS has no service is left out.
  ds.setCommandText(
      S("SELECT NE.* FROM %1(:P_UGYFEL, :P_DATUM1, :P_DATUM2) NE, SZOLGALTATAS SZ WHERE "
        "NE.R_SZOLGALTATAS = SZ.ID_SZOLGALTATAS ORDER BY SZ.SORREND")
          .arg(procedure));
  ds.setParam(S("P_UGYFEL"), QVariant(), QMetaType::Int);
  ds.setParam(S("P_DATUM1"), QVariant(), QMetaType::QDate);
  ds.setParam(S("P_DATUM2"), QVariant(), QMetaType::QDate);
  ds.addField(FieldDef::int32(S("R_UGYFEL")));
  ds.addField(FieldDef::text(S("R_UGYFELNEV"), 40));
  ds.addField(FieldDef::int32(S("R_SZOLGALTATAS")));
  ds.addField(FieldDef::text(S("R_SZOLGALTATASNEV"), 40));
  // The per-column fields R_1 ... R_<columns>: 31 gives R_1 ... R_31 and 12 gives R_1 ... R_12,
  // between the names and R_OSSZESEN.
  addNumberedInts(ds, S("R_"), 1, columns);
  ds.addField(FieldDef::int32(S("R_OSSZESEN")));
}

}  // namespace

// A null dataModule falls back to the global dm; every dataset takes its connection name from dm_,
// so the check has to come before CreateDataSets.
Tdml::Tdml(Tdm* dataModule, QObject* parent) : QObject(parent), dm_(dataModule ? dataModule : dm) {
  setObjectName(S("dml"));
  if (!dm_) throw std::logic_error("dml: the central data module (dm) must be made first");
  CreateDataSets();
}

Tdml::~Tdml() {
  if (dml == this) dml = nullptr;
}

ClientDataSet* Tdml::NewDataSet(const QString& name) {
  // Parented to this module, so Qt deletes the datasets with it; dataSets_ keeps them in creation
  // order for FindDataSet.
  auto* ds = new ClientDataSet(name, this);
  ds->setConnectionName(dm_->connectionName());
  dataSets_.append(ds);
  return ds;
}

ClientDataSet* Tdml::FindDataSet(const QString& name) const {
  // Linear search by object name, with the argument trimmed and case ignored; the first match
  // wins.
  for (ClientDataSet* ds : dataSets_)
    if (ds->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return ds;
  return nullptr;
}

void Tdml::OrderForPrint(ClientDataSet& ds, const QString& fields) {
  // Adds the print index byNyomtatas over the given semicolon-separated fields and makes it the
  // dataset's current index.
  ds.addIndex(S("byNyomtatas"), fields);
  ds.setIndexName(S("byNyomtatas"));
}

// Returns a text key whose order is the order of register numbers: digit-only numbers sort first
// and by value, and any other text sorts after them as it is; a NULL or invalid value gives an
// invalid QVariant.
QVariant Tdml::RegisterNumberKey(const QVariant& number) {
  if (number.isNull() || !number.isValid()) return QVariant();
  const QString text = number.toString().trimmed();
  bool digits = !text.isEmpty();
  for (const QChar c : text) digits = digits && c >= u'0' && c <= u'9';
  // A text with any non-digit, or one that is empty after trimming, gets "1" in front: "A12" gives
  // "1A12", which sorts after every key that starts with "0".
  if (!digits) return S("1") + text;
  // the value's digits, as wide as the widest register number, so that
  // the texts' order is the numbers' order
  QString value = text;
  while (value.size() > 1 && value.startsWith(u'0')) value.remove(0, 1);
  // Leading zeros are dropped, one digit kept: "007" gives "7", padded to "0", then nineteen zeros
  // and 7; "000" keeps a single "0".
  return S("0") + value.rightJustified(20, u'0');
}

// Sums the diary rows, in their current order, into groups: a group is a run of consecutive rows
// with the same R_BNO and R_TAMOGATAS, so the rows of one group must be adjacent. With
// subsidisedOnly set, every row whose flag is not 1 is skipped.
std::vector<Tdml::DiaryGroup> Tdml::DiaryGroups(const ClientDataSet& rows, bool subsidisedOnly) {
  const int fBno = rows.fieldIndex(S("R_BNO"));
  const int fClient = rows.fieldIndex(S("R_UGYFEL"));
  const int fFlag = rows.fieldIndex(S("R_TAMOGATAS"));
  const int fDays = rows.fieldIndex(S("R_NAPOK"));
  // Throws, naming the dataset, when any of the four fields is missing, before any row is read.
  if (fBno < 0 || fClient < 0 || fFlag < 0 || fDays < 0)
    throw platform::DataSetError(S("%1: hiányzó mező a napló soraiban").arg(rows.objectName()));
  std::vector<DiaryGroup> groups;
  int prevClient = 0;
  // A closed dataset counts as empty and gives no groups.
  const int n = rows.isActive() ? rows.recordCount() : 0;
  for (int pos = 0; pos < n; ++pos) {
    const int flag = rows.valueAt(pos, fFlag).toInt();  // NULL: 0
    if (subsidisedOnly && flag != 1) continue;
    const int bno = rows.valueAt(pos, fBno).toInt();
    const int client = rows.valueAt(pos, fClient).toInt();
    // Example: rows (bno 5, flag 1, client A, 10 days), (5, 1, A, 10), (5, 1, B, 4), (7, 1, B, 3)
    // give {5, 1: 14 days, 2 clients} and {7, 1: 3 days, 1 client}.
    const bool opens = groups.empty() || groups.back().bno != bno || groups.back().flag != flag;
    if (opens) groups.push_back(DiaryGroup{bno, flag, 0, 0});
    // a client's further rows in the group (other workers, other names)
    if (opens || client != prevClient) {
      // Only a group's first row, and each row whose client differs from the previous kept row,
      // add days and a client; rows skipped by subsidisedOnly do not count as the previous row.
      groups.back().days += rows.valueAt(pos, fDays).toLongLong();  // NULL adds 0
      ++groups.back().clients;
    }
    prevClient = client;
  }
  return groups;
}

// Builds the headings of the diary's eight service columns: entry i holds the names of the
// services whose column index is i + 5, joined by " / "; invalid dates give eight empty texts.
QStringList Tdml::DiaryServiceColumns(const QDate& from, const QDate& to) const {
  QStringList columns(8);
  if (!from.isValid() || !to.isValid()) return columns;
  // the diary's kind follows the year of the period's start, as in the
  // event-diary procedure
  const bool quarterly = from.year() < 2016;
  // A start year before 2016 chooses the quarterly index, with columns 5 to 11, which leaves the
  // eighth heading empty; otherwise the half-yearly index is used, with columns 5 to 12.
  const QString number = quarterly ? S("S.NEGYEDEVES_OSZLOPINDEX") : S("S.FELEVES_OSZLOPINDEX");
  const int last = quarterly ? 11 : 12;
  platform::SqlParams p;
  p.set(S("P_DATUM1"), from, QMetaType::QDate);
  p.set(S("P_DATUM2"), to, QMetaType::QDate);
  // A service counts when its validity (either bound may be NULL) overlaps the period, or when it
  // has a NAPLO entry inside the period; its report name, trimmed and non-empty, is preferred to
  // NEV. The index is put into the text rather than bound, since it names a column.
  const QString sql =
      S("SELECT %1, COALESCE(NULLIF(TRIM(S.RIPORT_NEV), ''), S.NEV) FROM SZOLGALTATAS S "
        "WHERE %1 BETWEEN 5 AND %2 AND (((S.DATUM1 IS NULL OR S.DATUM1 <= :P_DATUM2) AND "
        "(S.DATUM2 IS NULL OR S.DATUM2 >= :P_DATUM1)) OR EXISTS (SELECT 1 FROM NAPLO N WHERE "
        "N.ID_SZOLGALTATAS = S.ID_SZOLGALTATAS AND N.DATUM BETWEEN :P_DATUM1 AND :P_DATUM2)) "
        "ORDER BY 1, S.SORREND, S.ID_SZOLGALTATAS")
          .arg(number)
          .arg(last);
  platform::Statement st(dm_->database());
  st.query().setForwardOnly(true);
  // A prepare or execute failure is thrown as EDatabaseError carrying the statement's error.
  if (!st.prepare(sql) || !st.exec(p)) throw EDatabaseError(st.error());
  QSqlQuery& q = st.query();
  while (q.next()) {
    const int column = q.value(0).toInt() - 5;
    const QString name = q.value(1).toString().trimmed();
    // Out-of-range indexes and empty names are skipped: column 12 gives entry 7, and column 5
    // gives entry 0.
    if (column < 0 || column >= 8 || name.isEmpty()) continue;
    QString& head = columns[column];
    // Two services on one column give "first / second", in SORREND order within that column.
    if (!head.isEmpty()) head += S(" / ");
    head += name;
  }
  return columns;
}

// Turns a declared dataset into an in-memory one: its command selects one typed NULL per data
// field from RDB$DATABASE under a false condition, so opening it gives the declared columns and no
// rows. Fields of any other kind are left out. It reads the fields at call time, so it must follow
// the last addField.
void Tdml::MakeInMemory(ClientDataSet& ds) {
  QStringList cols;
  for (int i = 0; i < ds.fieldCount(); ++i) {
    const FieldDef& d = ds.fieldDef(i);
    if (d.kind != platform::FieldKind::Data) continue;
    cols << S("CAST(NULL AS %1) AS %2").arg(sqlTypeOf(d), d.name);
  }
  // Example: the fields SORSZAM (Int32) and NEV (Text 20) give SELECT CAST(NULL AS INTEGER) AS
  // SORSZAM, CAST(NULL AS VARCHAR(20)) AS NEV FROM RDB$DATABASE WHERE 1 = 0.
  ds.setCommandText(S("SELECT ") + cols.join(S(", ")) + S(" FROM RDB$DATABASE WHERE 1 = 0"));
  ds.setUpdateTableName(S("RDB$DATABASE"));
}

void Tdml::CreateDataSets() {
  // Every dataset is made first, in this order (DataSets() lists them so),
  // then each is declared by a function of its own.
  struct Made {
    // The member that receives the dataset, its object name, and the member function that declares
    // it.
    ClientDataSet** dataSet;
    const char* name;
    void (Tdml::*declare)();
  };
  const Made all[] = {
      // ----------------------------------------------------- care hours
      {&cdsGondozasReszletes, "cdsGondozasReszletes", &Tdml::DeclareGondozasReszletes},
      {&cdsRadezidtt, "cdsRadezidtt", &Tdml::DeclareRadezidtt},
      {&cdsGondozasReszletesOssz, "cdsGondozasReszletesOssz", &Tdml::DeclareGondozasReszletesOssz},
      {&cdsSzolgaltatas, "cdsSzolgaltatas", &Tdml::DeclareSzolgaltatas},
      {&cdsHonap, "cdsHonap", &Tdml::DeclareHonap},
      {&cdsGondozasNapi, "cdsGondozasNapi", &Tdml::DeclareGondozasNapi},
      {&cdsGondozasNapiFej, "cdsGondozasNapiFej", &Tdml::DeclareGondozasNapiFej},
      {&cdsGondozasNapiOssz, "cdsGondozasNapiOssz", &Tdml::DeclareGondozasNapiOssz},
      {&cdsAlkalmazott, "cdsAlkalmazott", &Tdml::DeclareAlkalmazott},
      // ----------------------------------------------------- event diaries
      {&cdsGondozasNegyedevOssz, "cdsGondozasNegyedevOssz", &Tdml::DeclareGondozasNegyedevOssz},
      {&cdsGondozasNegyedev, "cdsGondozasNegyedev", &Tdml::DeclareGondozasNegyedev},
      // ----------------------------------------------------- one client's data
      {&cdsRadezidttAdatok, "cdsRadezidttAdatok", &Tdml::DeclareRadezidttAdatok},
      // ----------------------------------------------------- client chooser
      {&cdsTmpUgyfel, "cdsTmpUgyfel", &Tdml::DeclareTmpUgyfel},
      {&cdsUgyfelLista, "cdsUgyfelLista", &Tdml::DeclareUgyfelLista},
      // ----------------------------------------------------- lists, yearly report
      {&cdsListaEredmeny, "cdsListaEredmeny", &Tdml::DeclareListaEredmeny},
      {&cdsEvesKimutatasLetszam, "cdsEvesKimutatasLetszam", &Tdml::DeclareEvesKimutatasLetszam},
      {&cdsAktivEllatottak, "cdsAktivEllatottak", &Tdml::DeclareAktivEllatottak},
      // ----------------------------------------------------- group entries
      {&cdsCsoportosNaploNapi, "cdsCsoportosNaploNapi", &Tdml::DeclareCsoportosNaploNapi},
      {&cdsCsoportosNaploUgyfel, "cdsCsoportosNaploUgyfel", &Tdml::DeclareCsoportosNaploUgyfel},
      // ----------------------------------------------------- day care
      {&cdsNappaliEsemenynaplo, "cdsNappaliEsemenynaplo", &Tdml::DeclareNappaliEsemenynaplo},
      {&cdsNappaliEsemenynaploHavi, "cdsNappaliEsemenynaploHavi",
       &Tdml::DeclareNappaliEsemenynaploHavi},
      {&cdsNapplaiHaviOsszesito, "cdsNapplaiHaviOsszesito", &Tdml::DeclareNapplaiHaviOsszesito},
      {&cdsNappaliEsemenynaploEves, "cdsNappaliEsemenynaploEves",
       &Tdml::DeclareNappaliEsemenynaploEves},
  };
  // All pointers are set before any declaration runs, because declarations refer to other
  // datasets: the lookup fields of cdsGondozasNegyedev point at cdsGondozasNegyedevOssz.
  for (const Made& m : all) *m.dataSet = NewDataSet(S(m.name));
  for (const Made& m : all) (this->*m.declare)();

  // ---------------------------------------------------------- master-detail
  // A refresh of the dataset layer ends with an after-scroll too, so one
  // connection covers "after scroll" and "after refresh".
  connect(cdsRadezidtt, &ClientDataSet::afterScroll, this, &Tdml::cdsRadezidttAfterScroll);
  // cdsHonap drives the dates of cdsGondozasReszletes, and cdsGondozasNapiFej drives the service
  // of cdsGondozasNapi.
  connect(cdsHonap, &ClientDataSet::afterScroll, this, &Tdml::cdsHonapAfterScroll);
  connect(cdsGondozasNapiFej, &ClientDataSet::afterScroll, this,
          &Tdml::cdsGondozasNapiFejAfterScroll);
}

// Its UGYFEL is set by cdsRadezidttAfterScroll, and its DATUM1 and DATUM2 by cdsHonapAfterScroll.
void Tdml::DeclareGondozasReszletes() {
  cdsGondozasReszletes->setCommandText(
      S("SELECT * FROM GET_RADEZIDI_ORASZAM(:DATUM1, :DATUM2, :UGYFEL, :EVES) ORDER BY R_SORREND"));
  cdsGondozasReszletes->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsGondozasReszletes->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  cdsGondozasReszletes->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsGondozasReszletes->setParam(S("EVES"), QVariant(), QMetaType::Int);
  addServiceHoursFields(*cdsGondozasReszletes);
}

void Tdml::DeclareRadezidtt() {
  // DISTINCT keeps one row per client that has NAPLO entries between DATUM1 and DATUM2.
  cdsRadezidtt->setCommandText(S(
      "SELECT DISTINCT N.ID_UGYFEL, (SELECT R_ERTEK FROM get_archivumbejegyzes(1,N.ID_UGYFEL,1,"
      "U.NEV,:DATUM2,'00:00:00')) AS NEV FROM NAPLO N, UGYFEL U WHERE DATUM >= :DATUM1 AND "
      "DATUM <= :DATUM2 AND U.ID_UGYFEL = N.ID_UGYFEL ORDER BY U.NEV"));
  cdsRadezidtt->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsRadezidtt->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  // The key field; cdsRadezidttAfterScroll passes it to cdsGondozasReszletes as UGYFEL.
  cdsRadezidtt->addField(FieldDef::int32(S("ID_UGYFEL")).key());
  cdsRadezidtt->addField(FieldDef::text(S("NEV"), 40));
  // by the name the report prints (the name on the period's last day)
  OrderForPrint(*cdsRadezidtt, S("NEV;ID_UGYFEL"));
}

void Tdml::DeclareGondozasReszletesOssz() {
  cdsGondozasReszletesOssz->setCommandText(
      S("SELECT * FROM GET_RADEZIDI_ORASZAM(:DATUM1, :DATUM2, 0, :EVES) ORDER BY R_SORREND"));
  cdsGondozasReszletesOssz->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsGondozasReszletesOssz->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  cdsGondozasReszletesOssz->setParam(S("EVES"), QVariant(), QMetaType::Int);
  addServiceHoursFields(*cdsGondozasReszletesOssz);
}

void Tdml::DeclareSzolgaltatas() {
  cdsSzolgaltatas->setCommandText(S("SELECT * FROM SZOLGALTATAS ORDER BY SORREND"));
  cdsSzolgaltatas->addField(FieldDef::int16(S("ID_SZOLGALTATAS")).key());
  cdsSzolgaltatas->addField(FieldDef::text(S("NEV"), 40));
  cdsSzolgaltatas->addField(FieldDef::int16(S("SORREND")));
  cdsSzolgaltatas->addField(FieldDef::text(S("RIPORT_NEV"), 50));
}

// In-memory (MakeInMemory): it opens empty, and the DATUM1 and DATUM2 of its current row become
// the period of cdsGondozasReszletes in cdsHonapAfterScroll.
void Tdml::DeclareHonap() {
  cdsHonap->addField(FieldDef::int32(S("SORSZAM")));
  cdsHonap->addField(FieldDef::text(S("NEV"), 20));
  cdsHonap->addField(FieldDef::date(S("DATUM1")));
  cdsHonap->addField(FieldDef::date(S("DATUM2")));
  MakeInMemory(*cdsHonap);
}

void Tdml::DeclareGondozasNapi() {
  cdsGondozasNapi->setCommandText(
      S("SELECT * FROM GET_RADEZIDK_ORASZAMA(:DATUM1, :DATUM2, :SZOLGALTATAS) ORDER BY R_SORREND"));
  cdsGondozasNapi->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsGondozasNapi->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  // Set per service by cdsGondozasNapiFejAfterScroll, and NULL when that master is empty.
  cdsGondozasNapi->setParam(S("SZOLGALTATAS"), QVariant(), QMetaType::Int);
  addWorkerHoursFields(*cdsGondozasNapi);
  orderWorkersForPrint(*cdsGondozasNapi);
  // Fills the hidden RENDEZES that orderWorkersForPrint added, so the print index has something to
  // sort by.
  cdsGondozasNapi->setOnCalcFields(workerRowKey);
}

void Tdml::DeclareGondozasNapiFej() {
  // The master of cdsGondozasNapi: each scroll sets that dataset's service to the current
  // ID_SZOLGALTATAS.
  cdsGondozasNapiFej->setCommandText(S("SELECT * FROM SZOLGALTATAS ORDER BY SORREND"));
  cdsGondozasNapiFej->addField(FieldDef::int16(S("ID_SZOLGALTATAS")).key());
  cdsGondozasNapiFej->addField(FieldDef::text(S("NEV"), 40));
  cdsGondozasNapiFej->addField(FieldDef::int16(S("SORREND")));
}

void Tdml::DeclareGondozasNapiOssz() {
  cdsGondozasNapiOssz->setCommandText(
      S("SELECT * FROM GET_RADEZIDK_ORASZAMA(:DATUM1, :DATUM2, 0) ORDER BY R_SORREND"));
  cdsGondozasNapiOssz->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsGondozasNapiOssz->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  addWorkerHoursFields(*cdsGondozasNapiOssz);
  orderWorkersForPrint(*cdsGondozasNapiOssz);
  cdsGondozasNapiOssz->setOnCalcFields(workerRowKey);
}

void Tdml::DeclareAlkalmazott() {
  // The active workers and the procedure's two total rows.
  cdsAlkalmazott->setCommandText(
      S("SELECT R_ALKALMAZOTT, R_NEV FROM GET_RADEZIDK_ORASZAMA(CURRENT_DATE, CURRENT_DATE, -1) "
        "ORDER BY R_SORREND"));
  cdsAlkalmazott->addField(FieldDef::int32(S("R_ALKALMAZOTT")));
  cdsAlkalmazott->addField(FieldDef::text(S("R_NEV"), 40));
  // R_NEV2 is R_NEV with the two total labels shown in accented form; see WorkerDisplayName.
  cdsAlkalmazott->addField(FieldDef::text(S("R_NEV2"), 40).calculated());
  orderWorkersForPrint(*cdsAlkalmazott);
  // The lambda captures this: cdsAlkalmazottCalcFields fills R_NEV2 and then RENDEZES.
  cdsAlkalmazott->setOnCalcFields([this](ClientDataSet& ds) { cdsAlkalmazottCalcFields(ds); });
}

void Tdml::DeclareGondozasNegyedevOssz() {
  // Totals per code and subsidy flag, filled by the event-diary launchers;
  // declared first, the diary rows look their figures up in it.
  cdsGondozasNegyedevOssz->addField(FieldDef::int32(S("GONDOZASNAPOK")));
  cdsGondozasNegyedevOssz->addField(FieldDef::int32(S("LETSZAM")));
  cdsGondozasNegyedevOssz->addField(FieldDef::int32(S("ID_BNO")));
  cdsGondozasNegyedevOssz->addField(FieldDef::float64(S("ATLAG")));
  cdsGondozasNegyedevOssz->addField(FieldDef::int32(S("TAMOGATAS")));
  // In-memory; cdsGondozasNegyedev looks its rows up by ID_BNO and TAMOGATAS.
  MakeInMemory(*cdsGondozasNegyedevOssz);
}

void Tdml::DeclareGondozasNegyedev() {
  // A client without a subsidy flag (NULL) counts as not subsidised: its
  // rows are read with flag 0, so that they are grouped, headed, ordered
  // and totalled with the others that are not subsidised (DiaryGroups).
  cdsGondozasNegyedev->setCommandText(
      S("SELECT * FROM (SELECT R_BNO, R_BNO_KOD, R_UGYFEL, R_UGYFEL_SORSZAM, R_UGYFELNEV, "
        "R_ALKALMAZOTT, R_ALKALMAZOTTNEV, R_SZOLGALTATAS1, R_SZOLGALTATAS2, R_SZOLGALTATAS3, "
        "R_SZOLGALTATAS4, R_SZOLGALTATAS5, R_SZOLGALTATAS6, R_SZOLGALTATAS7, R_SZOLGALTATAS8, "
        "R_MENNYISEG, R_KEZDETE, R_VEGE, R_NAPOK, R_ATLAG, "
        "CAST(COALESCE(R_TAMOGATAS, 0) AS SMALLINT) AS R_TAMOGATAS, R_BNO_CSOPORT, R_TALAKOZAS "
        "FROM GET_GONDOZASI_ESEMENYNAPLO(:DATUM1, :DATUM2)) ORDER BY R_TAMOGATAS DESC, "
        "R_BNO_KOD, R_BNO, R_UGYFEL_SORSZAM, R_UGYFEL"));
  cdsGondozasNegyedev->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsGondozasNegyedev->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  ClientDataSet& ds = *cdsGondozasNegyedev;
  // The key fields of the three lookups, in pairs: R_BNO matches ID_BNO and R_TAMOGATAS matches
  // TAMOGATAS.
  const QString keysHere = S("R_BNO;R_TAMOGATAS"), keysThere = S("ID_BNO;TAMOGATAS");
  ds.addField(FieldDef::int32(S("R_BNO")));
  ds.addField(FieldDef::text(S("R_BNO_KOD"), 4));
  ds.addField(FieldDef::int32(S("R_UGYFEL")));
  ds.addField(FieldDef::text(S("R_UGYFEL_SORSZAM"), 10));
  ds.addField(FieldDef::text(S("R_UGYFELNEV"), 40));
  ds.addField(FieldDef::int32(S("R_ALKALMAZOTT")));
  ds.addField(FieldDef::text(S("R_ALKALMAZOTTNEV"), 40));
  for (int i = 1; i <= 8; ++i)
    ds.addField(FieldDef::float64(S("R_SZOLGALTATAS") + QString::number(i)));
  ds.addField(FieldDef::date(S("R_KEZDETE")));
  ds.addField(FieldDef::date(S("R_VEGE")));
  ds.addField(FieldDef::int32(S("R_NAPOK")));
  ds.addField(FieldDef::int32(S("R_ATLAG")));
  // A lookup field: its value is the GONDOZASNAPOK of the cdsGondozasNegyedevOssz row with the
  // same code and flag.
  ds.addField(FieldDef::int32(S("GONDOZASNAPOK"))
                  .lookup(cdsGondozasNegyedevOssz, keysHere, keysThere, S("GONDOZASNAPOK")));
  ds.addField(FieldDef::int32(S("LETSZAM"))
                  .lookup(cdsGondozasNegyedevOssz, keysHere, keysThere, S("LETSZAM")));
  ds.addField(FieldDef::float64(S("ATLAG"))
                  .lookup(cdsGondozasNegyedevOssz, keysHere, keysThere, S("ATLAG")));
  // Coalesced to 0 in the statement; the lookup keys and DiaryGroups read this same value.
  ds.addField(FieldDef::int16(S("R_TAMOGATAS")));
  ds.addField(FieldDef::text(S("R_BNO_CSOPORT"), 20));
  ds.addField(FieldDef::float64(S("R_MENNYISEG")).hidden());
  ds.addField(FieldDef::int32(S("R_TALAKOZAS")));
  // The diary's order: the subsidised first, then the others (a client
  // without a flag among them), by code, and inside a code by register
  // number, a client's rows together.
  ds.addField(FieldDef::int16(S("RENDEZES_TAMOGATAS")).calculated().hidden());
  ds.addField(FieldDef::text(S("RENDEZES_SORSZAM"), 24).calculated().hidden());
  // Calculated per row: the inverted flag, and the sortable register-number key from
  // RegisterNumberKey.
  ds.setOnCalcFields([](ClientDataSet& row) {
    const platform::Field flag = row.fieldByName(S("R_TAMOGATAS"));
    // Flag 1 gives 0 and flag 0 gives 1, so ascending order puts the subsidised rows first.
    row.fieldByName(S("RENDEZES_TAMOGATAS")).setValue(1 - flag.asInteger());  // NULL: 0
    row.fieldByName(S("RENDEZES_SORSZAM"))
        .setValue(RegisterNumberKey(row.fieldByName(S("R_UGYFEL_SORSZAM")).value()));
  });
  OrderForPrint(ds, S("RENDEZES_TAMOGATAS;R_BNO_KOD;R_BNO;RENDEZES_SORSZAM;R_UGYFEL"));
}

void Tdml::DeclareRadezidttAdatok() {
  // BNO_KOD and BNO_NEV are the code and name on the client's earliest NAPLO entry, with ties
  // broken by ID_NAPLO; both are NULL when the client has no entry.
  cdsRadezidttAdatok->setCommandText(S(
      "SELECT U.*, (SELECT FIRST 1 B.KOD FROM NAPLO N, BNO B WHERE N.ID_UGYFEL = U.ID_UGYFEL AND "
      "N.ID_BNO = B.ID_BNO ORDER BY N.DATUM, N.ID_NAPLO) AS BNO_KOD, (SELECT FIRST 1 B.NEV FROM "
      "NAPLO N, BNO B WHERE N.ID_UGYFEL = U.ID_UGYFEL AND N.ID_BNO = B.ID_BNO ORDER BY N.DATUM, "
      "N.ID_NAPLO) AS BNO_NEV FROM UGYFEL U WHERE ID_UGYFEL = :UGYFEL"));
  // Set to one client; rptAltalanosGetValue in the report module reads the fields of its current
  // row by name.
  cdsRadezidttAdatok->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  ClientDataSet& ds = *cdsRadezidttAdatok;
  ds.addField(FieldDef::int32(S("ID_UGYFEL")).key());
  ds.addField(FieldDef::text(S("NEV"), 40));
  ds.addField(FieldDef::text(S("SZULETESINEV"), 40));
  ds.addField(FieldDef::text(S("SZULONEV"), 40));
  ds.addField(FieldDef::text(S("SZULETESIHELY"), 40));
  ds.addField(FieldDef::date(S("SZULETESIIDO")));
  ds.addField(FieldDef::text(S("TAJSZAM"), 12));
  ds.addField(FieldDef::text(S("IRSZAM"), 10));
  ds.addField(FieldDef::text(S("HELYSEG"), 30));
  ds.addField(FieldDef::text(S("CIM"), 40));
  ds.addField(FieldDef::text(S("ALLAMPOLGARSAG"), 30));
  ds.addField(FieldDef::text(S("COMMENT"), 200));
  ds.addField(FieldDef::date(S("BELEPES")));
  ds.addField(FieldDef::text(S("HOZZATARTOZO_NEV"), 40));
  ds.addField(FieldDef::int32(S("SORSZAM")));
  ds.addField(FieldDef::date(S("KILEPES")));
  ds.addField(FieldDef::text(S("HOZZATARTOZO_IRSZAM"), 10));
  ds.addField(FieldDef::text(S("HOZZATARTOZO_HELYSEG"), 30));
  ds.addField(FieldDef::text(S("HOZZATARTOZO_CIM"), 40));
  ds.addField(FieldDef::text(S("TARTOZKODAS"), 60));
  ds.addField(FieldDef::int16(S("NEME")));
  ds.addField(FieldDef::int16(S("ELETKOR")));
  ds.addField(FieldDef::int16(S("UJBELEPO")));
  ds.addField(FieldDef::text(S("BNO_KOD"), 4));
  ds.addField(FieldDef::text(S("BNO_NEV"), 120));
}

void Tdml::DeclareTmpUgyfel() {
  // The chooser puts its own statement here at run time.
  cdsTmpUgyfel->setCommandText(S(
      "SELECT DISTINCT 1 AS BEJELOLVE, U.ID_UGYFEL, U.NEV, U.SZULETESINEV, U.TAJSZAM, U.IRSZAM, "
      "U.HELYSEG, U.CIM, U.SORSZAM, U.SZULONEV, U.BELEPES, U.SZULETESIIDO, U.NYILVANTARTASI_SZAM "
      "FROM UGYFEL U ORDER BY U.NEV"));
  ClientDataSet& ds = *cdsTmpUgyfel;
  // BEJELOLVE is 1 on every row of the default statement.
  ds.addField(FieldDef::int32(S("BEJELOLVE")).label(S("Kijelölve")));
  ds.addField(FieldDef::int32(S("ID_UGYFEL")).hidden().key());
  ds.addField(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám")).width(8));
  ds.addField(FieldDef::text(S("NYILVANTARTASI_SZAM"), 10).label(S("Nyilv.szám")));
  ds.addField(FieldDef::text(S("NEV"), 40).label(S("Név")));
  ds.addField(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név")));
  ds.addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  ds.addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir. szám")));
  ds.addField(FieldDef::text(S("HELYSEG"), 30).label(S("Helység")));
  ds.addField(FieldDef::text(S("CIM"), 40).label(S("Utca, házszám")));
  ds.addField(FieldDef::text(S("SZULONEV"), 40).label(S("Anyja neve")));
  ds.addField(FieldDef::date(S("BELEPES")).label(S("Ellátás kezdete")).format(S("yyyy.MM.dd.")));
  ds.addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési dátum")));
  // Seven sort orders for the chooser; none of them is made current here.
  ds.addIndex(S("byNev"), S("NEV;TAJSZAM"));
  ds.addIndex(S("bySzuletesinev"), S("SZULETESINEV;NEV"));
  ds.addIndex(S("bySzulonev"), S("SZULONEV;NEV"));
  ds.addIndex(S("byTAJ"), S("TAJSZAM;NEV"));
  ds.addIndex(S("byBelepes"), S("BELEPES;NEV;SZULETESIIDO"));
  ds.addIndex(S("bySorszam"), S("SORSZAM;NEV"));
  ds.addIndex(S("byNyilvantartasiSzam"), S("NYILVANTARTASI_SZAM;NEV"));
}

void Tdml::DeclareUgyfelLista() {
  // The chooser's result: a row appended with ID_WORK and ID_UGYFEL and
  // applied becomes a TMPUGYFEL row; the client's columns are read only.
  // ID_UGYFEL is the work row's, ID_UGYFEL_1 the client table's.
  cdsUgyfelLista->setCommandText(
      S("SELECT T.*, U.ID_UGYFEL AS ID_UGYFEL_1, U.* FROM TMPUGYFEL T, UGYFEL U "
        "WHERE T.ID_UGYFEL = U.ID_UGYFEL AND T.ID_WORK = :WORK"));
  cdsUgyfelLista->setParam(S("WORK"), QVariant(), QMetaType::Int);
  // Applied rows are written to TMPUGYFEL; every field except the two keys goes through ro and is
  // marked notWrittenBack.
  cdsUgyfelLista->setUpdateTableName(S("TMPUGYFEL"));
  ClientDataSet& ds = *cdsUgyfelLista;
  auto ro = [](FieldDef d) { return d.notWrittenBack(); };
  ds.addField(FieldDef::int32(S("ID_WORK")).key());
  ds.addField(FieldDef::int32(S("ID_UGYFEL")).key());
  ds.addField(ro(FieldDef::int32(S("ID_UGYFEL_1"))));
  ds.addField(ro(FieldDef::text(S("NEV"), 40).label(S("Név"))));
  ds.addField(ro(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név"))));
  ds.addField(ro(FieldDef::text(S("SZULONEV"), 40).label(S("Anyja neve"))));
  ds.addField(ro(FieldDef::text(S("SZULETESIHELY"), 40).label(S("Születési hely"))));
  ds.addField(ro(FieldDef::date(S("SZULETESIIDO")).label(S("Születési dátum"))));
  ds.addField(ro(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám"))));
  ds.addField(ro(FieldDef::text(S("IRSZAM"), 10).label(S("Ir. szám"))));
  ds.addField(ro(FieldDef::text(S("HELYSEG"), 30).label(S("Helység"))));
  ds.addField(ro(FieldDef::text(S("CIM"), 40).label(S("Utca, házszám"))));
  ds.addField(ro(FieldDef::text(S("ALLAMPOLGARSAG"), 30).label(S("Állampolgárság"))));
  ds.addField(ro(FieldDef::text(S("COMMENT"), 200).label(S("Megjegyzés"))));
  ds.addField(ro(FieldDef::date(S("BELEPES")).label(S("Ellátás kezdete"))));
  ds.addField(ro(FieldDef::text(S("HOZZATARTOZO_NEV"), 40).label(S("Hozzátartozó neve"))));
  ds.addField(ro(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám"))));
  ds.addField(ro(FieldDef::date(S("KILEPES")).label(S("Ellátás vége"))));
  ds.addField(ro(FieldDef::text(S("HOZZATARTOZO_IRSZAM"), 10)));
  ds.addField(ro(FieldDef::text(S("HOZZATARTOZO_HELYSEG"), 30)));
  ds.addField(ro(FieldDef::text(S("HOZZATARTOZO_CIM"), 40)));
  ds.addField(ro(FieldDef::text(S("TARTOZKODAS"), 60)));
  ds.addField(ro(FieldDef::int16(S("NEME"))));
  ds.addField(ro(FieldDef::int16(S("ELETKOR"))));
  ds.addField(ro(FieldDef::int16(S("UJBELEPO"))));
  ds.addField(ro(FieldDef::int16(S("TAMOGATAS"))));
  ds.addField(ro(FieldDef::text(S("NYILVANTARTASI_SZAM"), 10)));
  // byNev is added but not made current.
  ds.addIndex(S("byNev"), S("NEV"));
}

void Tdml::DeclareListaEredmeny() {
  cdsListaEredmeny->addField(FieldDef::text(S("NEV"), 200).label(S("Megnevezés")).width(78));
  cdsListaEredmeny->addField(FieldDef::int16(S("SORTIPUS")).hidden());
  cdsListaEredmeny->addField(FieldDef::float64(S("ERTEK")).hidden());
  cdsListaEredmeny->addField(FieldDef::text(S("FORMATUM"), 15).hidden());
  cdsListaEredmeny->addField(FieldDef::text(S("ERTEKSZOVEG"), 30).label(S("Érték")).width(12));
  MakeInMemory(*cdsListaEredmeny);
}

void Tdml::DeclareEvesKimutatasLetszam() {
  // One row per day of the period: the distinct clients (SZAMA) and the summed MENNYISEG (ORA).
  // Only NAPLO rows with ID_UGYFEL above 0 count; TAMOGATAS 0 takes all of them, and 1 takes only
  // clients whose R_TAMOGATAS from GET_UGYFEL_TAMOGATAS at P_DATUM2 is 1.
  cdsEvesKimutatasLetszam->setCommandText(S(
      "SELECT DATUM, COUNT(DISTINCT ID_UGYFEL) AS SZAMA, SUM(MENNYISEG) AS ORA  FROM NAPLO N "
      "WHERE   N.DATUM >= :P_DATUM1 AND N.DATUM <= :P_DATUM2 AND ID_UGYFEL > 0 AND "
      "((:TAMOGATAS = 0) OR (:TAMOGATAS = 1 AND (SELECT R_TAMOGATAS FROM "
      "GET_UGYFEL_TAMOGATAS(:P_DATUM2,N.ID_UGYFEL)) = 1)) GROUP BY DATUM"));
  cdsEvesKimutatasLetszam->setParam(S("P_DATUM1"), QVariant(), QMetaType::QDate);
  cdsEvesKimutatasLetszam->setParam(S("P_DATUM2"), QVariant(), QMetaType::QDate);
  cdsEvesKimutatasLetszam->setParam(S("TAMOGATAS"), QVariant(), QMetaType::Int);
  cdsEvesKimutatasLetszam->addField(FieldDef::date(S("DATUM")).key());
  cdsEvesKimutatasLetszam->addField(FieldDef::int32(S("SZAMA")));
  cdsEvesKimutatasLetszam->addField(FieldDef::float64(S("ORA")));
}

void Tdml::DeclareAktivEllatottak() {
  cdsAktivEllatottak->addField(FieldDef::date(S("DATUM")).label(S("Dátum")));
  cdsAktivEllatottak->addField(FieldDef::int32(S("ID_UGYFEL")).hidden());
  cdsAktivEllatottak->addField(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám")));
  cdsAktivEllatottak->addField(FieldDef::text(S("NYILVANTARTASI_SZAM"), 10).label(S("Nyilv.szám")));
  cdsAktivEllatottak->addField(FieldDef::text(S("NEV"), 40).label(S("Név")));
  cdsAktivEllatottak->addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  cdsAktivEllatottak->addField(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név")));
  MakeInMemory(*cdsAktivEllatottak);
}

void Tdml::DeclareCsoportosNaploNapi() {
  // The ...SZOV columns have no handler: the entry grids draw them, titled
  // with their services' names and shown only where a service stands
  // behind them (as wide as the title).
  cdsCsoportosNaploNapi->setCommandText(
      S("SELECT CSN.*, U.NEV, U.TAJSZAM FROM GET_CSOPORTOS_NAPLO_NAPI(:P_DATUM) CSN LEFT OUTER "
        "JOIN UGYFEL U ON U.ID_UGYFEL = CSN.R_UGYFEL"));
  cdsCsoportosNaploNapi->setParam(S("P_DATUM"), QVariant(), QMetaType::QDate);
  ClientDataSet& ds = *cdsCsoportosNaploNapi;
  ds.addField(FieldDef::text(S("NEV"), 40).label(S("Radezidtt neve")).width(30));
  ds.addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  // R_SZOLGALTATAS1 ... 12 hold the procedure's values, hidden; the matching ...SZOV fields below
  // are the grids' display columns.
  for (int i = 1; i <= 12; ++i)
    ds.addField(FieldDef::int32(S("R_SZOLGALTATAS%1").arg(i)).hidden());
  // R_UGYFEL is the key; the LEFT JOIN keeps a procedure row whose client is missing from UGYFEL,
  // with NEV and TAJSZAM then NULL.
  ds.addField(FieldDef::int32(S("R_UGYFEL")).hidden().key());
  for (int i = 1; i <= 12; ++i)
    ds.addField(
        FieldDef::text(S("R_SZOLGALTATAS%1SZOV").arg(i), 20).width(3).calculated().hidden());
  ds.addIndex(S("byNev"), S("NEV"));
  // byNev is made current, so the rows show in name order.
  ds.setIndexName(S("byNev"));
}

void Tdml::DeclareCsoportosNaploUgyfel() {
  cdsCsoportosNaploUgyfel->setCommandText(
      S("SELECT CSN.* FROM GET_CSOPORTOS_NAPLO_UGYFEL(:P_UGYFEL, :P_DATUM1, :P_DATUM2) CSN"));
  cdsCsoportosNaploUgyfel->setParam(S("P_UGYFEL"), QVariant(), QMetaType::Int);
  cdsCsoportosNaploUgyfel->setParam(S("P_DATUM1"), QVariant(), QMetaType::QDate);
  cdsCsoportosNaploUgyfel->setParam(S("P_DATUM2"), QVariant(), QMetaType::QDate);
  ClientDataSet& ds = *cdsCsoportosNaploUgyfel;
  // One row per date; R_DATUM is the key, and the current index byDatum sorts by it.
  ds.addField(FieldDef::date(S("R_DATUM")).label(S("Dátum")).width(13).key());
  for (int i = 1; i <= 12; ++i)
    ds.addField(FieldDef::int32(S("R_SZOLGALTATAS%1").arg(i)).hidden());
  for (int i = 1; i <= 12; ++i)
    ds.addField(
        FieldDef::text(S("R_SZOLGALTATAS%1SZOV").arg(i), 20).width(3).calculated().hidden());
  ds.addIndex(S("byDatum"), S("R_DATUM"));
  ds.setIndexName(S("byDatum"));
}

void Tdml::DeclareNappaliEsemenynaplo() {
  // 31 columns, R_1 ... R_31, one per day.
  declareDayCareDiary(*cdsNappaliEsemenynaplo, S("NAPPLAI_ESEMNYNAPLO"), 31);
}

void Tdml::DeclareNappaliEsemenynaploHavi() {
  // 12 columns, R_1 ... R_12, one per month.
  declareDayCareDiary(*cdsNappaliEsemenynaploHavi, S("NAPPLAI_ESEMNYNAPLO_HAVI"), 12);
}

void Tdml::DeclareNapplaiHaviOsszesito() {
  // One row per month, ordered by year and month, with R_1 ... R_31 per day and R_OSSZESEN.
  cdsNapplaiHaviOsszesito->setCommandText(
      S("SELECT * FROM NAPPLAI_HAVI_OSSZESITO(:P_DATUM1, :P_DATUM2) ORDER BY R_EV, R_HONAP"));
  cdsNapplaiHaviOsszesito->setParam(S("P_DATUM1"), QVariant(), QMetaType::QDate);
  cdsNapplaiHaviOsszesito->setParam(S("P_DATUM2"), QVariant(), QMetaType::QDate);
  cdsNapplaiHaviOsszesito->addField(FieldDef::int32(S("R_EV")));
  cdsNapplaiHaviOsszesito->addField(FieldDef::int32(S("R_HONAP")));
  addNumberedInts(*cdsNapplaiHaviOsszesito, S("R_"), 1, 31);
  cdsNapplaiHaviOsszesito->addField(FieldDef::int32(S("R_OSSZESEN")));
}

void Tdml::DeclareNappaliEsemenynaploEves() {
  // The same join and order as the day-care diaries, but with no client parameter: a row per
  // service, with R_1 ... R_12.
  cdsNappaliEsemenynaploEves->setCommandText(
      S("SELECT NE.* FROM NAPPLAI_ESEMNYNAPLO_EVES(:P_DATUM1, :P_DATUM2) NE, SZOLGALTATAS SZ "
        "WHERE NE.R_SZOLGALTATAS = SZ.ID_SZOLGALTATAS ORDER BY SZ.SORREND"));
  cdsNappaliEsemenynaploEves->setParam(S("P_DATUM1"), QVariant(), QMetaType::QDate);
  cdsNappaliEsemenynaploEves->setParam(S("P_DATUM2"), QVariant(), QMetaType::QDate);
  cdsNappaliEsemenynaploEves->addField(FieldDef::int32(S("R_SZOLGALTATAS")));
  cdsNappaliEsemenynaploEves->addField(FieldDef::text(S("R_SZOLGALTATASNEV"), 40));
  addNumberedInts(*cdsNappaliEsemenynaploEves, S("R_"), 1, 12);
  cdsNappaliEsemenynaploEves->addField(FieldDef::int32(S("R_OSSZESEN")));
}

void Tdml::DataModuleCreate() {
  // Opens each listed dataset that is not already active; datasets left out of the list, such as
  // cdsGondozasNapi, stay closed here.
  for (ClientDataSet* ds :
       {cdsGondozasReszletes, cdsRadezidtt, cdsGondozasReszletesOssz, cdsSzolgaltatas, cdsHonap,
        cdsGondozasNapiFej, cdsAlkalmazott, cdsGondozasNegyedevOssz, cdsGondozasNegyedev,
        cdsTmpUgyfel, cdsUgyfelLista, cdsListaEredmeny, cdsAktivEllatottak,
        cdsCsoportosNaploNapi})
    if (!ds->isActive()) ds->open();
}

// ---------------------------------------------------------------- handlers

void Tdml::cdsRadezidttAfterScroll() {
  // report 1: the hours of one client after another
  const QVariant client = cdsRadezidtt->isEmpty()
                              ? QVariant()
                              : cdsRadezidtt->fieldByName(S("ID_UGYFEL")).value();
  // An empty master sets UGYFEL to NULL before the detail is opened or refreshed.
  cdsGondozasReszletes->setParam(S("UGYFEL"), client, QMetaType::Int);
  rutin::OpenOrRefresh(*cdsGondozasReszletes);
}

// Does nothing while HonapScrollOn is false; otherwise sets the detail's period to the current
// month's DATUM1 and DATUM2, both NULL when cdsHonap is empty.
void Tdml::cdsHonapAfterScroll() {
  // report 2: the hours of one month after another
  if (!HonapScrollOn) return;
  const bool none = cdsHonap->isEmpty();
  cdsGondozasReszletes->setParam(
      S("DATUM1"), none ? QVariant() : cdsHonap->fieldByName(S("DATUM1")).value(), QMetaType::QDate);
  cdsGondozasReszletes->setParam(
      S("DATUM2"), none ? QVariant() : cdsHonap->fieldByName(S("DATUM2")).value(), QMetaType::QDate);
  rutin::OpenOrRefresh(*cdsGondozasReszletes);
}

void Tdml::cdsGondozasNapiFejAfterScroll() {
  // report 3: the workers' minutes of one service after another
  const QVariant service = cdsGondozasNapiFej->isEmpty()
                               ? QVariant()
                               : cdsGondozasNapiFej->fieldByName(S("ID_SZOLGALTATAS")).value();
  // The current service's ID, or NULL when cdsGondozasNapiFej is empty, becomes the SZOLGALTATAS
  // of cdsGondozasNapi.
  cdsGondozasNapi->setParam(S("SZOLGALTATAS"), service, QMetaType::Int);
  rutin::OpenOrRefresh(*cdsGondozasNapi);
}

// Maps the two unaccented total labels, matched exactly as written, to their accented forms; any
// other name, workers' names included, comes back unchanged.
QString Tdml::WorkerDisplayName(const QString& rNev) {
  if (rNev == u"Osszesen (percben)") return S("Összesen (percben)");
  if (rNev == u"Osszesen (oraban)") return S("Összesen (órában)");
  return rNev;
}

// Fills R_NEV2 and then RENDEZES through workerRowKey, since this handler takes the place of the
// one the other worker datasets install directly.
void Tdml::cdsAlkalmazottCalcFields(ClientDataSet& ds) {
  ds.fieldByName(S("R_NEV2")).setValue(WorkerDisplayName(ds.fieldByName(S("R_NEV")).asString()));
  workerRowKey(ds);
}
