#pragma once
// The documents data module: the files attached to clients, stored whole
// in table DOKUMENTUM, over a database connection of its own.
//
// The module opens a second Firebird connection to the database dm works
// on (dm->DbLocation, same credentials) the first time a client's
// documents are shown, and keeps it until it is destroyed. Its writes run
// in transactions of that connection, each committed at once, so a stored
// or deleted document does not wait for dm's work (and is not undone with
// it).
//
// tblDokumentum lists the documents of one client (parameter CIKK, 0: of
// every client), of one type (TIPUS, 0: of every type), by name. The list
// holds the documents' names and types, not their contents: a document's
// bytes are read when they are needed (DocumentContent), so a client with
// many large scans opens as fast as one with none.
//
// Made once at start-up, after dm (the type names come from
// dm->cdsDokumentumtipus); the global instance is dmd.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include "ClientDataSet.h"

class Tdmd : public QObject {
  Q_OBJECT

 public:
  // The family of document types the client documents use.
  static constexpr int ClientDocumentFamily = 1;

  explicit Tdmd(QObject* parent = nullptr);
  ~Tdmd() override;

  // The global module; made (owned by the application) when the start-up
  // has not made it.
  static Tdmd* Instance();

  // The documents of one client and type: ID_DOKUMENTUM (key), TIPUSNEV
  // ("Típus", the type's name), NEV ("Név"), TIPUS, ID_HIVATKOZAS (the
  // client), KITERJESZTES, COMMENT, HIVATKOZASNEV (always empty).
  platform::ClientDataSet* tblDokumentum = nullptr;

  // ---- connection -----------------------------------------------------
  QString connectionName() const { return connectionName_; }
  QSqlDatabase database() const;
  bool IsConnected() const;
  // Connects when not connected yet. Throws EDatabaseError with the
  // driver's message when the database cannot be reached.
  void Connect();
  // Takes the database from dm just before connecting.
  void databaseBeforeConnect();
  // Work left uncommitted is rolled back; the connection is closed.
  void DataModuleDestroy();

  // ---- the list -------------------------------------------------------
  // Reads the documents of a client and type (0: any) again.
  void OpenDocuments(int clientId, int typeId);
  // Reads an open list again with the same client and type, on the same
  // document where it still exists; a closed list stays closed.
  void RefreshDocuments();
  int ListedClient() const;
  int ListedType() const;
  void tblDokumentumCalcFields(platform::ClientDataSet& ds);

  // ---- writes (each committed at once; EDatabaseError on failure) ------
  // Stores a document with a new id from GEN_DOKUMENTUM and returns the id.
  int AddDocument(int clientId, int typeId, const QString& name, const QByteArray& content);
  void DeleteDocument(int documentId);
  // Deletes the documents attached to a client whose row was never stored
  // (a new client given up on its sheet); a stored client keeps them.
  // Returns how many were deleted.
  int DropDocumentsOfUnsavedClient(int clientId);

  // ---- reads ------------------------------------------------------------
  // The stored bytes of a document. Throws EDatabaseError when the
  // document is gone or cannot be read.
  QByteArray DocumentContent(int documentId);

  // ---- files --------------------------------------------------------------
  // Where opened documents are written: "Temp" beside the program, or the
  // folder set (tests point it into a temporary folder; empty: the
  // default again).
  static QString TempFolder();
  static void SetTempFolder(const QString& folder);
  // Creates the Temp folder when it is missing; false (with the reason)
  // when it cannot be made.
  static bool MakeTempFolder(QString* error = nullptr);
  // The file part of a document's name: after its last "\", "/" or ":".
  static QString FileNamePart(const QString& name);
  // The name an opened document is written under: the file part of its
  // name, "_", the time as yyyyMMdd_HHmmss, then the name's extension
  // (lelet.pdf at 2024-03-05 14:07:09: lelet_20240305_140709.pdf).
  static QString TempFileName(const QString& name, const QDateTime& when);
  // Writes the document's bytes into the Temp folder under TempFileName
  // (replacing a file of that name) and returns the path; an empty text
  // with the reason in *error when it fails.
  QString WriteToTemp(int documentId, const QString& name, const QDateTime& when,
                      QString* error = nullptr);
  // Writes bytes to a file all or nothing; false with the reason.
  static bool WriteFile(const QString& path, const QByteArray& content,
                        QString* error = nullptr);

 private:
  // Runs one statement in a transaction of its own connection and commits
  // it; returns the number of rows it changed.
  int Execute(const QString& sql, const platform::SqlParams& params);
  QString connectionName_;
};

extern Tdmd* dmd;
