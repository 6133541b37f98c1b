#pragma once
// The care rows of the controls' test database as a client dataset:
//   1: DATUM 2023-03-10, KILEPES NULL, IDOPONT 2023-03-10 08:30,
//      MENNYISEG 30, PERC 10.5, MEGJEGYZES "reggel"
//   2: DATUM 2023-04-01, KILEPES 1899-12-30 (the zero date), the rest NULL
//   3: DATUM 1850-06-15, KILEPES 2024-02-29, IDOPONT 2024-02-29 17:45,
//      MENNYISEG 120, PERC 2.25, MEGJEGYZES "este"

#include "ClientDataSet.h"

inline void declareNaplo(platform::ClientDataSet& ds, const QString& connection) {
  using platform::FieldDef;
  ds.setConnectionName(connection);
  ds.setCommandText(QStringLiteral("SELECT * FROM NAPLO ORDER BY ID_NAPLO"));
  ds.addField(FieldDef::int32("ID_NAPLO").key());
  ds.addField(FieldDef::date("DATUM"));
  ds.addField(FieldDef::date("KILEPES"));
  ds.addField(FieldDef::dateTime("IDOPONT"));
  ds.addField(FieldDef::int32("MENNYISEG"));
  ds.addField(FieldDef::float64("PERC"));
  ds.addField(FieldDef::text("MEGJEGYZES", 40));
}
