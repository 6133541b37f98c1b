// The program's entry: application set-up, the central data module and the
// main window.

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>

#include "Udm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  QApplication::setApplicationName(QStringLiteral("Morvalik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Morvalik"));
  QApplication::setOrganizationName(QStringLiteral("Duvozod"));

  QMainWindow formFomenu;
  formFomenu.setWindowTitle(QStringLiteral("Morvalik"));

  dm = new Tdm(&app);
  try {
    dm->Open();
  } catch (const EDatabaseError& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Morvalik"), e.message());
    return 0;
  }

  formFomenu.showMaximized();
  return app.exec();
}
