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
#include "Gondozascsoportosnapiadatlap.h"
#include "Gondozascsoportosugyfeladatlap.h"
#include "Idoszakinput.h"
#include "Ikon.h"
#include "Informacio.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "DBControl.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "Update.h"

namespace {

void ShowStartError(const QString& text) {
  QMessageBox::critical(nullptr, QStringLiteral("Morvalik"), text);
}

// The main window opens the forms of the client and report folders through
// openers registered here.
void WireMenus() {
  TformFomenu::SetOpener(QStringLiteral("Napibontsban1"),
                         [] { formGondozasCsoportosNapiAdatlap->Execute(); });
  TformFomenu::SetOpener(QStringLiteral("Radezidttanknt1"),
                         [] { formGondozasCsoportosUgyfelAdatlap->Execute(false); });
}

// Creates the forms and data modules in their order. Returns false when the
// data module cannot reach its database (the user has been told why).
bool CreateForms(QApplication& app) {
  // 1
  formFomenu = new TformFomenu;
  QWidget* owner = formFomenu;
  // A value a data-aware control cannot store is reported like the data
  // module's own messages.
  platform::setDataErrorHandler([](QWidget*, const QString& text) {
    if (dm) dm->message(text);
  });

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
  dmfr = new Tdmfr(&app);                               // 14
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
  dml = new Tdml(dm, &app);                             // 30
  dml->DataModuleCreate();
  // 31 formNyomtatoAdatlap
  // 32 formNyomtato
  formNyomtatasBeallit = new TformNyomtatasBeallit(owner);  // 33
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
  formGondozasCsoportosNapiAdatlap = new TformGondozasCsoportosNapiAdatlap(owner);      // 52
  formGondozasCsoportosUgyfelAdatlap = new TformGondozasCsoportosUgyfelAdatlap(owner);  // 53
  // 54 dmd
  // 55 formDokumentumAdatlap
  // 56 formDokumentumtipusInput
  // 57 formDokumentumtipusAdatlap
  // 58 formUgyfel2
  // 59 formUgyfel2Adatlap
  WireMenus();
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
  formNyomtatasBeallit = nullptr;
  formGondozasCsoportosNapiAdatlap = nullptr;
  formGondozasCsoportosUgyfelAdatlap = nullptr;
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
