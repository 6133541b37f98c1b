#include "Alkalmazas.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "FocusStyle.h"
#include "ProgramKeys.h"
#include "FreshWindowClicks.h"

namespace alkalmazas {

bool SetUp(QCoreApplication& app) {
  const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
  QLocale::setDefault(hungarian);
  QCoreApplication::setApplicationName(QStringLiteral("Morvalik"));
  QCoreApplication::setOrganizationName(QStringLiteral("Duvozod"));
  // What every window shares, installed once per application however
  // often this is called: Enter on a focused button, the radio groups' Tab
  // stops and the look of the focused button; a window a click opens does
  // not take that double click's second click.
  static const char* const kShared = "radezidSharedBehaviour";
  if (!app.property(kShared).toBool()) {
    if (auto* widgets = qobject_cast<QApplication*>(&app)) {
      programkeys::Install(*widgets);
      focusstyle::Install(*widgets);
    }
    freshwindowclicks::Install(app);
    app.setProperty(kShared, true);
  }

  // once per application, however often it is called
  static const char* const kProperty = "radezidQtTranslator";
  if (app.property(kProperty).toBool()) return true;
  auto* translator = new QTranslator(&app);
  if (!translator->load(hungarian, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  app.setProperty(kProperty, true);
  return true;
}

}  // namespace alkalmazas
