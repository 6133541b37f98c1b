/*
 * Lists and reads and writes document rows over a Firebird connection whose name is unique to each
 * instance, kept apart from dm's. Each read or write calls Connect first, which adds the QIBASE
 * connection on first use, takes the path from dm and opens it. DataModuleDestroy rolls back,
 * closes and removes that connection. Writes go through Execute, which runs one statement in a
 * platform::Transaction and turns its failures into EDatabaseError. The file helpers use
 * DocumentContent to write a document's bytes to a time-stamped file in a temp folder held in a
 * file-level static.
 */
#include "Udmd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "DatabaseError.h"
#include "FieldDef.h"
#include "SaveFile.h"
#include "SqlParams.h"
#include "Transaction.h"
#include "Udm.h"

// Instance fills this on demand, and the destructor clears it only when it points at the module
// being destroyed.
Tdmd* dmd = nullptr;

using platform::ClientDataSet;
using platform::FieldDef;
using platform::SqlParams;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// Falls back to a fixed message when the driver gives only whitespace, so a thrown EDatabaseError
// never carries an empty text.
QString ErrorText(const QSqlError& e) {
  const QString t = e.text().trimmed();
  return t.isEmpty() ? S("Ismeretlen adatbázis-hiba.") : t;
}

}  // namespace

Tdmd::Tdmd(QObject* parent)
    : QObject(parent),
      connectionName_(QStringLiteral("dmd-%1").arg(quintptr(this), 0, 16)) {
  setObjectName(QStringLiteral("dmd"));
  tblDokumentum = new ClientDataSet(QStringLiteral("tblDokumentum"), this);
  tblDokumentum->setConnectionName(connectionName_);
  // The contents stay in the database until a document is opened or saved.
  tblDokumentum->setCommandText(S(
      "SELECT ID_DOKUMENTUM, TIPUS, ID_HIVATKOZAS, NEV, KITERJESZTES, COMMENT\n"
      "FROM DOKUMENTUM\n"
      "WHERE (0 = :CIKK OR ID_HIVATKOZAS = :CIKK)\n"
      "AND ((TIPUS = :TIPUS) OR (0 = :TIPUS))\n"
      "ORDER BY NEV"));
  // Both parameters start at 0, which the WHERE clause reads as "any", so opening the list before
  // OpenDocuments shows every document of every type.
  tblDokumentum->setParam(QStringLiteral("CIKK"), 0, QMetaType::Int);
  tblDokumentum->setParam(QStringLiteral("TIPUS"), 0, QMetaType::Int);
  tblDokumentum->addField(FieldDef::int32(S("ID_DOKUMENTUM")).hidden().required().key());
  FieldDef typeName = FieldDef::text(S("TIPUSNEV"), 50).label(S("Típus")).width(20);
  // With dm present the type name is looked up from TIPUS in dm's type list; without dm the field
  // is calculated, but tblDokumentumCalcFields never fills it, so it stays empty.
  if (dm)
    typeName.lookup(dm->cdsDokumentumtipus, S("TIPUS"), S("ID_DOKUMENTUMTIPUS"), S("NEV"));
  else
    typeName.calculated();
  tblDokumentum->addField(typeName);
  tblDokumentum->addField(FieldDef::text(S("NEV"), 250).label(S("Név")).width(41));
  tblDokumentum->addField(FieldDef::int16(S("TIPUS")).label(S("Típus")).hidden());
  tblDokumentum->addField(FieldDef::int32(S("ID_HIVATKOZAS")).label(S("Hivatkozás")).hidden());
  tblDokumentum->addField(FieldDef::int16(S("KITERJESZTES")).label(S("Kiterjesztés")).hidden());
  tblDokumentum->addField(FieldDef::text(S("COMMENT"), 500).label(S("Megjegyzés")).width(200).hidden());
  tblDokumentum->addField(FieldDef::text(S("HIVATKOZASNEV"), 60).calculated().hidden());
  // By name in Hungarian order (the database orders by character codes).
  tblDokumentum->addIndex(QStringLiteral("byNev"), QStringLiteral("NEV"));
  tblDokumentum->setIndexName(QStringLiteral("byNev"));
  tblDokumentum->setUpdateTableName(QStringLiteral("DOKUMENTUM"));
  tblDokumentum->setOnCalcFields([this](ClientDataSet& ds) { tblDokumentumCalcFields(ds); });
}

Tdmd* Tdmd::Instance() {
  // The first call without a start-up instance parents the module to the application object, so it
  // is deleted with it; with no QCoreApplication the parent is null.
  if (!dmd) dmd = new Tdmd(QCoreApplication::instance());
  return dmd;
}

Tdmd::~Tdmd() {
  // The connection is closed and removed before the global is cleared.
  DataModuleDestroy();
  if (dmd == this) dmd = nullptr;
}

// ------------------------------------------------------------- connection

QSqlDatabase Tdmd::database() const { return QSqlDatabase::database(connectionName_, false); }

bool Tdmd::IsConnected() const {
  // contains is tested first so database() is never asked for a name that was not added;
  // database() passes open=false, so this test never opens the connection itself.
  return QSqlDatabase::contains(connectionName_) && database().isOpen();
}

void Tdmd::databaseBeforeConnect() {
  QSqlDatabase db = database();
  // Without dm the name is emptied, and Connect then throws its missing-location error instead of
  // trying to open.
  db.setDatabaseName(dm ? dm->DbLocation : QString());
}

void Tdmd::Connect() {
  // An open connection returns at once, so every method can call Connect without tracking state.
  if (IsConnected()) return;
  if (!QSqlDatabase::contains(connectionName_))
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName_);
  QSqlDatabase db = database();
  // isValid is false when the QIBASE driver could not be loaded.
  if (!db.isValid())
    throw EDatabaseError(S("A Firebird adatbázis-meghajtó (QIBASE) nem érhető el."));
  databaseBeforeConnect();
  // The same account as the main connection (see Tdm::Connect).
  db.setUserName(qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA")));
  db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
  // A path of only spaces counts as missing.
  if (db.databaseName().trimmed().isEmpty())
    throw EDatabaseError(S("Nincs megadva az adatbázis helye (settings.ini, Database/DBPath)."));
  if (!db.open()) throw EDatabaseError(ErrorText(db.lastError()));
}

void Tdmd::DataModuleDestroy() {
  // The list is closed before its connection goes away.
  if (tblDokumentum) tblDokumentum->close();
  if (!QSqlDatabase::contains(connectionName_)) return;
  {
    QSqlDatabase db = database();
    if (db.isOpen()) {
      db.rollback();  // nothing is left open normally; never commit half work
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(connectionName_);
}

// ------------------------------------------------------------------ list

void Tdmd::tblDokumentumCalcFields(ClientDataSet& ds) {
  ds.fieldByName(QStringLiteral("HIVATKOZASNEV")).setValue(QStringLiteral(""));
}

void Tdmd::OpenDocuments(int clientId, int typeId) {
  Connect();
  // Closing before setting the parameters makes open run the query again with the new values; e.g.
  // OpenDocuments(12, 0) lists client 12's documents of every type.
  tblDokumentum->close();
  tblDokumentum->setParam(QStringLiteral("CIKK"), clientId, QMetaType::Int);
  tblDokumentum->setParam(QStringLiteral("TIPUS"), typeId, QMetaType::Int);
  tblDokumentum->open();
}

void Tdmd::RefreshDocuments() {
  if (tblDokumentum->isActive()) tblDokumentum->refresh();
}

// Read back from the dataset's parameters, so these give the values of the last OpenDocuments
// call, or 0 before any.
int Tdmd::ListedClient() const { return tblDokumentum->param(QStringLiteral("CIKK")).toInt(); }
int Tdmd::ListedType() const { return tblDokumentum->param(QStringLiteral("TIPUS")).toInt(); }

// ---------------------------------------------------------------- writes

int Tdmd::Execute(const QString& sql, const SqlParams& params) {
  Connect();
  try {
    platform::Transaction tr(database());
    int rows = 0;
    {
      QSqlQuery q(tr.database());
      QString error;
      if (!platform::prepareWithParams(q, sql, params, &error)) throw EDatabaseError(error);
      if (!q.exec())
        throw EDatabaseError(platform::DatabaseErrorText(ErrorText(q.lastError()), sql, params));
      // Read while the query still exists; e.g. a delete that removed three rows returns 3.
      rows = q.numRowsAffected();
    }
    tr.commit();
    return rows;
  } catch (const platform::DataSetError& e) {
    // The transaction could not begin or commit.
    throw EDatabaseError(e.message().trimmed().isEmpty() ? S("Ismeretlen adatbázis-hiba.")
                                                         : e.message().trimmed());
  }
}

int Tdmd::AddDocument(int clientId, int typeId, const QString& name, const QByteArray& content) {
  Connect();
  // The id is drawn on this connection before the insert so it can be returned, since Execute
  // returns only a row count.
  const int id = Tdm::NextId(database(), QStringLiteral("GEN_DOKUMENTUM"));
  SqlParams p;
  p.set(QStringLiteral("ID"), id, QMetaType::Int);
  // Names longer than 250 characters are cut to 250, the width NEV has in the list.
  p.set(QStringLiteral("NEV"), name.left(250), QMetaType::QString);
  p.set(QStringLiteral("CIKK"), clientId, QMetaType::Int);
  // A file of no bytes is stored as an empty document, not as a missing one.
  p.set(QStringLiteral("DOKUMENTUM"), content.isNull() ? QByteArray("") : content,
        QMetaType::QByteArray);
  p.set(QStringLiteral("TIPUS"), typeId, QMetaType::Int);
  p.set(QStringLiteral("COMMENT"), QStringLiteral(""), QMetaType::QString);
  Execute(QStringLiteral("INSERT INTO DOKUMENTUM (ID_DOKUMENTUM, NEV, ID_HIVATKOZAS, "
                         "DOKUMENTUM, TIPUS, COMMENT) VALUES (:ID, :NEV, :CIKK, "
                         ":DOKUMENTUM, :TIPUS, :COMMENT)"),
          p);
  return id;
}

void Tdmd::DeleteDocument(int documentId) {
  SqlParams p;
  p.set(QStringLiteral("ID"), documentId, QMetaType::Int);
  // An id that matches no row deletes nothing and raises no error.
  Execute(QStringLiteral("DELETE FROM DOKUMENTUM WHERE ID_DOKUMENTUM = :ID"), p);
}

int Tdmd::DropDocumentsOfUnsavedClient(int clientId) {
  // 0 means no client, so nothing is deleted and 0 is returned without connecting.
  if (clientId == 0) return 0;
  SqlParams p;
  p.set(QStringLiteral("CIKK"), clientId, QMetaType::Int);
  // The NOT EXISTS test protects a stored client: e.g. client 42 with a UGYFEL row keeps its
  // documents and the call returns 0.
  return Execute(QStringLiteral("DELETE FROM DOKUMENTUM WHERE ID_HIVATKOZAS = :CIKK AND NOT "
                                "EXISTS (SELECT 1 FROM UGYFEL WHERE ID_UGYFEL = :CIKK)"),
                 p);
}

// ----------------------------------------------------------------- reads

QByteArray Tdmd::DocumentContent(int documentId) {
  Connect();
  QSqlQuery q(database());
  // Forward-only, since at most one row is read once.
  q.setForwardOnly(true);
  SqlParams p;
  p.set(QStringLiteral("ID"), documentId, QMetaType::Int);
  QString error;
  if (!platform::prepareWithParams(
          q, QStringLiteral("SELECT DOKUMENTUM FROM DOKUMENTUM WHERE ID_DOKUMENTUM = :ID"), p,
          &error))
    throw EDatabaseError(error);
  if (!q.exec()) throw EDatabaseError(ErrorText(q.lastError()));
  // A missing id is an error here, unlike in DeleteDocument.
  if (!q.next()) throw EDatabaseError(S("A dokumentum már nincs meg az adatbázisban."));
  QByteArray bytes = q.value(0).toByteArray();
  // A NULL blob comes back as an empty but non-null array, matching how AddDocument stores empty
  // files.
  if (bytes.isNull()) bytes = QByteArray("");
  return bytes;
}

// ----------------------------------------------------------------- files

namespace {
QString g_tempFolder;
}  // namespace

QString Tdmd::TempFolder() {
  // A folder that was set wins whenever it is non-empty; setting an empty one brings back the
  // default beside the executable.
  if (!g_tempFolder.isEmpty()) return g_tempFolder;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Temp"));
}

void Tdmd::SetTempFolder(const QString& folder) { g_tempFolder = folder; }

bool Tdmd::MakeTempFolder(QString* error) {
  const QString folder = TempFolder();
  if (QFileInfo(folder).isDir()) return true;
  // mkdir creates only the last level, so a folder whose parent is missing fails here.
  if (QDir().mkdir(folder)) return true;
  if (error) *error = S("A mappa nem hozható létre: ") + QDir::toNativeSeparators(folder);
  return false;
}

QString Tdmd::FileNamePart(const QString& name) {
  int cut = -1;
  // The cut is the largest of the three last positions, and -1 for none keeps the whole name; e.g.
  // "C:\scans/a:b.pdf" gives "b.pdf".
  for (QChar c : {QChar(u'\\'), QChar(u'/'), QChar(u':')}) cut = std::max(cut, int(name.lastIndexOf(c)));
  return name.mid(cut + 1);
}

QString Tdmd::TempFileName(const QString& name, const QDateTime& when) {
  const QString file = FileNamePart(name);
  // Only the last dot splits, so "a.tar.gz" becomes "a.tar_<stamp>.gz"; a name without a dot gets
  // no extension, and ".env" becomes "_<stamp>.env".
  const int dot = file.lastIndexOf(u'.');
  const QString ext = dot >= 0 ? file.mid(dot) : QString();
  const QString base = file.left(file.size() - ext.size());
  return base + u'_' + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + ext;
}

bool Tdmd::WriteFile(const QString& path, const QByteArray& content, QString* error) {
  QString why;
  if (!platform::WriteFileAtomically(path, content, &why)) {
    // The writer's reason follows the path on a line of its own.
    if (error) *error = S("A fájl nem írható: ") + QDir::toNativeSeparators(path) + u'\n' + why;
    return false;
  }
  return true;
}

QString Tdmd::WriteToTemp(int documentId, const QString& name, const QDateTime& when,
                          QString* error) {
  // The folder is made before the database read, so a folder failure costs no blob read.
  if (!MakeTempFolder(error)) return QString();
  QByteArray content;
  try {
    // Database errors become the error text and an empty return, so callers only need to test for
    // an empty path.
    content = DocumentContent(documentId);
  } catch (const EDatabaseError& e) {
    if (error) *error = e.message();
    return QString();
  }
  const QString path = QDir(TempFolder()).filePath(TempFileName(name, when));
  if (!WriteFile(path, content, error)) return QString();
  return path;
}
