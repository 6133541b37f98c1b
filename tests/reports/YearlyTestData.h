#pragma once
// The small year worked out by hand for the yearly and quarterly reports,
// the lists and the active clients, and the readers the tests check the
// outputs with (PDF through pdftotext; spreadsheets through XlsRead.h).
//
// 2024, a leap year. Two codes whose ids run against their order: F20 (id
// 7) and Z73 (id 5); F40 (id 9) has no care rows. Two workers.
//
//   client               in care                   subsidy
//   1 Ács Anna           2023-06-01 -              1, but 0 in March 2024
//   2 Bodó Béla          2024-02-10 - 2024-03-20   1
//   3 Cseh Cecília       2024-01-15 - 2024-02-29   0 (no TAJ, no birth name)
//   4 Dénes Dóra         2024-11-30 -              1
//
//   care rows            client worker code  minutes
//   2024-01-31           1      1      F20   60
//   2024-02-29           1      1      F20   30
//   2024-02-29           1      2      F20   45
//   2024-03-15           1      1      F20   20.6
//   2024-04-10           1      1      F20   35
//   2024-02-29           2      2      Z73   50
//   2024-03-20           2      1      Z73   40
//   2024-01-31           3      2      F20   15
//   2024-02-15           3      2      F20   25
//   2024-11-30           4      1      Z73   10
//   2024-12-31           4      1      Z73   90

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include "ModalTest.h"
#include "PdfText.h"
#include "Udm.h"
#include "XlsRead.h"

namespace yearly {

inline QStringList FixtureSql() {
  return {
      "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (7, 'F20', 'Skizofrénia')",
      "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (5, 'Z73', 'Életvezetési nehézség')",
      "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (9, 'F40', 'Fóbiás szorongás')",
      "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (1, 'Gondozó Gáspár')",
      "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (2, 'Segítő Sára')",
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, SZULETESINEV, TAJSZAM, "
      "BELEPES, KILEPES, TAMOGATAS, NEME) VALUES (1, 11, 'N-011', 'Ács Anna', 'Kiss Anna', "
      "'111 111 110', '2023-06-01', NULL, 1, 1)",
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, SZULETESINEV, TAJSZAM, "
      "BELEPES, KILEPES, TAMOGATAS, NEME) VALUES (2, 12, 'N-012', 'Bodó Béla', 'Bodó Béla', "
      "'222 222 220', '2024-02-10', '2024-03-20', 1, 0)",
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, SZULETESINEV, TAJSZAM, "
      "BELEPES, KILEPES, TAMOGATAS, NEME) VALUES (3, 13, 'N-013', 'Cseh Cecília', NULL, NULL, "
      "'2024-01-15', '2024-02-29', 0, 1)",
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NYILVANTARTASI_SZAM, NEV, SZULETESINEV, TAJSZAM, "
      "BELEPES, KILEPES, TAMOGATAS, NEME) VALUES (4, 14, 'N-014', 'Dénes Dóra', 'Vég Dóra', "
      "'444 444 440', '2024-11-30', NULL, 1, 1)",
      "INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES "
      "(1, 0, '2024-03-01', '2024-03-31')",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1, 1, 7, 100, '2024-01-31', 60)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1, 1, 7, 101, '2024-02-29', 30)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1, 2, 7, 100, '2024-02-29', 45)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1, 1, 7, 102, '2024-03-15', 20.6)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1, 1, 7, 100, '2024-04-10', 35)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (2, 2, 5, 100, '2024-02-29', 50)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (2, 1, 5, 101, '2024-03-20', 40)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (3, 2, 7, 100, '2024-01-31', 15)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (3, 2, 7, 100, '2024-02-15', 25)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (4, 1, 5, 100, '2024-11-30', 10)",
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (4, 1, 5, 100, '2024-12-31', 90)",
  };
}

inline bool Fill(Tdm& m) {
  for (const QString& sql : FixtureSql())
    if (!m.ExecSql(sql)) return false;
  return true;
}

// The text of a PDF, page breaks as form feeds, the layout kept. The PDF
// is also kept in the folder RADEZID_SCREENSHOTS names (when it is set),
// for looking at the printout.
inline QString PdfText(const QString& pdf) {
  static int kept = 0;
  keepFile(pdf, QStringLiteral("%1_").arg(++kept, 2, 10, QLatin1Char('0')) +
                    QFileInfo(pdf).fileName());
  return pdftext::Run(pdf);
}

// The program's folder for the report tests: Reports/ as the build
// delivers it.
inline bool CopyReports(const QString& programDir) {
  QDir src(QStringLiteral(RADEZID_SOURCE_DIR "/Reports"));
  QDir().mkpath(programDir + QStringLiteral("/Reports"));
  for (const QString& f : src.entryList(QDir::Files)) {
    const QString to = programDir + QStringLiteral("/Reports/") + f;
    QFile::remove(to);
    if (!QFile::copy(src.filePath(f), to)) return false;
  }
  return true;
}

}  // namespace yearly
