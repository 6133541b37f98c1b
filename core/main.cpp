// The program's entry: application set-up, then the forms and data modules
// in their fixed order (each one instance in its global, kept for the whole
// run), then the message loop. The main window is created first and is the
// main form: the other forms are its children, and closing it (" Kilépés",
// a cancelled first login, a started update) ends the program.

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "Bejelentkezes.h"
#include "Biztos.h"
#include "FontSubstitutes.h"
#include "Folyamatjelzo.h"
#include "Fomenu.h"
#include "Idoszakinput.h"
#include "Ikon.h"
#include "Informacio.h"
#include "Pleasewait.h"
#include "Udm.h"
#include "Update.h"

namespace {

void ShowStartError(const QString& text) {
  QMessageBox::critical(nullptr, QStringLiteral("Morvalik"), text);
}

// Creates the forms and data modules in their order. Returns false when the
// data module cannot reach its database (the user has been told why).
bool CreateForms(QApplication& app) {
  // 1
  formFomenu = new TformFomenu;
  QWidget* owner = formFomenu;

  // 2: connects, upgrades the schema, opens the shared datasets.
  dm = new Tdm(&app);
  try {
    dm->Open();
  } catch (const EDatabaseError& e) {
    ShowStartError(e.message());
    return false;
  } catch (const platform::DataSetError& e) {
    ShowStartError(e.message());
    return false;
  }

  formInformacio = new TformInformacio(owner);          // 3
  formPleaseWait = new TformPleaseWait(owner);          // 4
  formBiztos = new TformBiztos(owner);                  // 5
  // 6  formNaploAdatlap
  // 7  formBNOInput
  // 8  formDolgozo
  // 9  formDolgozoAdatlap
  // 10 formJelszocsere
  // 11 formJogosultsag
  formIkon = new TformIkon(owner);                      // 12
  // 13 formOpcio
  // 14 dmfr
  // 15 formSql
  // 16 formUgyfelInputCheck
  formBejelentkezes = new TformBejelentkezes(owner);    // 17
  // 18 formSzolgaltatasNevAdatlap
  // 19 formTorzsadat
  // 20 formAlkalmazottAdatlap
  formIdoszakInput = new TformIdoszakInput(owner);      // 21
  // 22 formStatisztika
  // 23 formHelysegInput
  // 24 formHelysegAdatlap
  // 25 formNaplo
  // 26 formUgyfel
  // 27 formUgyfelAdatlap
  // 28 formStatisztikaEredmeny
  // 29 formSzolgaltatasAdatlap
  // 30 dml
  // 31 formNyomtatoAdatlap
  // 32 formNyomtato
  // 33 formNyomtatasBeallit
  // 34 formOrszagAdatlap
  // 35 formEletkorTartomanyAdatlap
  // 36 formBNOAdatlap
  // 37 formUgyfelTamAdatlap
  // 38 formUgyfelInput
  // 39 formLista
  // 40 formListaEredmeny
  // 41 formListaTetelAdatlap
  // 42 formListaTetelSorAdatlap
  // 43 formNegyedevesKimutatas
  // 44 formStatsemaAdatlap
  // 45 formStatsemaInput
  // 46 formUgyfelBNOAdatlap
  formUpdate = new TformUpdate(owner);                  // 47
  // 48 fromEvesKimutatas
  // 49 formUgyfelArchivum
  // 50 formAktivEllatottLista
  formFolyamatjelzo = new TformFolyamatjelzo(owner);    // 51
  // 52 formGondozasCsoportosNapiAdatlap
  // 53 formGondozasCsoportosUgyfelAdatlap
  // 54 dmd
  // 55 formDokumentumAdatlap
  // 56 formDokumentumtipusInput
  // 57 formDokumentumtipusAdatlap
  // 58 formUgyfel2
  // 59 formUgyfel2Adatlap
  return true;
}

// Frees the forms (the main window takes its children with it); the data
// modules go with the application.
void FreeForms() {
  delete formFomenu;
  formFomenu = nullptr;
  formInformacio = nullptr;
  formPleaseWait = nullptr;
  formBiztos = nullptr;
  formIkon = nullptr;
  formBejelentkezes = nullptr;
  formIdoszakInput = nullptr;
  formUpdate = nullptr;
  formFolyamatjelzo = nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  QApplication::setApplicationName(QStringLiteral("Morvalik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Morvalik"));
  QApplication::setOrganizationName(QStringLiteral("Duvozod"));
  controls::InstallFontSubstitutes();

  int rc = 0;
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
  FreeForms();
  return rc;
}
