// The options dialog against a real database and a settings file of its
// own: options are set in the dialog as a user does and must reach the
// options row on "Rendben" only; the printer name is written to
// settings.ini without touching the rest of the file. The diagnosis-code
// re-store is checked on diary rows whose expected codes were worked out
// by hand.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ModalTest.h"
#include "Biztos.h"
#include "ClientDataSet.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Opcio.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Sql.h"
#include "Udm.h"


namespace {

const QByteArray kSettings =
    "; beállítások ennek a gépnek\r\n"
    "[Database]\r\n"
    "DBPath=/adat/radezid.fdb\r\n"
    "\r\n"
    "[LocalSettings]\r\n"
    "PrinterName=Irodai nyomtató\r\n";

QByteArray SettingsWith(const QString& printer) {
  QByteArray s = kSettings;
  s.replace("PrinterName=Irodai nyomtató", "PrinterName=" + printer.toUtf8());
  return s;
}

// Picks a combo's entry with the keyboard, as a user does.
void Pick(QComboBox* combo, const QString& text) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
    QTest::keyClick(combo, Qt::Key_Down);
  QCOMPARE(combo->currentText(), text);
}

}  // namespace

class TestOpcio : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  QStringList messages_;
  QStringList asked_;
  bool answer_ = true;
  QTemporaryDir dir_;
  QString settings_;

  QVariantList optionsRow() {
    QVariantList row;
    if (!dm->SelectRow(QStringLiteral("SELECT ALAPORSZAG, HELYSEG, RADEZIDTT_SORREND, "
                                      "ELLATAS_TIPUS, SZOVEGES_NYILVSZAM, MULTIUGYFEL, NAPPALI "
                                      "FROM OPCIO WHERE ID_OPCIO = 1"),
                       row, 7))
      qFatal("no options row");
    return row;
  }
  QByteArray settingsText() {
    QFile f(settings_);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
  }
  void writeSettings(const QByteArray& text) {
    QFile f(settings_);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  // Runs body while the dialog is shown.
  void withDialog(const std::function<void(QWidget*)>& body) {
    bool ran = false;
    whenModal([&](QWidget* w) {
      ran = true;
      body(w);
    }, formOpcio);
    formOpcio->Execute();
    QVERIFY(ran);
    QVERIFY(!dm->cdsOpcio->isEditing());
  }
  QMap<int, int> diaryCodes() {
    platform::ClientDataSet q;
    q.setConnectionName(dm->connectionName());
    q.setCommandText(QStringLiteral("SELECT ID_NAPLO, ID_BNO FROM NAPLO"));
    q.open();
    QMap<int, int> codes;
    for (q.first(); !q.eof(); q.next())
      codes.insert(q.fieldByName(QStringLiteral("ID_NAPLO")).asInteger(),
                   q.fieldByName(QStringLiteral("ID_BNO")).asInteger());
    return codes;
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QVERIFY(dir_.isValid());
    settings_ = dir_.filePath(QStringLiteral("settings.ini"));
    Tdm::SetSettingsPath(settings_);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("opcio")), &messages_);
    QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (2, 'Ausztria')")));
    TformOpcio::PrinterNames = [] {
      return QStringList{QStringLiteral("HP LaserJet"), QStringLiteral("Irodai nyomtató"),
                         QStringLiteral("hp laserjet")};
    };
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    formPleaseWait = new TformPleaseWait;
    formSql = new TformSql;
    formOpcio = new TformOpcio;
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      asked_ << q;
      return answer_;
    };
  }
  void cleanupTestCase() {
    TformBiztos::interceptor = nullptr;
    TformOpcio::PrinterNames = nullptr;
    TformOpcio::OpenListEditor = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{formOpcio, formSql, formPleaseWait,
                                                      formBiztos, formInformacio})
      delete w;
    formOpcio = nullptr;
    formSql = nullptr;
    formPleaseWait = nullptr;
    formBiztos = nullptr;
    formInformacio = nullptr;
    dm_.reset();
    dm = nullptr;
    Tdm::SetSettingsPath(QString());
  }
  void init() {
    messages_.clear();
    asked_.clear();
    answer_ = true;
    writeSettings(kSettings);
  }
  void cleanup() { QCOMPARE(messages_, QStringList()); }

  void printerList_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("selected");
    QTest::newRow("never saved") << "0" << 0;
    QTest::newRow("saved default entry") << "-- alapértelmezett nyomtató --" << 0;
    QTest::newRow("installed printer") << "Irodai nyomtató" << 2;
    QTest::newRow("case decides") << "hp laserjet" << 3;
    QTest::newRow("no exact match") << "HP LASERJET" << 0;
    QTest::newRow("no longer installed") << "Régi nyomtató" << 0;
  }
  // The default entry first, then the installed printers; the saved name
  // is chosen when a printer has exactly that name.
  void printerList() {
    QFETCH(QString, saved);
    QFETCH(int, selected);
    dm->PrinterNameSetting = saved;
    withDialog([&](QWidget* w) {
      auto* combo = child<QComboBox>(w, "comboPrinter");
      QCOMPARE(combo->count(), 4);
      QCOMPARE(combo->itemText(0), QStringLiteral("-- alapértelmezett nyomtató --"));
      QCOMPARE(combo->itemText(1), QStringLiteral("HP LaserJet"));
      QCOMPARE(combo->currentIndex(), selected);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QCOMPARE(dm->PrinterNameSetting, saved);
    QCOMPARE(settingsText(), kSettings);
  }

  // Every option set in the dialog reaches the options row on "Rendben";
  // the printer name goes to settings.ini, where nothing else changes; the
  // next opening shows what was saved.
  void okSavesEverything() {
    dm->PrinterNameSetting = QStringLiteral("Irodai nyomtató");
    const QVariantList before = optionsRow();
    QCOMPARE(before.at(0).toInt(), 1);
    withDialog([&](QWidget* w) {
      QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentIndex(), 0);
      QCOMPARE(child<QComboBox>(w, "DBLookupComboBox1")->currentText(),
               QStringLiteral("Magyarország"));
      QVERIFY(child<QRadioButton>(w, "radioPszichiatriai")->isChecked());
      Pick(child<QComboBox>(w, "DBLookupComboBox1"), QStringLiteral("Ausztria"));
      auto* helyseg = child<QLineEdit>(w, "DBEdit1");
      helyseg->setFocus();
      typeText(helyseg, QStringLiteral("Miskolc"));
      Pick(child<QComboBox>(w, "comboPrinter"), QStringLiteral("hp laserjet"));
      Pick(child<QComboBox>(w, "comboSorrend"), QStringLiteral("TAJ szám"));  // fourth item
      QTest::mouseClick(child<QCheckBox>(w, "checkSzNyilv"), Qt::LeftButton);
      QTest::mouseClick(child<QCheckBox>(w, "checkMultiUgyfel"), Qt::LeftButton);
      QTest::mouseClick(child<QRadioButton>(w, "radioSzenvedelybeteg"), Qt::LeftButton);
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    QCOMPARE(optionsRow(), (QVariantList{2, QStringLiteral("Miskolc"), 3, 1, 1, 1, before.at(6)}));
    QCOMPARE(dm->PrinterNameSetting, QStringLiteral("hp laserjet"));
    QCOMPARE(settingsText(), SettingsWith(QStringLiteral("hp laserjet")));
    QVERIFY(!dm->cdsOpcio->updatesPending());

    withDialog([&](QWidget* w) {
      QCOMPARE(child<QComboBox>(w, "DBLookupComboBox1")->currentText(), QStringLiteral("Ausztria"));
      QCOMPARE(child<QLineEdit>(w, "DBEdit1")->text(), QStringLiteral("Miskolc"));
      QCOMPARE(child<QComboBox>(w, "comboPrinter")->currentText(), QStringLiteral("hp laserjet"));
      QCOMPARE(child<QComboBox>(w, "comboSorrend")->currentIndex(), 3);
      QVERIFY(child<QCheckBox>(w, "checkSzNyilv")->isChecked());
      QVERIFY(child<QCheckBox>(w, "checkMultiUgyfel")->isChecked());
      QVERIFY(child<QRadioButton>(w, "radioSzenvedelybeteg")->isChecked());
      QVERIFY(!child<QRadioButton>(w, "radioPszichiatriai")->isChecked());
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
  }

  // The same dialog set back the other way: every option switched off is
  // saved, and the next opening shows it off.
  void secondOkSwitchesBack() {
    withDialog([&](QWidget* w) {
      Pick(child<QComboBox>(w, "DBLookupComboBox1"), QStringLiteral("Ausztria"));
      Pick(child<QComboBox>(w, "comboSorrend"), QStringLiteral("TAJ szám"));
      child<QCheckBox>(w, "checkSzNyilv")->setChecked(true);
      child<QCheckBox>(w, "checkMultiUgyfel")->setChecked(true);
      QTest::mouseClick(child<QRadioButton>(w, "radioSzenvedelybeteg"), Qt::LeftButton);
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    const QVariantList before = optionsRow();
    withDialog([&](QWidget* w) {
      Pick(child<QComboBox>(w, "DBLookupComboBox1"), QStringLiteral("Magyarország"));
      auto* helyseg = child<QLineEdit>(w, "DBEdit1");
      helyseg->setFocus();
      helyseg->selectAll();
      typeText(helyseg, QStringLiteral("Pécs"));
      Pick(child<QComboBox>(w, "comboSorrend"), QStringLiteral("Nyilvántartási szám"));
      QTest::mouseClick(child<QCheckBox>(w, "checkSzNyilv"), Qt::LeftButton);
      QTest::mouseClick(child<QCheckBox>(w, "checkMultiUgyfel"), Qt::LeftButton);
      QTest::mouseClick(child<QRadioButton>(w, "radioPszichiatriai"), Qt::LeftButton);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // "Rendben" is the default
    });
    QCOMPARE(optionsRow(), (QVariantList{1, QStringLiteral("Pécs"), 5, 0, 0, 0, before.at(6)}));
    withDialog([&](QWidget* w) {
      QCOMPARE(child<QComboBox>(w, "DBLookupComboBox1")->currentText(),
               QStringLiteral("Magyarország"));
      QCOMPARE(child<QLineEdit>(w, "DBEdit1")->text(), QStringLiteral("Pécs"));
      QCOMPARE(child<QComboBox>(w, "comboSorrend")->currentIndex(), 5);
      QVERIFY(!child<QCheckBox>(w, "checkSzNyilv")->isChecked());
      QVERIFY(!child<QCheckBox>(w, "checkMultiUgyfel")->isChecked());
      QVERIFY(child<QRadioButton>(w, "radioPszichiatriai")->isChecked());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
  }

  // A printer setting that cannot be written (settings.ini in a folder that
  // is not there, as on a read-only or full disk) is told with its reason,
  // and the dialog stays open instead of closing as if saved; "Mégse" then
  // leaves the options, the member and the file as they were.
  void printerSaveFailureIsTold() {
    dm->PrinterNameSetting = QStringLiteral("Irodai nyomtató");
    const QVariantList before = optionsRow();
    Tdm::SetSettingsPath(dir_.filePath(QStringLiteral("nincs-ilyen-mappa/settings.ini")));
    QStringList told;
    TformInformacio::interceptor = [&](const QString& text) { told << text; };
    bool stillOpen = false;
    withDialog([&](QWidget* w) {
      Pick(child<QComboBox>(w, "comboPrinter"), QStringLiteral("HP LaserJet"));
      Pick(child<QComboBox>(w, "comboSorrend"), QStringLiteral("TAJ szám"));
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
      stillOpen = w->isVisible();
      if (stillOpen) QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    TformInformacio::interceptor = nullptr;
    Tdm::SetSettingsPath(settings_);
    QVERIFY(stillOpen);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("A nyomtató beállítása nem menthető")) &&
                 told.first().contains(QStringLiteral("settings.ini")),
             qPrintable(told.first()));
    QCOMPARE(optionsRow(), before);
    QCOMPARE(dm->PrinterNameSetting, QStringLiteral("Irodai nyomtató"));
    QCOMPARE(settingsText(), kSettings);
  }

  // "Mégse" (and Esc) drop every change: the row, the member and the file.
  void cancelDropsEverything_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Mégse") << false;
    QTest::newRow("Esc") << true;
  }
  void cancelDropsEverything() {
    QFETCH(bool, escape);
    dm->PrinterNameSetting = QStringLiteral("Irodai nyomtató");
    const QVariantList before = optionsRow();
    withDialog([&](QWidget* w) {
      Pick(child<QComboBox>(w, "DBLookupComboBox1"), QStringLiteral("Magyarország"));
      auto* helyseg = child<QLineEdit>(w, "DBEdit1");
      helyseg->setFocus();
      helyseg->selectAll();
      typeText(helyseg, QStringLiteral("Eger"));
      Pick(child<QComboBox>(w, "comboPrinter"), QStringLiteral("HP LaserJet"));
      Pick(child<QComboBox>(w, "comboSorrend"), QStringLiteral("Név"));
      QTest::mouseClick(child<QCheckBox>(w, "checkSzNyilv"), Qt::LeftButton);
      QTest::mouseClick(child<QRadioButton>(w, "radioPszichiatriai"), Qt::LeftButton);
      if (escape)
        QTest::keyClick(w, Qt::Key_Escape);
      else
        QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QCOMPARE(optionsRow(), before);
    QCOMPARE(dm->cdsOpcio->fieldByName(QStringLiteral("HELYSEG")).value(), before.at(1));
    QCOMPARE(dm->cdsOpcio->fieldByName(QStringLiteral("ALAPORSZAG")).value(), before.at(0));
    QCOMPARE(dm->PrinterNameSetting, QStringLiteral("Irodai nyomtató"));
    QCOMPARE(settingsText(), kSettings);
  }

  // The default entry is saved as its text; a settings file that is not
  // there yet is made with that key alone.
  void defaultPrinterSavedAsText() {
    QFile::remove(settings_);
    dm->PrinterNameSetting = QStringLiteral("hp laserjet");
    withDialog([&](QWidget* w) {
      Pick(child<QComboBox>(w, "comboPrinter"), QStringLiteral("-- alapértelmezett nyomtató --"));
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    QCOMPARE(dm->PrinterNameSetting, QStringLiteral("-- alapértelmezett nyomtató --"));
    const QString text = QString::fromUtf8(settingsText());
    QVERIFY2(text.contains(QStringLiteral("[LocalSettings]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("PrinterName=-- alapértelmezett nyomtató --")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("DBPath")));
  }

  // The maintenance page opens the console and the list editor.
  void maintenanceButtons() {
    int listEditor = 0;
    TformOpcio::OpenListEditor = [&] { ++listEditor; };
    bool console = false;
    withDialog([&](QWidget* w) {
      child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
      whenModal([&](QWidget*) {
        console = true;
        QTest::mouseClick(child<QPushButton>(formSql, "btnBezaras"), Qt::LeftButton);
      }, formSql);
      QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
      QTest::mouseClick(child<QPushButton>(w, "Button3"), Qt::LeftButton);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QVERIFY(console);
    QCOMPARE(listEditor, 1);
    TformOpcio::OpenListEditor = nullptr;
  }

  void restoreDiagnosisCodes_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("declined") << false;
    QTest::newRow("confirmed") << true;
  }
  // Periods of a client are taken newest start first, so where they
  // overlap the one that starts earliest decides; open bounds count as
  // 2000-01-01 and 2099-01-01; diary rows outside every period keep their
  // code. Every client counts, whatever the client list shows.
  void restoreDiagnosisCodes() {
    QFETCH(bool, answer);
    const QStringList fixture = {
        "DELETE FROM NAPLO",
        "DELETE FROM UGYFELBNO",
        "DELETE FROM UGYFEL",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (101, 'Átfedő Anna')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (102, 'Nyitott Nándor')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (103, 'Nulladik Nóra')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (104, 'Kód Nélküli Kund')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (106, 'Kezdet Nélküli Kata')",
        "DELETE FROM BNO WHERE ID_BNO BETWEEN 901 AND 908",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) SELECT 900 + N, 'X0' || N, 'Próbakód ' || N FROM "
        "(SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL "
        "SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 "
        "FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM "
        "RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE)",
        // 101: a 2020-01-01..2020-06-30, b 2020-04-01..open, c open..2019-12-31
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (101, 901, '2020-01-01', '2020-06-30')",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (101, 902, '2020-04-01', NULL)",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (101, 903, NULL, '2019-12-31')",
        // 102: one period with neither start nor end
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (102, 904, NULL, NULL)",
        // 103: zero dates on both bounds, and a later year's period
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (103, 905, '1899-12-30', '1899-12-30')",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (103, 906, '2022-01-01', '2022-12-31')",
        // 106: an open start overlapping a later period
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (106, 907, NULL, '2021-12-31')",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (106, 908, '2021-01-01', NULL)",
    };
    for (const QString& sql : fixture) QVERIFY2(dm->ExecSql(sql), qPrintable(sql));
    // id, client, date; every row starts with code 999.
    const QList<std::tuple<int, int, const char*>> rows = {
        {1, 101, "1999-12-31"}, {2, 101, "2019-06-01"}, {3, 101, "2020-02-01"},
        {4, 101, "2020-05-01"}, {5, 101, "2020-08-01"}, {6, 102, "2005-03-03"},
        {7, 102, "2021-07-07"}, {8, 103, "2022-06-01"}, {9, 103, "2010-01-01"},
        {10, 104, "2020-01-01"}, {11, 106, "2015-05-05"}, {12, 106, "2021-06-01"},
        {13, 106, "2022-03-01"}, {14, 101, "2099-01-02"}};
    for (const auto& [id, client, date] : rows)
      QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, "
                                         "ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) VALUES "
                                         "(%1, %2, 1, 999, 1, '%3', 30)")
                              .arg(id)
                              .arg(client)
                              .arg(QString::fromLatin1(date))));
    // The client list narrowed to one code's clients, as the client forms
    // may leave it.
    dm->cdsUgyfel->setParam(QStringLiteral("BNO"), 901);
    rutin::OpenOrRefresh(*dm->cdsUgyfel);
    QCOMPARE(dm->cdsUgyfel->recordCount(), 1);

    answer_ = answer;
    withDialog([&](QWidget* w) {
      child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
      QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton);
      QVERIFY(!formPleaseWait->isVisible());
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QCOMPARE(asked_, QStringList{QStringLiteral("Újra tárolja a BNO kódokat a megadottak szerint?")});

    QMap<int, int> expected;
    for (int id = 1; id <= 14; ++id) expected.insert(id, 999);
    if (answer) {
      expected[2] = 903;   // only c
      expected[3] = 901;   // only a
      expected[4] = 901;   // a and b: a starts earlier
      expected[5] = 902;   // only b
      expected[6] = 904;   // open period
      expected[7] = 904;
      expected[8] = 905;   // zero-date period covers 2000..2099 and starts earliest
      expected[9] = 905;
      expected[11] = 907;  // open start only
      expected[12] = 907;  // open start counts as the earliest
      expected[13] = 908;
      // 1 (before 2000), 10 (no periods), 14 (after 2099-01-01) keep theirs
    }
    QCOMPARE(diaryCodes(), expected);
    dm->cdsUgyfel->setParam(QStringLiteral("BNO"), 0);
    rutin::OpenOrRefresh(*dm->cdsUgyfel);
  }

  // A period whose code was deleted from the code list writes nothing (its
  // rows would vanish from the diary, which shows only existing codes);
  // periods that start on the same day are written in a fixed order
  // whatever order the database keeps them in: the open or later end
  // first, so the shorter period decides its days, then by code. Run
  // right after the options dialog opened, on a client list that stands
  // on another client.
  void restoreSkipsDeletedCodesAndOrdersTies() {
    const QStringList fixture = {
        "DELETE FROM NAPLO",
        "DELETE FROM UGYFELBNO",
        "DELETE FROM UGYFEL",
        "DELETE FROM BNO WHERE ID_BNO BETWEEN 910 AND 919",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (911, 'T11', 'Megmaradt')",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (912, 'T12', 'Nyitott vég')",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (913, 'T13', 'Rövid')",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (914, 'T14', 'Egyforma kisebb')",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (915, 'T15', 'Egyforma nagyobb')",
        "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (919, 'T19', 'Törölt')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (201, 'Törölt Tódor')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (202, 'Egyforma Edit')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (203, 'Csak Törölt Csaba')",
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (204, 'Ikerkódos Ilona')",
        // 201: 911 from 2021 on; 919 (deleted below) 2020..2021-06-30,
        // the older start, so it would be written last
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (201, 911, '2021-01-01', NULL)",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (201, 919, '2020-01-01', '2021-06-30')",
        // 202: two periods from 2022-01-01, the short one stored first
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (202, 913, '2022-01-01', '2022-03-31')",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (202, 912, '2022-01-01', NULL)",
        // 204: two periods with the very same bounds
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (204, 914, '2023-01-01', '2023-12-31')",
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (204, 915, '2023-01-01', '2023-12-31')",
        // 203: its one period's code is deleted
        "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (203, 919, NULL, NULL)",
        "DELETE FROM BNO WHERE ID_BNO = 919",
    };
    for (const QString& sql : fixture) QVERIFY2(dm->ExecSql(sql), qPrintable(sql));
    const QList<std::tuple<int, int, const char*>> rows = {
        {21, 201, "2020-06-01"}, {22, 201, "2021-03-01"}, {23, 201, "2021-09-01"},
        {24, 202, "2022-02-01"}, {25, 202, "2022-05-01"}, {26, 204, "2023-06-01"},
        {27, 203, "2015-01-01"}, {28, 201, "1999-12-31"}};
    for (const auto& [id, client, date] : rows)
      QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, "
                                         "ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) VALUES "
                                         "(%1, %2, 1, 999, 1, '%3', 30)")
                              .arg(id)
                              .arg(client)
                              .arg(QString::fromLatin1(date))));
    // The shared list stands on a client, with that client's codes.
    rutin::OpenOrRefresh(*dm->cdsUgyfel);
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), 201, dm->LocateExact));

    answer_ = true;
    withDialog([&](QWidget* w) {
      child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
      QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });

    const QMap<int, int> expected = {
        {21, 999},  // only the deleted code's period
        {22, 911},  // 911 and the deleted 919
        {23, 911},
        {24, 913},  // same start: the short period decides its days
        {25, 912},
        {26, 915},  // same bounds: the larger code is written last
        {27, 999},  // the client's only code was deleted
        {28, 999},  // before every period
    };
    QCOMPARE(diaryCodes(), expected);
    // What the re-store wrote the care diary shows.
    QCOMPARE(dm->SelectValue(QStringLiteral("SELECT COUNT(*) FROM NAPLO N JOIN BNO B ON "
                                            "B.ID_BNO = N.ID_BNO WHERE N.ID_BNO <> 999"),
                             0)
                 .toInt(),
             5);
  }
};

QTEST_MAIN(TestOpcio)
#include "tst_opcio.moc"
