#pragma once
// The list data module: the datasets of the reports (over the database's
// selectable procedures and report queries), the datasets the report
// forms fill in memory, and the work lists of the client chooser and the
// two group entries of care. It has no connection of its own: every
// dataset runs on the connection of dm.
//
// The master-detail chains of the care-hours reports:
//   cdsRadezidtt moves        -> cdsGondozasReszletes of that client
//   cdsHonap moves            -> cdsGondozasReszletes of that month
//                                (only while HonapScrollOn is set)
//   cdsGondozasNapiFej moves  -> cdsGondozasNapi of that service
//
// The in-memory datasets (cdsHonap, cdsGondozasNegyedevOssz,
// cdsListaEredmeny, cdsAktivEllatottak) open empty with their declared
// fields; their owners append rows and never apply them. Reopening one
// empties it.
//
// One instance, dml, made at start-up after dm.

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QString>
#include <vector>

#include "ClientDataSet.h"

class Tdm;

class Tdml : public QObject {
  Q_OBJECT

 public:
  using ClientDataSet = platform::ClientDataSet;

  // The datasets run on the connection of the given data module (dm by
  // default), which must exist.
  explicit Tdml(Tdm* dataModule = nullptr, QObject* parent = nullptr);
  ~Tdml() override;

  // Opens the datasets that open with the module. Parameters nobody has
  // set are NULL, so the parameterised ones open (next to) empty.
  void DataModuleCreate();

  // Set by the yearly care-hours launcher while it walks the month rows.
  bool HonapScrollOn = false;

  // ---- care hours (reports 1 to 3) ----
  ClientDataSet* cdsGondozasReszletes = nullptr;
  ClientDataSet* cdsRadezidtt = nullptr;
  ClientDataSet* cdsGondozasReszletesOssz = nullptr;
  ClientDataSet* cdsSzolgaltatas = nullptr;
  ClientDataSet* cdsHonap = nullptr;  // in memory
  ClientDataSet* cdsGondozasNapi = nullptr;
  ClientDataSet* cdsGondozasNapiFej = nullptr;
  ClientDataSet* cdsGondozasNapiOssz = nullptr;
  ClientDataSet* cdsAlkalmazott = nullptr;
  // ---- event diaries ----
  ClientDataSet* cdsGondozasNegyedev = nullptr;
  ClientDataSet* cdsGondozasNegyedevOssz = nullptr;  // in memory
  // ---- agreement form and the general report's variables ----
  ClientDataSet* cdsRadezidttAdatok = nullptr;
  // ---- client chooser ----
  ClientDataSet* cdsTmpUgyfel = nullptr;
  ClientDataSet* cdsUgyfelLista = nullptr;
  // ---- lists, yearly report, active clients ----
  ClientDataSet* cdsListaEredmeny = nullptr;  // in memory
  ClientDataSet* cdsEvesKimutatasLetszam = nullptr;
  ClientDataSet* cdsAktivEllatottak = nullptr;  // in memory
  // ---- group entries of care ----
  ClientDataSet* cdsCsoportosNaploNapi = nullptr;
  ClientDataSet* cdsCsoportosNaploUgyfel = nullptr;
  // ---- day care ----
  ClientDataSet* cdsNappaliEsemenynaplo = nullptr;
  ClientDataSet* cdsNapplaiHaviOsszesito = nullptr;
  ClientDataSet* cdsNappaliEsemenynaploHavi = nullptr;
  ClientDataSet* cdsNappaliEsemenynaploEves = nullptr;

  // Every dataset above, in declaration order.
  const QList<ClientDataSet*>& DataSets() const { return dataSets_; }
  // The dataset of that name (case ignored), or null.
  ClientDataSet* FindDataSet(const QString& name) const;

  // Handlers.
  void cdsRadezidttAfterScroll();
  void cdsHonapAfterScroll();
  void cdsGondozasNapiFejAfterScroll();
  void cdsAlkalmazottCalcFields(ClientDataSet& ds);

  // The worker name the daily report shows: the procedure's total rows
  // ("Osszesen (percben)", "Osszesen (oraban)") with their accents.
  static QString WorkerDisplayName(const QString& rNev);

  // Gives a dataset with declared fields an empty result of their shape,
  // so that it opens in memory (no table behind it).
  static void MakeInMemory(ClientDataSet& ds);

  // The order a printout walks a dataset's rows in. The database orders
  // texts by their bytes (Á, É, Ő, Ű after Z) and a register number by
  // its text (27, 34, 6), so every dataset a printout lists people from
  // is ordered here, in memory, at each opening: names in Hungarian
  // alphabetical order (the dataset's text order), register numbers by
  // RegisterNumberKey. `fields` as an index's ("A;B"); ties keep the
  // order of the query.
  static void OrderForPrint(ClientDataSet& ds, const QString& fields);
  // What a register number sorts by: a number made of digits only by its
  // value (6 before 27 before 34), and before any textual one; a textual
  // one (the options allow them) by its text. NULL for none.
  static QVariant RegisterNumberKey(const QVariant& number);

  // The event diary's service columns for a period: entry i heads column
  // number i + 5 (5 to 12) with the printed names (RIPORT_NEV; NEV when
  // that is empty) of the services that have this column number for the
  // period's kind (before 2016 quarterly: NEGYEDEVES_OSZLOPINDEX, columns
  // 5 to 11; from 2016 half-yearly: FELEVES_OSZLOPINDEX) and are valid on
  // a day of the period or have care in it, in their order, joined by
  // " / "; empty when no service has that number.
  QStringList DiaryServiceColumns(const QDate& from, const QDate& to) const;

  // One group of the event diary's rows (cdsGondozasNegyedev): a run of
  // consecutive rows with the same code and subsidy flag, with the days of
  // care of its clients, each client counted once, with the days of its
  // first row of the run (a NULL R_NAPOK adds 0).
  struct DiaryGroup {
    int bno = 0;
    int flag = 0;  // 1 subsidised; 0 not, a client without a flag too
    long long days = 0;
    int clients = 0;
  };
  // The groups of the diary's rows, walked in the dataset's order (the
  // diary's), as the event-diary launchers total them and the yearly
  // report's task indicator counts them. A row without a subsidy flag
  // (NULL) belongs with the rows of flag 0, as the printed diary groups
  // and heads it. subsidisedOnly: only the rows of flag 1 take part.
  // Throws DataSetError when the rows lack a field of the diary.
  static std::vector<DiaryGroup> DiaryGroups(const ClientDataSet& rows, bool subsidisedOnly = false);

 private:
  ClientDataSet* NewDataSet(const QString& name);
  // All datasets made, then each declared by a function of its own.
  void CreateDataSets();
  void DeclareGondozasReszletes();
  void DeclareRadezidtt();
  void DeclareGondozasReszletesOssz();
  void DeclareSzolgaltatas();
  void DeclareHonap();
  void DeclareGondozasNapi();
  void DeclareGondozasNapiFej();
  void DeclareGondozasNapiOssz();
  void DeclareAlkalmazott();
  void DeclareGondozasNegyedevOssz();
  void DeclareGondozasNegyedev();
  void DeclareRadezidttAdatok();
  void DeclareTmpUgyfel();
  void DeclareUgyfelLista();
  void DeclareListaEredmeny();
  void DeclareEvesKimutatasLetszam();
  void DeclareAktivEllatottak();
  void DeclareCsoportosNaploNapi();
  void DeclareCsoportosNaploUgyfel();
  void DeclareNappaliEsemenynaplo();
  void DeclareNappaliEsemenynaploHavi();
  void DeclareNapplaiHaviOsszesito();
  void DeclareNappaliEsemenynaploEves();

  Tdm* dm_;
  QList<ClientDataSet*> dataSets_;
};

extern Tdml* dml;
