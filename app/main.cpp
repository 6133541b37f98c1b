// The program's entry: application set-up, then the forms and data modules
// in their fixed order (each one instance in its global, kept for the whole
// run), then the message loop. The main window is created first and is the
// main form: the other forms are its children, and closing it (" Kilépés",
// a cancelled first login, a started update) ends the program.

#include <QApplication>

#include "Leallitas.h"
#include "Uzenet.h"
#include <QMessageBox>
#include <exception>
#include <memory>

#include "Alkalmazas.h"
#include "Fomenu.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "Urlapok.h"

namespace {

void ShowStartError(const QString& text) {
  QMessageBox::critical(nullptr, QStringLiteral("Morvalik"), text);
}

// Creates the forms and data modules in their order. Returns false when the
// data module cannot reach its database (the user has been told why).
bool CreateForms(QApplication& app) {
  urlapok::CreateMainWindow();  // 1

  // 2: connects, upgrades the schema, opens the shared datasets.
  dm = new Tdm(&app);
  uzenet::ConnectDataModule(*dm);
  try {
    dm->Open();
    // The database client has put in its own signal and exit handlers
    // while connecting; ours go in after them.
    leallitas::Install();
  } catch (const EDatabaseError& e) {
    ShowStartError(e.message());
    return false;
  } catch (const platform::DataSetError& e) {
    ShowStartError(e.message());
    return false;
  }

  urlapok::CreateForms(&app);  // 3 .. 59
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  uzenet::Application app(argc, argv);
  alkalmazas::SetUp(app);
  controls::InstallFontSubstitutes();
  leallitas::Install();

  // A start that cannot reach its database ends with a non-zero status.
  int rc = 1;
  try {
    if (CreateForms(app)) {
      // The first activation of the main window maximises it and logs in.
      formFomenu->show();
      rc = app.exec();
    }
  } catch (const platform::DataSetError& e) {
    ShowStartError(e.message());
  } catch (const EDatabaseError& e) {
    ShowStartError(e.message());
  } catch (const std::exception& e) {
    ShowStartError(QString::fromUtf8(e.what()));
  }
  urlapok::FreeForms();
  if (const int sig = leallitas::RequestedBy()) rc = 128 + sig;
  return rc;
}
