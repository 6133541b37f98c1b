// The program's start-up set-up: after it, Qt's standard dialogs and menus
// (buttons, the save dialog of exports and documents, the print dialog, the
// edits' context menu) speak Hungarian, dates and numbers are Hungarian, and
// window titles are the forms' captions alone.

#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "Alkalmazas.h"

class TestAlkalmazas : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QVERIFY2(alkalmazas::SetUp(*qApp), "Qt's Hungarian translations are missing"); }

  // The save dialog of the exports and the documents, as Qt draws it.
  void saveDialog() {
    QFileDialog d(nullptr, QStringLiteral("Mentés másként"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    QCOMPARE(d.findChild<QLabel*>("lookInLabel")->text(), QStringLiteral("Keresés itt:"));
    QCOMPARE(d.findChild<QLabel*>("fileNameLabel")->text(), QStringLiteral("Fájl &neve:"));
    QCOMPARE(d.findChild<QLabel*>("fileTypeLabel")->text(), QStringLiteral("Fájlok típusa:"));
    auto* box = d.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(box);
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));
    QCOMPARE(box->button(QDialogButtonBox::Save)->text(), QStringLiteral("Menté&s"));
    QCOMPARE(d.findChild<QAbstractButton*>("newFolderButton")->toolTip(),
             QStringLiteral("Új mappa létrehozása"));
  }

  void standardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "Mégse";
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "&Igen";
    QTest::newRow("No") << int(QMessageBox::No) << "&Nem";
    QTest::newRow("Close") << int(QMessageBox::Close) << "Bezárás";
  }
  void standardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("?"),
                    QMessageBox::StandardButton(button));
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
  }

  void editContextMenu() {
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) texts << a->text().section(u'\t', 0, 0);
    QCOMPARE(texts, QStringList({"&Visszavonás", "Új&ra", "&Kivágás", "&Másolás", "&Beillesztés",
                                 "Törlés", "Összes kijelölése"}));
  }

  void printDialog() {
    QPrinter printer;
    QPrintDialog d(&printer);
    QCOMPARE(d.windowTitle(), QStringLiteral("Nyomtatás"));
  }

  void hungarianDatesAndNumbers() {
    QCOMPARE(QLocale().toString(QDate(2024, 5, 6), QStringLiteral("yyyy. MMMM d.")),
             QStringLiteral("2024. május 6."));
    QCOMPARE(QLocale().toString(2.5, 'f', 1), QStringLiteral("2,5"));
  }

  // The program keeps its name for settings and message boxes, but sets no
  // display name of its own, which the window system would add to every
  // window's title (" — Morvalik").
  void windowTitlesAreTheCaptionsAlone() {
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Morvalik"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Duvozod"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Morvalik"));
    // a display name set on its own would not follow the application's name
    QCoreApplication::setApplicationName(QStringLiteral("próba"));
    const QString followed = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(QStringLiteral("Morvalik"));
    QCOMPARE(followed, QStringLiteral("próba"));
  }

  // Called again (as a test or a second start-up would), it adds no second
  // translator and keeps the texts.
  void setUpTwice() {
    QVERIFY(alkalmazas::SetUp(*qApp));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));
  }
};

QTEST_MAIN(TestAlkalmazas)
#include "tst_alkalmazas.moc"
