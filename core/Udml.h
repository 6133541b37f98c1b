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

#include <QObject>
#include <QString>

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
