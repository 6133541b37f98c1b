// The program's start-up set-up: after it, Qt's standard dialogs and menus
// (buttons, the save dialog of exports and documents, the print dialog, the
// edits' context menu) speak Hungarian, dates and numbers are Hungarian, and
// window titles are the forms' captions alone.

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

#include "Alkalmazas.h"
#include "FileDialogs.h"
#include "ModalTest.h"
#include "Uzenet.h"
#include "report/Report.h"

using Asker = std::function<QString(const QString& proposed)>;
Q_DECLARE_METATYPE(Asker)

class TestAlkalmazas : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(alkalmazas::SetUp(*qApp), "Qt's Hungarian translations are missing");
    watchModals();
  }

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

  // Every way the program asks for a file: Qt's own dialog (never the
  // desktop's native one, which speaks the machine's language), with the
  // kinds and dates of the files in Hungarian ("Mappa", "2024. 12. 13.
  // 14:05"), not "Folder" and "13 Dec" as Qt writes them in the machine's
  // locale.
  void programsFileDialogs_data() {
    QTest::addColumn<Asker>("ask");
    QTest::addColumn<QString>("title");
    QTest::newRow("a list or a table saved as a spreadsheet")
        << Asker([](const QString& proposed) { return uzenet::AskSaveFileName(proposed); })
        << "Mentés másként";
    QTest::newRow("a printout saved") << Asker([](const QString& proposed) {
      return platform::report::Report::askFileName(platform::report::ExportFormat::Xls, proposed,
                                                   nullptr);
    }) << "Mentés";
    QTest::newRow("a template opened") << Asker([](const QString& proposed) {
      return platform::askOpenFileName(nullptr, QStringLiteral("Sablon megnyitása"), proposed,
                                       QStringLiteral("XLS fájlok (*.xls)"));
    }) << "Sablon megnyitása";
  }
  void programsFileDialogs() {
    QFETCH(Asker, ask);
    QFETCH(QString, title);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Mentések")));
    const QString file = dir.filePath(QStringLiteral("lista.xls"));
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(12800, 'x'));
    }
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY(f.setFileTime(QDateTime(QDate(2024, 12, 13), QTime(14, 5)),
                            QFileDevice::FileModificationTime));
    }
    QMap<QString, QStringList> rows;  // name: size, kind, date
    QStringList headers;
    bool native = true;
    QString shownTitle;
    whenModal("QFileDialog", [&](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      shownTitle = dialog->windowTitle();
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(view);
      QAbstractItemModel* model = view->model();
      const QModelIndex root = view->rootIndex();
      // the files are read in the background
      QTRY_COMPARE(model->rowCount(root), 2);
      for (int c = 0; c < model->columnCount(root); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < model->rowCount(root); ++r) {
        QStringList cells;
        for (int c = 1; c < model->columnCount(root); ++c)
          cells << model->index(r, c, root).data().toString();
        rows.insert(model->index(r, 0, root).data().toString(), cells);
      }
      screenshot(d, QStringLiteral("mentes-") + QString::fromLatin1(QTest::currentDataTag()));
      QTest::keyClick(d, Qt::Key_Escape);
    });
    QCOMPARE(ask(file), QString());  // Esc chooses nothing
    QVERIFY(!native);
    QCOMPARE(shownTitle, title);
    QCOMPARE(headers, QStringList({"Név", "Méret", "Típus", "Módosítás dátuma"}));
    QCOMPARE(rows.value(QStringLiteral("Mentések")).mid(1, 1), QStringList{"Mappa"});
    QCOMPARE(rows.value(QStringLiteral("lista.xls")),
             QStringList({QStringLiteral("12,5 kB"), "xls fájl", "2024. 12. 13. 14:05"}));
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
