// The test programs of the program's folders start as the program does:
// its start-up set-up runs while the application object is made, before
// any test makes a form, so the forms under test get what the whole
// program gets there (the Hungarian locale and texts, the keys and the
// look every window shares).

#include <QCoreApplication>

#include "Alkalmazas.h"

namespace {

void StartAsTheProgramDoes() { alkalmazas::SetUp(*QCoreApplication::instance()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAsTheProgramDoes)
