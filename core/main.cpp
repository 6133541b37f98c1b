// The program's entry: application set-up, then the forms and data modules
// in their fixed order (each one instance, kept for the whole run), then
// the message loop.

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <memory>

#include "Biztos.h"
#include "FontSubstitutes.h"
#include "Folyamatjelzo.h"
#include "Idoszakinput.h"
#include "Ikon.h"
#include "Informacio.h"
#include "Pleasewait.h"
#include "Udm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  QApplication::setApplicationName(QStringLiteral("Morvalik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Morvalik"));
  QApplication::setOrganizationName(QStringLiteral("Duvozod"));
  controls::InstallFontSubstitutes();

  auto mainWindow = std::make_unique<QMainWindow>();
  mainWindow->setWindowTitle(QStringLiteral("Morvalik"));

  dm = new Tdm(&app);
  try {
    dm->Open();
  } catch (const EDatabaseError& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Morvalik"), e.message());
    return 0;
  } catch (const platform::DataSetError& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Morvalik"), e.message());
    return 0;
  }

  formInformacio = new TformInformacio(mainWindow.get());
  formPleaseWait = new TformPleaseWait(mainWindow.get());
  formBiztos = new TformBiztos(mainWindow.get());
  formIkon = new TformIkon(mainWindow.get());
  formIdoszakInput = new TformIdoszakInput(mainWindow.get());
  formFolyamatjelzo = new TformFolyamatjelzo(mainWindow.get());

  mainWindow->showMaximized();
  const int rc = app.exec();
  mainWindow.reset();
  return rc;
}
