#pragma once
// What the tests of the client register and its sheets share: a copy of
// the current-schema database with a few diagnosis codes, the message box
// and the yes/no question answered in place, and SQL on the test's
// database. (Modal windows and widgets: ModalTest.h.)

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "DateTimePicker.h"
#include "DmFixture.h"
#include "ModalTest.h"
#include "Informacio.h"
#include "Rutin.h"
#include "Udm.h"

namespace ugyfeltest {

class Fixture {
 public:
  QStringList shown;                        // texts of the message box
  QList<QPair<QString, QString>> asked;     // questions with their detail
  bool answer = true;                       // what the questions get
  QStringList dmMessages;
  std::unique_ptr<Tdm> module;

  void open(const QString& name) {
    static int serial = 0;
    shown.clear();
    asked.clear();
    answer = true;
    dmMessages.clear();
    const QString file = testdb::copyOfUpgraded(name + QString::number(++serial));
    module = testdb::openDm(file, &dmMessages);
    TformInformacio::interceptor = [this](const QString& t) { shown << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      asked << qMakePair(q, d);
      return answer;
    };
    // Codes whose ids do not follow their order by code.
    exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Skizofrénia')");
    exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F32', 'Depresszió')");
    exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (3, 'A00', 'Kolera')");
    rutin::OpenOrRefresh(*dm->cdsBNO);
  }

  void close() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    module.reset();
  }

  void exec(const char* sql, const QVariantList& binds = {}) {
    QSqlQuery q(dm->database());
    QVERIFY2(q.prepare(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text() + " " + QString::fromUtf8(sql)));
  }

  QVariant value(const char* sql, const QVariantList& binds = {}) {
    QSqlQuery q(dm->database());
    if (!q.prepare(QString::fromUtf8(sql))) return QStringLiteral("error");
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec() || !q.next()) return QVariant();
    return q.isNull(0) ? QVariant() : q.value(0);
  }

  int count(const char* sql, const QVariantList& binds = {}) { return value(sql, binds).toInt(); }

  void setOption(const char* column, const QVariant& v) {
    exec(qPrintable(QStringLiteral("UPDATE OPCIO SET %1 = ?").arg(QString::fromLatin1(column))), {v});
    dm->cdsOpcio->refresh();
  }

  void addClient(int id, const QString& name, const QVariant& sorszam = QVariant(),
                 const QVariant& nyilvszam = QVariant()) {
    exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, SORSZAM, NYILVANTARTASI_SZAM, BELEPES, NEME, "
         "TAMOGATAS) VALUES (?, ?, ?, ?, '2020-01-01', 0, 1)",
         {id, name, sorszam, nyilvszam});
  }

  void addCare(int clientId, const QDate& date, int bno = 1) {
    exec("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
         "DATUM, MENNYISEG, TAMOGATAS) VALUES (GEN_ID(GEN_NAPLO, 1), ?, 1, ?, 100, ?, 30, 1)",
         {clientId, bno, date});
  }

  void reloadClients() { rutin::OpenOrRefresh(*dm->cdsUgyfel); }
};

}  // namespace ugyfeltest
