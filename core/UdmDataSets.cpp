// The datasets of the central data module: each one's statement, fields,
// indexes and handlers in a function of its own, and the ones opened at
// start-up.

#include "Udm.h"

using platform::FieldDef;

namespace {
// Turns a UTF-8 literal into a QString, so that the labels with Hungarian accented letters, such
// as "Megye megnevezés", reach the fields intact.
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// ---------------------------------------------------------------- datasets

Tdm::ClientDataSet* Tdm::NewDataSet(const QString& name) {
  // Each dataset gets its name here, and it runs on the module's one connection, which is set
  // before any statement is declared or opened.
  auto* ds = new ClientDataSet(name, this);
  ds->setConnectionName(connectionName_);
  // Appending at creation is what gives DataSets() its order. CreateDataSets calls this in the
  // order of its table, so a dataset's position in DataSets() is its row in that table.
  dataSets_.append(ds);
  return ds;
}

// Builds all shared datasets in two passes: first every one is made and stored in its member, then
// each Declare function sets its statement, parameters, fields, indexes and handlers. It ends by
// tying the client list's moves to the reload of the current client's codes.
void Tdm::CreateDataSets() {
  // Every dataset is made first, in declaration order (DataSets() lists
  // them so), since a look-up may refer to a list declared after it; then
  // each is declared by a function of its own.
  struct Made {
    // The address of the member that receives the new dataset, so one loop can fill all the cds
    // members.
    ClientDataSet** dataSet;
    const char* name;
    // A pointer to the member function that declares this dataset; it is called on this in the
    // second pass.
    void (Tdm::*declare)();
  };
  // Adding a dataset takes a member in the header, a Declare function and a row here. The row's
  // place decides the dataset's place in DataSets().
  const Made all[] = {
      {&cdsMegye, "cdsMegye", &Tdm::DeclareMegye},
      {&cdsJogosultsag, "cdsJogosultsag", &Tdm::DeclareJogosultsag},
      {&cdsOpcio, "cdsOpcio", &Tdm::DeclareOpcio},
      {&cdsUgyfel, "cdsUgyfel", &Tdm::DeclareUgyfel},
      {&cdsHelyseg, "cdsHelyseg", &Tdm::DeclareHelyseg},
      {&cdsBNO, "cdsBNO", &Tdm::DeclareBNO},
      {&cdsUgyfelBNO, "cdsUgyfelBNO", &Tdm::DeclareUgyfelBNO},
      {&cdsSzolgaltatas, "cdsSzolgaltatas", &Tdm::DeclareSzolgaltatas},
      {&cdsAlkalmazott, "cdsAlkalmazott", &Tdm::DeclareAlkalmazott},
      {&cdsNaplo, "cdsNaplo", &Tdm::DeclareNaplo},
      {&cdsOrszag, "cdsOrszag", &Tdm::DeclareOrszag},
      {&cdsStat, "cdsStat", &Tdm::DeclareStat},
      {&cdsNyomtato, "cdsNyomtato", &Tdm::DeclareNyomtato},
      {&cdsEletkorTartomany, "cdsEletkorTartomany", &Tdm::DeclareEletkorTartomany},
      {&cdsLista, "cdsLista", &Tdm::DeclareLista},
      {&cdsListaTetel, "cdsListaTetel", &Tdm::DeclareListaTetel},
      {&cdsDolgozo, "cdsDolgozo", &Tdm::DeclareDolgozo},
      {&cdsStatsema, "cdsStatsema", &Tdm::DeclareStatsema},
      {&cdsStattetel, "cdsStattetel", &Tdm::DeclareStattetel},
      {&cdsUgyfeltam, "cdsUgyfeltam", &Tdm::DeclareUgyfeltam},
      {&cdsUgyfelArchivum, "cdsUgyfelArchivum", &Tdm::DeclareUgyfelArchivum},
      {&cdsDokumentumtipus, "cdsDokumentumtipus", &Tdm::DeclareDokumentumtipus},
      {&cdsUgyfel2, "cdsUgyfel2", &Tdm::DeclareUgyfel2},
  };
  // Without this separate first pass, a look-up would point to nothing. For example, cdsHelyseg
  // (row 5) looks names up in cdsOrszag (row 11). If each dataset were declared as soon as it was
  // made, DeclareHelyseg would read cdsOrszag while it was still nullptr.
  for (const Made& m : all) *m.dataSet = NewDataSet(S(m.name));
  // By now every cds member is set, so any Declare function may refer to any dataset, whatever its
  // row.
  for (const Made& m : all) (this->*m.declare)();

  // The current client's codes follow the client list. While code walks
  // the list with the controls switched off, the reload waits until they
  // are switched on again.
  connect(cdsUgyfel, &ClientDataSet::afterScroll, this, &Tdm::cdsUgyfelAfterScroll);
  // A refresh is handled like a move, so the codes are loaded again for the row that is current
  // after the refresh.
  connect(cdsUgyfel, &ClientDataSet::afterRefresh, this, &Tdm::cdsUgyfelAfterScroll);
  // Does nothing unless a reload has been marked pending and cdsUgyfel's controls are switched on
  // again. In the usual case both signals below cost only this test.
  auto catchUp = [this] {
    if (clientCodesPending_ && !cdsUgyfel->controlsDisabled()) ReloadClientCodes();
  };
  // Both a reset of the data and a change of the current row can follow the moment the controls
  // come back on, so the pending reload is caught on whichever comes first.
  connect(cdsUgyfel, &ClientDataSet::dataReset, this, catchUp);
  connect(cdsUgyfel, &ClientDataSet::currentRowChanged, this, catchUp);
}

void Tdm::DeclareMegye() {
  // The counties come in NEV order from the server; cdsHelyseg looks its MEGYENEV up here.
  cdsMegye->setCommandText(S("SELECT * FROM MEGYE ORDER BY NEV"));
  cdsMegye->addField(FieldDef::int16(S("ID_MEGYE")).hidden().required());
  // The label is the column title in the grids, and it becomes row 1 of the spreadsheet export.
  cdsMegye->addField(FieldDef::text(S("NEV"), 30).label(S("Megye megnevezés")));
}

void Tdm::DeclareJogosultsag() {
  // A worker's rights joined with the operations, for the description (LEIRAS) and type (TIPUS)
  // that JOGOSULTSAG itself does not hold.
  cdsJogosultsag->setCommandText(S(
      "SELECT J.ID_DOLGOZO, J.ID_MUVELET, J.JOG, M.LEIRAS, M.TIPUS FROM JOGOSULTSAG J, "
      "MUVELET M WHERE ID_DOLGOZO = :ID_DOLGOZO AND J.ID_MUVELET = M.ID_MUVELET ORDER BY M.LEIRAS"));
  // The parameter is declared null. Until a value is set, ID_DOLGOZO = NULL matches no row, so the
  // open at start-up yields an empty list.
  cdsJogosultsag->setParam(S("ID_DOLGOZO"), QVariant(), QMetaType::Int);
  // ID_DOLGOZO and ID_MUVELET together identify the JOGOSULTSAG row that an edit is written back
  // to.
  cdsJogosultsag->addField(FieldDef::int32(S("ID_DOLGOZO")).hidden().key());
  cdsJogosultsag->addField(FieldDef::int32(S("ID_MUVELET")).hidden().key());
  // LEIRAS belongs to MUVELET, so it is kept out of the statements that write JOGOSULTSAG.
  cdsJogosultsag->addField(FieldDef::text(S("LEIRAS"), 50).label(S("Művelet leírása")).notWrittenBack());
  cdsJogosultsag->addField(FieldDef::text(S("JOGSZOV"), 5).calculated().label(S("Jog")));
  cdsJogosultsag->addField(FieldDef::int16(S("JOG")).hidden());
  cdsJogosultsag->addField(FieldDef::int16(S("TIPUS")).hidden().notWrittenBack());
  // Needed because the statement is a join: writes go to JOGOSULTSAG only.
  cdsJogosultsag->setUpdateTableName(S("JOGOSULTSAG"));
}

void Tdm::DeclareOpcio() {
  // The whole options table. Options() reads the row whose ID_OPCIO is 1 from here.
  cdsOpcio->setCommandText(S("SELECT * FROM OPCIO"));
  cdsOpcio->addField(FieldDef::int32(S("ID_OPCIO")).required().key());
  cdsOpcio->addField(FieldDef::int32(S("ALAPORSZAG")));
  cdsOpcio->addField(FieldDef::int16(S("RADEZIDTT_SORREND")));
  cdsOpcio->addField(FieldDef::text(S("HELYSEG"), 40));
  cdsOpcio->addField(FieldDef::int16(S("ELLATAS_TIPUS")));
  cdsOpcio->addField(FieldDef::int16(S("SZOVEGES_NYILVSZAM")));
  cdsOpcio->addField(FieldDef::int16(S("MULTIUGYFEL")));
  cdsOpcio->addField(FieldDef::int32(S("NAPPALI")).hidden());
  cdsOpcio->addField(FieldDef::int32(S("DOKUMENTUMKEZELES")).hidden());
}

void Tdm::DeclareUgyfel() {
  // A :BNO of 0 turns the code filter off and gives every client. Any other value keeps only the
  // clients with at least one UGYFELBNO row of that code. For example, 7 keeps the clients that
  // have a period with ID_BNO 7.
  cdsUgyfel->setCommandText(S(
      "SELECT * FROM UGYFEL U WHERE (:BNO = 0 OR (SELECT COUNT(*) FROM UGYFELBNO WHERE "
      "ID_BNO = :BNO AND ID_UGYFEL = U.ID_UGYFEL) > 0) ORDER BY NEV"));
  // Declared null: NULL = 0 is unknown and the subquery counts 0, so no client is fetched until
  // BNO is given a value.
  cdsUgyfel->setParam(S("BNO"), QVariant(), QMetaType::Int);
  cdsUgyfel->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().key());
  // SORSZAM and NYILVANTARTASI_SZAM share the label "Nyilv.szám". Only the numeric one is visible
  // as declared here.
  cdsUgyfel->addField(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám")).width(8).notNegative());
  cdsUgyfel->addField(FieldDef::text(S("NYILVANTARTASI_SZAM"), 10).label(S("Nyilv.szám")).hidden());
  cdsUgyfel->addField(FieldDef::text(S("NEV"), 40).label(S("Név")));
  cdsUgyfel->addField(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név")));
  cdsUgyfel->addField(FieldDef::date(S("BELEPES")).label(S("Ellátás kezdete")).format(S("yyyy.MM.dd.")));
  // Not a column of UGYFEL; cdsUgyfelCalcFields fills it for every row, and the format shows it in
  // days.
  cdsUgyfel->addField(FieldDef::int32(S("ELLATAS_IDOTARTAMA")).calculated()
                          .label(S("Ellátás időtartama")).format(S("#0 nap")));
  cdsUgyfel->addField(FieldDef::text(S("SZULONEV"), 40).label(S("Anyja neve")));
  cdsUgyfel->addField(FieldDef::text(S("SZULETESIHELY"), 40).label(S("Születési hely")));
  cdsUgyfel->addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési dátum")));
  cdsUgyfel->addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_NEV"), 40).label(S("Hozzátartozó neve")));
  cdsUgyfel->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir. szám")));
  cdsUgyfel->addField(FieldDef::text(S("HELYSEG"), 30).label(S("Helység")));
  cdsUgyfel->addField(FieldDef::text(S("CIM"), 40).label(S("Utca, házszám")));
  cdsUgyfel->addField(FieldDef::text(S("ALLAMPOLGARSAG"), 30).label(S("Állampolgárság")));
  cdsUgyfel->addField(FieldDef::text(S("COMMENT"), 200).label(S("Megjegyzés")));
  cdsUgyfel->addField(FieldDef::date(S("KILEPES")).label(S("Ellátás vége")));
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_IRSZAM"), 10).hidden());
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_HELYSEG"), 30).hidden());
  cdsUgyfel->addField(FieldDef::text(S("HOZZATARTOZO_CIM"), 40).hidden());
  cdsUgyfel->addField(FieldDef::text(S("TARTOZKODAS"), 60).hidden());
  cdsUgyfel->addField(FieldDef::int16(S("NEME")).hidden());
  // The age is read with each row but is never part of an update to UGYFEL.
  cdsUgyfel->addField(FieldDef::int16(S("ELETKOR")).label(S("Életkor")).notWrittenBack());
  cdsUgyfel->addField(FieldDef::int16(S("UJBELEPO")).hidden().notWrittenBack());
  cdsUgyfel->addField(FieldDef::text(S("NEMESZOV"), 5).calculated().label(S("Neme")));
  cdsUgyfel->addField(FieldDef::text(S("UJBELEPOSZOV"), 4).calculated().label(S("Státusz")));
  cdsUgyfel->addField(FieldDef::int16(S("TAMOGATAS")).label(S("Támogatásnál figyelembe vehető"))
                          .format(S("igen; ;nem")));
  // An index is a semicolon-separated field list; each further field decides between rows that are
  // equal in the ones before it.
  cdsUgyfel->addIndex(S("byNev"), S("NEV;TAJSZAM"));
  cdsUgyfel->addIndex(S("bySzuletesinev"), S("SZULETESINEV;NEV"));
  cdsUgyfel->addIndex(S("bySzulonev"), S("SZULONEV;NEV"));
  cdsUgyfel->addIndex(S("byTAJ"), S("TAJSZAM;NEV"));
  cdsUgyfel->addIndex(S("byBelepes"), S("BELEPES;NEV;SZULETESIIDO"));
  cdsUgyfel->addIndex(S("bySorszam"), S("SORSZAM;NEV"));
  cdsUgyfel->addIndex(S("byNyilvantartasiSzam"), S("NYILVANTARTASI_SZAM;NEV"));
  // The list starts in BELEPES, NEV, SZULETESIIDO order, not in the NEV order the statement
  // fetches in.
  cdsUgyfel->setIndexName(S("byBelepes"));
  // Edits are written to UGYFEL, the table the statement reads.
  cdsUgyfel->setUpdateTableName(S("UGYFEL"));
  cdsUgyfel->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfelCalcFields(ds); });
}

void Tdm::DeclareHelyseg() {
  // Fetched without an order; the rows are ordered by the byIrszam or byHelyseg index.
  cdsHelyseg->setCommandText(S("SELECT * FROM HELYSEG"));
  cdsHelyseg->addField(FieldDef::int16(S("ID_HELYSEG")).hidden().key());
  cdsHelyseg->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir.szám")));
  cdsHelyseg->addField(FieldDef::text(S("HELYSEG"), 40).label(S("Helység")).required());
  cdsHelyseg->addField(FieldDef::int16(S("ID_MEGYE")).hidden());
  // For each locality, ID_MEGYE is looked up in cdsMegye's ID_MEGYE, and that row's NEV is shown
  // as the county.
  cdsHelyseg->addField(FieldDef::text(S("MEGYENEV"), 30)
                           .lookup(cdsMegye, S("ID_MEGYE"), S("ID_MEGYE"), S("NEV"))
                           .label(S("Megye")));
  cdsHelyseg->addField(FieldDef::int16(S("ID_ORSZAG")).hidden());
  // cdsOrszag is declared after this dataset; the look-up can name it only because every dataset
  // already exists (see CreateDataSets).
  cdsHelyseg->addField(FieldDef::text(S("ORSZAGNEV"), 30)
                           .lookup(cdsOrszag, S("ID_ORSZAG"), S("ID_ORSZAG"), S("NEV"))
                           .label(S("Ország")));
  cdsHelyseg->addIndex(S("byIrszam"), S("IRSZAM;HELYSEG"));
  cdsHelyseg->addIndex(S("byHelyseg"), S("HELYSEG;IRSZAM"));
  // Which rows stay visible is decided per record by cdsHelysegFilterRecord.
  cdsHelyseg->setOnFilterRecord([this](ClientDataSet& ds) { return cdsHelysegFilterRecord(ds); });
}

void Tdm::DeclareBNO() {
  // The mirror of cdsUgyfel's filter. A :UGYFEL of 0 gives the whole code list; any other value
  // gives only the codes that client has a period of. A null parameter gives no rows.
  cdsBNO->setCommandText(S(
      "SELECT * FROM BNO B WHERE (:UGYFEL = 0 OR (SELECT COUNT(*) FROM UGYFELBNO WHERE "
      "ID_UGYFEL = :UGYFEL AND ID_BNO = B.ID_BNO) > 0) ORDER BY KOD"));
  cdsBNO->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsBNO->addField(FieldDef::int16(S("ID_BNO")).hidden().key());
  cdsBNO->addField(FieldDef::text(S("KOD"), 4).label(S("Kód")));
  cdsBNO->addField(FieldDef::text(S("NEV"), 120).label(S("Megnevezés")));
  // A 300-character text that is not in BNO; cdsBNOCalcFields fills it.
  cdsBNO->addField(FieldDef::text(S("BNOSZOVEG"), 300).calculated());
  cdsBNO->addIndex(S("byKod"), S("KOD;NEV"));
  cdsBNO->addIndex(S("byNev"), S("NEV;KOD"));
  cdsBNO->setIndexName(S("byKod"));
  cdsBNO->setUpdateTableName(S("BNO"));
  cdsBNO->setOnCalcFields([this](ClientDataSet& ds) { cdsBNOCalcFields(ds); });
}

void Tdm::DeclareUgyfelBNO() {
  cdsUgyfelBNO->setCommandText(S(
      "SELECT U.*, B.KOD AS BNOKOD, B.NEV AS BNONEV FROM UGYFELBNO U, BNO B WHERE "
      "U.ID_UGYFEL = :UGYFEL AND U.ID_BNO = B.ID_BNO ORDER BY ") + PeriodOrder(S("U")));
  cdsUgyfelBNO->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  // Client and code together identify the UGYFELBNO row that an edit of its dates is written back
  // to.
  cdsUgyfelBNO->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().required().key());
  cdsUgyfelBNO->addField(FieldDef::int16(S("ID_BNO")).hidden().required().key());
  // BNOKOD and BNONEV are the aliases of the join with BNO, so they are never written to
  // UGYFELBNO.
  cdsUgyfelBNO->addField(FieldDef::text(S("BNOKOD"), 4).label(S("Kód")).notWrittenBack());
  cdsUgyfelBNO->addField(FieldDef::text(S("BNONEV"), 120).label(S("Megnevezés")).width(40).notWrittenBack());
  cdsUgyfelBNO->addField(FieldDef::date(S("KEZDET")).label(S("Kez. Kezdete")));
  cdsUgyfelBNO->addField(FieldDef::date(S("VEGE")).label(S("Kez. Vége")));
  cdsUgyfelBNO->setUpdateTableName(S("UGYFELBNO"));
}

void Tdm::DeclareSzolgaltatas() {
  // No ORDER BY: the bySorrend index, set as current below, orders the services by SORREND.
  cdsSzolgaltatas->setCommandText(S("SELECT * FROM SZOLGALTATAS"));
  cdsSzolgaltatas->addField(FieldDef::int16(S("ID_SZOLGALTATAS")).hidden().key());
  cdsSzolgaltatas->addField(FieldDef::text(S("NEV"), 40).label(S("Megnevezés")));
  cdsSzolgaltatas->addField(FieldDef::int16(S("SORREND")).hidden());
  cdsSzolgaltatas->addField(FieldDef::text(S("RIPORT_NEV"), 50).hidden());
  // The two column indexes are kept from going below zero.
  cdsSzolgaltatas->addField(FieldDef::int16(S("NEGYEDEVES_OSZLOPINDEX")).hidden().notNegative());
  cdsSzolgaltatas->addField(FieldDef::int16(S("FELEVES_OSZLOPINDEX")).hidden().notNegative());
  cdsSzolgaltatas->addField(FieldDef::date(S("DATUM1")).hidden());
  cdsSzolgaltatas->addField(FieldDef::date(S("DATUM2")).hidden());
  cdsSzolgaltatas->addIndex(S("bySorrend"), S("SORREND"));
  cdsSzolgaltatas->addIndex(S("byNev"), S("NEV"));
  cdsSzolgaltatas->setIndexName(S("bySorrend"));
}

void Tdm::DeclareAlkalmazott() {
  cdsAlkalmazott->setCommandText(S("SELECT * FROM ALKALMAZOTT ORDER BY NEV"));
  cdsAlkalmazott->addField(FieldDef::int32(S("ID_ALKALMAZOTT")).hidden().key());
  cdsAlkalmazott->addField(FieldDef::text(S("NEV"), 40).label(S("Megnevezés")));
  cdsAlkalmazott->addField(FieldDef::int16(S("STATUS")).hidden());
  // STATUSSZOV turns the stored STATUS into text through cdsAlkalmazottCalcFields.
  cdsAlkalmazott->addField(FieldDef::text(S("STATUSSZOV"), 20).calculated().label(S("Állapot")).width(9));
  cdsAlkalmazott->setOnCalcFields([this](ClientDataSet& ds) { cdsAlkalmazottCalcFields(ds); });
}

void Tdm::DeclareNaplo() {
  // The care diary for one date range. The diary is inner-joined with the client, code, service
  // and employee tables, so a diary row whose code (or other reference) has no row there is never
  // fetched. VANELLATAS1 and VANELLATAS2 switch the bounds on the client's BELEPES on or off. For
  // example, VANELLATAS1 = 1 with ELLATAS1 = 2020-01-01 keeps only clients whose care began on or
  // after that day.
  cdsNaplo->setCommandText(S(
      "SELECT N.*, U.NEV AS NEVORIG, U.SZULETESIIDO, B.KOD AS BNOKOD, B.NEV AS BNONEV, "
      "SZ.NEV AS SZOLGALTATASNEV, A.NEV AS ALKALMAZOTTNEV FROM NAPLO N, UGYFEL U, BNO B, "
      "SZOLGALTATAS SZ, ALKALMAZOTT A WHERE N.ID_UGYFEL = U.ID_UGYFEL AND N.ID_BNO = "
      "B.ID_BNO AND N.ID_SZOLGALTATAS = SZ.ID_SZOLGALTATAS AND N.ID_ALKALMAZOTT = "
      "A.ID_ALKALMAZOTT AND N.DATUM >= :DATUM1 AND N.DATUM <= :DATUM2 AND (:VANELLATAS1 = 0 "
      "OR U.BELEPES >= :ELLATAS1) AND (:VANELLATAS2 = 0 OR U.BELEPES <= :ELLATAS2) ORDER BY "
      "DATUM, ID_NAPLO"));
  // Left null: N.DATUM >= NULL is never true, so the diary shows nothing until both dates are set.
  cdsNaplo->setParam(S("DATUM1"), QVariant(), QMetaType::QDate);
  cdsNaplo->setParam(S("DATUM2"), QVariant(), QMetaType::QDate);
  cdsNaplo->setParam(S("VANELLATAS1"), QVariant(), QMetaType::Int);
  cdsNaplo->setParam(S("ELLATAS1"), QVariant(), QMetaType::QDate);
  cdsNaplo->setParam(S("VANELLATAS2"), QVariant(), QMetaType::Int);
  cdsNaplo->setParam(S("ELLATAS2"), QVariant(), QMetaType::QDate);
  cdsNaplo->addField(FieldDef::int32(S("ID_NAPLO")).hidden().key());
  cdsNaplo->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().required());
  cdsNaplo->addField(FieldDef::int32(S("ID_ALKALMAZOTT")).hidden().required());
  cdsNaplo->addField(FieldDef::int16(S("ID_BNO")).hidden().required());
  cdsNaplo->addField(FieldDef::int16(S("ID_SZOLGALTATAS")).hidden().required());
  cdsNaplo->addField(FieldDef::date(S("DATUM")).label(S("Dátum")).format(S("yyyy.MM.dd.")));
  // The name shown on a diary row is the client's name on that row's date. cdsNaploCalcFields
  // fills it, and every index below sorts by it.
  cdsNaplo->addField(FieldDef::text(S("UGYFELNEV"), 40).calculated().label(S("Radezidtt neve")).width(30));
  cdsNaplo->addField(
      FieldDef::float64(S("MENNYISEG")).label(S("Időtartam")).format(S("#0 perc")).notNegative());
  cdsNaplo->addField(FieldDef::text(S("SZOLGALTATASNEV"), 40).label(S("Szolgáltatás")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("BNOKOD"), 4).label(S("BNO kód")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("BNONEV"), 120).label(S("BNO név")).notWrittenBack());
  cdsNaplo->addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési idő")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("ALKALMAZOTTNEV"), 40).label(S("Alkalmazott")).notWrittenBack());
  cdsNaplo->addField(FieldDef::text(S("COMMENT"), 250).label(S("Megjegyzés")));
  cdsNaplo->addField(FieldDef::int16(S("TAMOGATAS")).hidden());
  // NEVORIG is the client's current name from UGYFEL; it is kept hidden.
  cdsNaplo->addField(FieldDef::text(S("NEVORIG"), 40).hidden().notWrittenBack());
  // The rows of a day come by the name printed on them (the client's name
  // on the date), in Hungarian order, in every order of the diary and its
  // printout; the database gives them in the order they were entered (the
  // group entry's: by the clients' current names).
  cdsNaplo->addIndex(S("byDatum"), S("DATUM;UGYFELNEV"));
  cdsNaplo->addIndex(S("byUgyfel"), S("DATUM;UGYFELNEV"));
  cdsNaplo->addIndex(S("byBNOKod"), S("BNOKOD;DATUM;UGYFELNEV"));
  cdsNaplo->addIndex(S("byBNONev"), S("BNONEV;DATUM;UGYFELNEV"));
  cdsNaplo->addIndex(S("bySzolgaltatas"), S("SZOLGALTATASNEV;DATUM;UGYFELNEV"));
  cdsNaplo->addIndex(S("byAlkalmazott"), S("ALKALMAZOTTNEV;DATUM;UGYFELNEV"));
  cdsNaplo->setIndexName(S("byDatum"));
  cdsNaplo->setUpdateTableName(S("NAPLO"));
  cdsNaplo->setOnCalcFields([this](ClientDataSet& ds) { cdsNaploCalcFields(ds); });
  cdsNaplo->setOnFilterRecord([this](ClientDataSet& ds) { return cdsNaploFilterRecord(ds); });
  // The names on a date are read once per fetch of the diary.
  connect(cdsNaplo, &ClientDataSet::beforeFetch, this, [this] { nameChangesLoaded_ = false; });
}

void Tdm::DeclareOrszag() {
  cdsOrszag->setCommandText(S("SELECT * FROM ORSZAG ORDER BY NEV"));
  cdsOrszag->addField(FieldDef::int16(S("ID_ORSZAG")).hidden().key());
  cdsOrszag->addField(FieldDef::text(S("NEV"), 30).label(S("Megnevezés")));
}

// Gets no statement and no fields here, only two indexes, and OpenStoredDataSets does not open it.
void Tdm::DeclareStat() {
  cdsStat->addIndex(S("byNev"), S("NEV"));
  cdsStat->addIndex(S("byNev2"), S("NEV;NEV2"));
}

void Tdm::DeclareNyomtato() {
  cdsNyomtato->setCommandText(S("SELECT * FROM NYOMTATO ORDER BY NEV"));
  cdsNyomtato->addField(FieldDef::int32(S("ID_NYOMTATO")).hidden().key());
  // The stored default flag is hidden; the calculated ALAPSZOV beside it is the column shown.
  cdsNyomtato->addField(FieldDef::int16(S("ALAPERTELMEZETT")).label(S("Alap")).format(S("Igen; ;Nem")).width(4).hidden());
  cdsNyomtato->addField(FieldDef::text(S("ALAPSZOV"), 4).calculated().label(S("Alap")));
  cdsNyomtato->addField(FieldDef::text(S("NEV"), 60).label(S("Nyomtató neve")).width(40));
  cdsNyomtato->addField(FieldDef::int16(S("TIPUS")).label(S("Típus")).format(S("Karakteres; ;Grafikus")));
  cdsNyomtato->addField(FieldDef::int16(S("VEZERLOKOD")).label(S("Vezérlő")).format(S("EPSON; ;HP")).width(7));
  cdsNyomtato->addField(FieldDef::text(S("UTVONAL"), 30).label(S("Útvonal")));
  cdsNyomtato->addField(
      FieldDef::int32(S("SOROKSZAMA")).label(S("Lap mérete")).format(S("#0 sor")).notNegative());
  cdsNyomtato->addField(FieldDef::int16(S("BELSOSORSZAM")).hidden());
}

void Tdm::DeclareEletkorTartomany() {
  // The age ranges come in order of their lower bound, ELETKOR_TOL.
  cdsEletkorTartomany->setCommandText(S("SELECT * FROM ELETKOR_TARTOMANY ORDER BY ELETKOR_TOL"));
  cdsEletkorTartomany->addField(FieldDef::int32(S("ID_ELETKOR_TARTOMANY")).hidden().key());
  cdsEletkorTartomany->addField(FieldDef::text(S("NEV"), 30).label(S("Megnevezés")).width(20));
  cdsEletkorTartomany->addField(FieldDef::int16(S("ELETKOR_TOL")).label(S("Tól")).notNegative());
  cdsEletkorTartomany->addField(FieldDef::int16(S("ELETKOR_IG")).label(S("Ig")).notNegative());
}

void Tdm::DeclareLista() {
  // Lists and their rows in the order they were made (ids ascend so), the
  // order the list results are computed and printed in.
  cdsLista->setCommandText(S("SELECT * FROM LISTA ORDER BY ID_LISTA"));
  cdsLista->addField(FieldDef::int16(S("ID_LISTA")).hidden().key());
  cdsLista->addField(FieldDef::text(S("NEV"), 50).label(S("Megnevezés")).width(70));
}

void Tdm::DeclareListaTetel() {
  cdsListaTetel->setCommandText(
      S("SELECT * FROM LISTATETEL WHERE ID_LISTA = :LISTA ORDER BY ID_LISTATETEL"));
  // Short, matching the int16 ID_LISTA. While the parameter is null, no list rows are fetched.
  cdsListaTetel->setParam(S("LISTA"), QVariant(), QMetaType::Short);
  cdsListaTetel->addField(FieldDef::int32(S("ID_LISTATETEL")).hidden().key());
  cdsListaTetel->addField(FieldDef::int16(S("ID_LISTA")).hidden());
  // SORTIPUS is not stored; cdsListaTetelCalcFields derives it.
  cdsListaTetel->addField(FieldDef::text(S("SORTIPUS"), 20).calculated().label(S("Sortípusa")).width(15));
  cdsListaTetel->addField(FieldDef::text(S("NEV"), 200).label(S("Megnevezés")).width(36));
  cdsListaTetel->addField(FieldDef::int16(S("TIPUS")).hidden());
  cdsListaTetel->addField(FieldDef::text(S("SQL"), 1000).hidden());
  cdsListaTetel->addField(FieldDef::text(S("FORMATUM"), 10));
  cdsListaTetel->setOnCalcFields([this](ClientDataSet& ds) { cdsListaTetelCalcFields(ds); });
}

void Tdm::DeclareDolgozo() {
  // A whole table rather than a statement; the byNev index orders the workers by name.
  cdsDolgozo->setTableName(S("DOLGOZO"));
  cdsDolgozo->addField(FieldDef::int32(S("ID_DOLGOZO")).hidden().key());
  cdsDolgozo->addField(FieldDef::text(S("NEV"), 40).label(S("Dolgozó neve")));
  cdsDolgozo->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir.szám")));
  cdsDolgozo->addField(FieldDef::text(S("HELYSEGNEV"), 40).label(S("Helység")));
  cdsDolgozo->addField(FieldDef::text(S("POSTACIM"), 40).label(S("Cím")));
  cdsDolgozo->addField(FieldDef::text(S("TELEFON"), 14).label(S("Telefon")));
  cdsDolgozo->addField(FieldDef::text(S("MOBIL"), 14).label(S("Mobil")));
  cdsDolgozo->addField(FieldDef::text(S("COMMENT"), 200).label(S("Megejegyzés")));
  // Hidden, so it is neither shown in the grids nor written by the export, which writes only
  // visible fields.
  cdsDolgozo->addField(FieldDef::text(S("JELSZO"), 20).hidden());
  cdsDolgozo->addIndex(S("byNev"), S("NEV"));
  cdsDolgozo->addIndex(S("byVaros"), S("HELYSEGNEV"));
  cdsDolgozo->addIndex(S("byCim"), S("POSTACIM"));
  cdsDolgozo->setIndexName(S("byNev"));
}

void Tdm::DeclareStatsema() {
  // The statistics schemas whose operation the given worker has right 1 on in JOGOSULTSAG. A null
  // worker gives no schemas.
  cdsStatsema->setCommandText(S(
      "SELECT * FROM STATSEMA WHERE ID_MUVELET IN (SELECT ID_MUVELET FROM JOGOSULTSAG WHERE "
      "ID_DOLGOZO = :ID_DOLGOZO  AND JOG = 1)"));
  cdsStatsema->setParam(S("ID_DOLGOZO"), QVariant(), QMetaType::Int);
  cdsStatsema->addField(FieldDef::int32(S("ID_STATSEMA")).hidden().key());
  cdsStatsema->addField(FieldDef::text(S("NEV"), 60).label(S("Megnevezés")).width(30));
  cdsStatsema->addField(FieldDef::int16(S("IDOSZAKJELZO")).hidden());
  cdsStatsema->addField(FieldDef::text(S("IDOSZAK"), 20).calculated().label(S("Időszak tipus")).width(13));
  cdsStatsema->setOnCalcFields([this](ClientDataSet& ds) { cdsStatsemaCalcFields(ds); });
}

void Tdm::DeclareStattetel() {
  // The items of one schema, with no order and no index.
  cdsStattetel->setCommandText(S("SELECT * FROM STATTETEL WHERE ID_STATSEMA = :SEMA"));
  cdsStattetel->setParam(S("SEMA"), QVariant(), QMetaType::Int);
  cdsStattetel->addField(FieldDef::int32(S("ID_STATTETEL")).required().key());
  cdsStattetel->addField(FieldDef::int32(S("ID_STATSEMA")));
  cdsStattetel->addField(FieldDef::int32(S("SZUROTIPUS")));
  cdsStattetel->addField(FieldDef::int32(S("SZUROERTEK")));
  cdsStattetel->addField(FieldDef::text(S("SZUROSZOVEG"), 60));
}

void Tdm::DeclareUgyfeltam() {
  // A client's support periods, keyed by client, support and start date, so one client may have
  // several periods of the same support that start on different days.
  cdsUgyfeltam->setCommandText(S("SELECT * FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = :UGYFEL"));
  cdsUgyfeltam->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  cdsUgyfeltam->addField(FieldDef::int32(S("ID_UGYFEL")).hidden().required().key());
  cdsUgyfeltam->addField(FieldDef::int16(S("TAMOGATAS")).hidden().required().key());
  cdsUgyfeltam->addField(FieldDef::date(S("KEZDET")).label(S("Kezdete")).required().key());
  cdsUgyfeltam->addField(FieldDef::date(S("VEGE")).label(S("Vége")));
  cdsUgyfeltam->addField(FieldDef::text(S("TAMOGATASSZOV"), 10).calculated().label(S("Támogatható")));
  cdsUgyfeltam->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfeltamCalcFields(ds); });
}

void Tdm::DeclareUgyfelArchivum() {
  // Archive rows with TABLA = 1 that refer to the given client; ERTEK, labelled as the valid name,
  // holds the value kept.
  cdsUgyfelArchivum->setCommandText(S(
      "SELECT * FROM ARCHIVUM WHERE TABLA = 1 AND ID_HIVATKOZAS = :UGYFEL"));
  cdsUgyfelArchivum->setParam(S("UGYFEL"), QVariant(), QMetaType::Int);
  // INFORMACIONEV is calculated by cdsUgyfelArchivumCalcFields and kept hidden.
  cdsUgyfelArchivum->addField(FieldDef::text(S("INFORMACIONEV"), 20).calculated().hidden());
  cdsUgyfelArchivum->addField(FieldDef::date(S("DATUM")).label(S("Dátum")));
  cdsUgyfelArchivum->addField(FieldDef::int32(S("ID_ARCHIVUM")).hidden().required().key());
  cdsUgyfelArchivum->addField(FieldDef::int16(S("TABLA")).hidden().required());
  cdsUgyfelArchivum->addField(FieldDef::int32(S("ID_HIVATKOZAS")).hidden().required());
  cdsUgyfelArchivum->addField(FieldDef::int16(S("INFORMACIO")).hidden());
  cdsUgyfelArchivum->addField(FieldDef::text(S("ERTEK"), 100).label(S("Érvényes név")).width(55));
  cdsUgyfelArchivum->addField(FieldDef::time(S("IDOPONT")).hidden());
  cdsUgyfelArchivum->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfelArchivumCalcFields(ds); });
}

void Tdm::DeclareDokumentumtipus() {
  cdsDokumentumtipus->setCommandText(S("SELECT * FROM DOKUMENTUMTIPUS WHERE JELZO = :JELZO"));
  // This is the only parameter declared with a value. Because it is 1, the start-up open already
  // yields the document types whose JELZO is 1.
  cdsDokumentumtipus->setParam(S("JELZO"), 1, QMetaType::Short);
  cdsDokumentumtipus->addField(FieldDef::int32(S("ID_DOKUMENTUMTIPUS")).hidden().key());
  cdsDokumentumtipus->addField(FieldDef::text(S("NEV"), 50).label(S("Megnevezés")));
  cdsDokumentumtipus->addField(FieldDef::int16(S("JELZO")).hidden());
  cdsDokumentumtipus->addIndex(S("byNev"), S("NEV"));
  cdsDokumentumtipus->setIndexName(S("byNev"));
}

void Tdm::DeclareUgyfel2() {
  // A client table apart from UGYFEL, with no care dates or diagnosis filter. Unlike in cdsUgyfel,
  // its ELETKOR is a decimal.
  cdsUgyfel2->setCommandText(S("SELECT * FROM UGYFEL2 U ORDER BY NEV"));
  cdsUgyfel2->addField(FieldDef::int32(S("ID_UGYFEL2")).hidden().required().key());
  cdsUgyfel2->addField(FieldDef::int32(S("SORSZAM")).label(S("Nyilv.szám")).width(8).notNegative());
  cdsUgyfel2->addField(FieldDef::text(S("NEV"), 40).label(S("Név")));
  cdsUgyfel2->addField(FieldDef::text(S("SZULETESINEV"), 40).label(S("Születési név")));
  cdsUgyfel2->addField(FieldDef::text(S("SZULONEV"), 40).label(S("Anyja neve")));
  cdsUgyfel2->addField(FieldDef::text(S("SZULETESIHELY"), 40).label(S("Születési hely")));
  cdsUgyfel2->addField(FieldDef::date(S("SZULETESIIDO")).label(S("Születési dátum")));
  cdsUgyfel2->addField(FieldDef::text(S("TAJSZAM"), 12).label(S("TAJ szám")));
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_NEV"), 40).label(S("Hozzátartozó neve")));
  cdsUgyfel2->addField(FieldDef::text(S("IRSZAM"), 10).label(S("Ir. szám")));
  cdsUgyfel2->addField(FieldDef::text(S("HELYSEG"), 30).label(S("Helység")));
  cdsUgyfel2->addField(FieldDef::text(S("CIM"), 40).label(S("Utca, házszám")));
  cdsUgyfel2->addField(FieldDef::text(S("ALLAMPOLGARSAG"), 30).label(S("Állampolgárság")));
  cdsUgyfel2->addField(FieldDef::text(S("COMMENT"), 200).label(S("Megjegyzés")));
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_IRSZAM"), 10).hidden());
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_HELYSEG"), 30).hidden());
  cdsUgyfel2->addField(FieldDef::text(S("HOZZATARTOZO_CIM"), 40).hidden());
  cdsUgyfel2->addField(FieldDef::text(S("TARTOZKODAS"), 60).hidden());
  cdsUgyfel2->addField(FieldDef::int16(S("NEME")).hidden());
  // Read with each row but never written back to UGYFEL2.
  cdsUgyfel2->addField(FieldDef::decimal(S("ELETKOR"), 15).label(S("Életkor")).width(10).notWrittenBack());
  cdsUgyfel2->addField(FieldDef::text(S("NEMESZOV"), 5).calculated().label(S("Neme")));
  cdsUgyfel2->addIndex(S("byNev"), S("NEV;TAJSZAM"));
  cdsUgyfel2->addIndex(S("bySzuletesinev"), S("SZULETESINEV;NEV"));
  cdsUgyfel2->addIndex(S("bySzulonev"), S("SZULONEV;NEV"));
  cdsUgyfel2->addIndex(S("byTAJ"), S("TAJSZAM;NEV"));
  cdsUgyfel2->addIndex(S("bySorszam"), S("SORSZAM;NEV"));
  cdsUgyfel2->setUpdateTableName(S("UGYFEL2"));
  cdsUgyfel2->setOnCalcFields([this](ClientDataSet& ds) { cdsUgyfel2CalcFields(ds); });
}

void Tdm::OpenStoredDataSets() {
  // Opens 18 of the 23 datasets. The five left out (cdsNaplo, cdsStat, cdsUgyfeltam,
  // cdsUgyfelArchivum, cdsUgyfel2) are opened elsewhere. The ones opened here start with their
  // parameters as declared, so each whose WHERE tests a null parameter opens empty until that
  // parameter is set and the dataset is opened again.
  for (ClientDataSet* ds : {cdsMegye, cdsJogosultsag, cdsOpcio, cdsUgyfel, cdsHelyseg, cdsBNO,
                            cdsUgyfelBNO, cdsSzolgaltatas, cdsAlkalmazott, cdsOrszag, cdsNyomtato,
                            cdsEletkorTartomany, cdsLista, cdsListaTetel, cdsDolgozo, cdsStatsema,
                            cdsStattetel, cdsDokumentumtipus})
    ds->open();
}
