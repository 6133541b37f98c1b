/*
 * Makes the program's forms and data modules and connects them. CreateMainWindow sets formFomenu,
 * which CreateForms then reads as the parent of every form it makes, so the two must run in that
 * order; the data modules go under moduleOwner instead. CreateForms ends in WireMenus, whose
 * lambdas capture nothing and reach the other forms through their globals only when an item or
 * hook is used. FreeForms deletes the main window alone and relies on the parent links to free the
 * rest, then nulls the globals so that no hook reaches a freed form.
 */
#include "Urlapok.h"

#include "Uzenet.h"
#include "Alkalmazas.h"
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
#include "Riportinditok.h"
#include "DBControl.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "Update.h"
#include "Alkalmazottadatlap.h"
#include "Bnodatlap.h"
#include "Bnoinput.h"
#include "Dolgozo.h"
#include "Dolgozoadatlap.h"
#include "Eletkortartomanydatlap.h"
#include "Helysegadatlap.h"
#include "Helyseginput.h"
#include "Jelszocsere.h"
#include "Jogosultsag.h"
#include "Nyomtato.h"
#include "Nyomtatoadatlap.h"
#include "Opcio.h"
#include "Orszagadatlap.h"
#include "Sql.h"
#include "Statisztika.h"
#include "Statisztikaeredmeny.h"
#include "Statsemaadatlap.h"
#include "Statsemainput.h"
#include "Szolgaltatasadatlap.h"
#include "Szolgaltatasnevadatlap.h"
#include "Torzsadat.h"
#include "Dokumentumadatlap.h"
#include "Dokumentumlap.h"
#include "Dokumentumtipusadatlap.h"
#include "Dokumentumtipusinput.h"
#include "Naplo.h"
#include "Naploadatlap.h"
#include "Udmd.h"
#include "Ugyfel.h"
#include "Ugyfel2.h"
#include "Ugyfel2adatlap.h"
#include "Ugyfeladatlap.h"
#include "Ugyfelarchivum.h"
#include "Ugyfelbnoadatlap.h"
#include "Ugyfelinput.h"
#include "Ugyfelinputcheck.h"
#include "Ugyfeltamadatlap.h"
#include "Aktivellatottlista.h"
#include "Eveskimutatas.h"
#include "Lista.h"
#include "Listaeredmeny.h"
#include "Listateteladatlap.h"
#include "Listatetelsoradatlap.h"
#include "Negyedeveskimutatas.h"

namespace urlapok {

// Sets the formFomenu global itself as well as returning it; callers that ignore the return value
// still get a main window that CreateForms can use as the parent.
TformFomenu* CreateMainWindow() {
  formFomenu = new TformFomenu;
  // What a control refuses (a text too long for its field, a number or a
  // date it cannot take) is told in the program's message box.
  platform::setDataErrorHandler([](QWidget*, const QString& text) { uzenet::Inform(text); });
  return formFomenu;
}

// The forms' parent is read from formFomenu, so CreateMainWindow must have run first; dm must also
// exist, since Tdml is made from it below. The trailing numbers continue the creation order after
// the main window (1) and dm (2).
void CreateForms(QObject* moduleOwner) {
  QWidget* owner = formFomenu;
  formInformacio = new TformInformacio(owner);          // 3
  formPleaseWait = new TformPleaseWait(owner);          // 4
  formBiztos = new TformBiztos(owner);                  // 5
  formNaploAdatlap = new TformNaploAdatlap(owner);  // 6
  formBNOInput = new TformBNOInput(owner);  // 7
  formDolgozo = new TformDolgozo(owner);  // 8
  formDolgozoAdatlap = new TformDolgozoAdatlap(owner);  // 9
  formJelszocsere = new TformJelszocsere(owner);  // 10
  formJogosultsag = new TformJogosultsag(owner);  // 11
  formIkon = new TformIkon(owner);                      // 12
  formOpcio = new TformOpcio(owner);  // 13
  // dmfr is owned by moduleOwner, not by the main window, so FreeForms neither deletes it nor
  // clears its global.
  dmfr = new Tdmfr(moduleOwner);                               // 14
  formSql = new TformSql(owner);  // 15
  formUgyfelInputCheck = new TformUgyfelInputCheck(owner);  // 16
  formBejelentkezes = new TformBejelentkezes(owner);    // 17
  formSzolgaltatasNevAdatlap = new TformSzolgaltatasNevAdatlap(owner);  // 18
  formTorzsadat = new TformTorzsadat(owner);  // 19
  formAlkalmazottAdatlap = new TformAlkalmazottAdatlap(owner);  // 20
  formIdoszakInput = new TformIdoszakInput(owner);      // 21
  formStatisztika = new TformStatisztika(owner);  // 22
  formHelysegInput = new TformHelysegInput(owner);  // 23
  formHelysegAdatlap = new TformHelysegAdatlap(owner);  // 24
  formNaplo = new TformNaplo(owner);  // 25
  formUgyfel = new TformUgyfel(owner);  // 26
  formUgyfelAdatlap = new TformUgyfelAdatlap(owner);  // 27
  formStatisztikaEredmeny = new TformStatisztikaEredmeny(owner);  // 28
  formSzolgaltatasAdatlap = new TformSzolgaltatasAdatlap(owner);  // 29
  // Built on dm, which must be set by now; its DataModuleCreate runs at once, so every form made
  // after this line finds the module set up.
  dml = new Tdml(dm, moduleOwner);                             // 30
  dml->DataModuleCreate();
  formNyomtatoAdatlap = new TformNyomtatoAdatlap(owner);  // 31
  formNyomtato = new TformNyomtato(owner);  // 32
  formNyomtatasBeallit = new TformNyomtatasBeallit(owner);  // 33
  formOrszagAdatlap = new TformOrszagAdatlap(owner);  // 34
  formEletkorTartomanyAdatlap = new TformEletkorTartomanyAdatlap(owner);  // 35
  formBNOAdatlap = new TformBNOAdatlap(owner);  // 36
  formUgyfelTamAdatlap = new TformUgyfelTamAdatlap(owner);  // 37
  formUgyfelInput = new TformUgyfelInput(owner);  // 38
  formLista = new TformLista(owner);  // 39
  formListaEredmeny = new TformListaEredmeny(owner);  // 40
  formListaTetelAdatlap = new TformListaTetelAdatlap(owner);  // 41
  formListaTetelSorAdatlap = new TformListaTetelSorAdatlap(owner);  // 42
  formNegyedevesKimutatas = new TformNegyedevesKimutatas(owner);  // 43
  formStatsemaAdatlap = new TformStatsemaAdatlap(owner);  // 44
  formStatsemaInput = new TformStatsemaInput(owner);  // 45
  formUgyfelBNOAdatlap = new TformUgyfelBNOAdatlap(owner);  // 46
  formUpdate = new TformUpdate(owner);                  // 47
  fromEvesKimutatas = new TfromEvesKimutatas(owner);  // 48
  formUgyfelArchivum = new TformUgyfelArchivum(owner);  // 49
  formAktivEllatottLista = new TformAktivEllatottLista(owner);  // 50
  formFolyamatjelzo = new TformFolyamatjelzo(owner);    // 51
  formGondozasCsoportosNapiAdatlap = new TformGondozasCsoportosNapiAdatlap(owner);      // 52
  formGondozasCsoportosUgyfelAdatlap = new TformGondozasCsoportosUgyfelAdatlap(owner);  // 53
  // Also owned by moduleOwner and left out of FreeForms, like dmfr and dml.
  dmd = new Tdmd(moduleOwner);  // 54
  formDokumentumAdatlap = new TformDokumentumAdatlap(owner);  // 55
  formDokumentumtipusInput = new TformDokumentumtipusInput(owner);  // 56
  formDokumentumtipusAdatlap = new TformDokumentumtipusAdatlap(owner);  // 57
  formUgyfel2 = new TformUgyfel2(owner);  // 58
  formUgyfel2Adatlap = new TformUgyfel2Adatlap(owner);  // 59
  // Runs only after every form exists, so the final CheckOpeners sees the whole program. An
  // exception thrown there leaves CreateForms and, as a std::exception, is caught in main, which
  // shows it as a start error and ends with a non-zero status.
  WireMenus();
}

void WireMenus() {
  // The lambda reads formUgyfel when the item is chosen, not when it is wired, so it uses whatever
  // the global holds at that moment.
  TformFomenu::SetOpener(TformFomenu::Item::Radezidttnyilvntarts1, [] { formUgyfel->Execute(); });
  TformFomenu::SetOpener(TformFomenu::Item::Vrlistanyilvntarts1, [] { formUgyfel2->Execute(); });
  // Passes 0 where openCareDiary below passes the chosen client's id.
  TformFomenu::SetOpener(TformFomenu::Item::Gondozsoknyilvntartsa1, [] { formNaplo->Execute(0); });
  // What the forms of one folder ask of another's.
  TformUgyfel::openCareDiary = [](int clientId) { formNaplo->Execute(clientId); };
  TformUgyfelInput::newClient = [] { formUgyfel->NewClient(); };
  TformGondozasCsoportosUgyfelAdatlap::clientPicker = [] { return formUgyfelInput->Execute(); };
  // Each empty string becomes a null QVariant and every other value stays text: {"12", ""} reaches
  // PrintReport as {"12", null}.
  TformNaplo::printReport = [](ReportId reportId, const QStringList& values) {
    QVariantList v;
    for (const QString& t : values) v << (t.isEmpty() ? QVariant() : QVariant(t));
    formNyomtatasBeallit->PrintReport(reportId, v);
  };
  TDokumentumLap::InstallIntoClientSheet();
  // The yearly and quarterly reports, the active clients, and the editor
  // of user-defined lists behind the options dialog.
  TformFomenu::SetOpener(TformFomenu::Item::veskimutatsksztse1, [] { fromEvesKimutatas->Execute(); });
  TformFomenu::SetOpener(TformFomenu::Item::Negyedvesjelentsksztse1,
                         [] { formNegyedevesKimutatas->Execute(); });
  TformFomenu::SetOpener(TformFomenu::Item::Aktvelltottaklistja1,
                         [] { formAktivEllatottLista->Execute(); });
  TformOpcio::OpenListEditor = [] { formLista->Execute(); };
  TformFomenu::SetOpener(TformFomenu::Item::Napibontsban1,
                         [] { formGondozasCsoportosNapiAdatlap->Execute(); });
  TformFomenu::SetOpener(TformFomenu::Item::Radezidttanknt1,
                         [] { formGondozasCsoportosUgyfelAdatlap->Execute(false); });
  // The report launchers of "Lekérdezések" (and the " Eseménynapló " button).
  for (const riportinditok::Launcher& l : riportinditok::Launchers())
    TformFomenu::SetOpener(l.item, l.run);
  // The general query and the saved queries.
  TformStatisztika::InstallIntoMainWindow();
  // Every item of the main window has its window: a program put together
  // without one of them does not start.
  TformFomenu::CheckOpeners();
}

// Every form was made as a child of formFomenu, so this one delete frees them all and the lines
// that follow only clear dangling pointers. dm, dmfr, dml and dmd are not touched. A second call
// deletes a null pointer and does nothing more.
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
  formNaploAdatlap = nullptr;
  formBNOInput = nullptr;
  formDolgozo = nullptr;
  formDolgozoAdatlap = nullptr;
  formJelszocsere = nullptr;
  formJogosultsag = nullptr;
  formOpcio = nullptr;
  formSql = nullptr;
  formUgyfelInputCheck = nullptr;
  formSzolgaltatasNevAdatlap = nullptr;
  formTorzsadat = nullptr;
  formAlkalmazottAdatlap = nullptr;
  formHelysegInput = nullptr;
  formHelysegAdatlap = nullptr;
  formNaplo = nullptr;
  formUgyfel = nullptr;
  formUgyfelAdatlap = nullptr;
  formSzolgaltatasAdatlap = nullptr;
  formNyomtatoAdatlap = nullptr;
  formNyomtato = nullptr;
  formOrszagAdatlap = nullptr;
  formEletkorTartomanyAdatlap = nullptr;
  formBNOAdatlap = nullptr;
  formUgyfelTamAdatlap = nullptr;
  formUgyfelInput = nullptr;
  formUgyfelBNOAdatlap = nullptr;
  formUgyfelArchivum = nullptr;
  formDokumentumAdatlap = nullptr;
  formDokumentumtipusInput = nullptr;
  formDokumentumtipusAdatlap = nullptr;
  formUgyfel2 = nullptr;
  formUgyfel2Adatlap = nullptr;
  formLista = nullptr;
  formListaEredmeny = nullptr;
  formListaTetelAdatlap = nullptr;
  formListaTetelSorAdatlap = nullptr;
  formNegyedevesKimutatas = nullptr;
  fromEvesKimutatas = nullptr;
  formAktivEllatottLista = nullptr;
  formStatisztika = nullptr;
  formStatisztikaEredmeny = nullptr;
  formStatsemaAdatlap = nullptr;
  formStatsemaInput = nullptr;
}

}  // namespace urlapok
