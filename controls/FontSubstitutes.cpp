#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace controls {

void InstallFontSubstitutes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Tahoma and MS Sans Serif are narrow faces: the condensed DejaVu keeps
  // a 60-character line within the widths the forms were laid out for.
  // Arial Black is wide and heavy: DejaVu Sans in its bold face.
  const QStringList narrow = {QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("Liberation Sans Narrow"),
                              QStringLiteral("Liberation Sans")};
  const QStringList wide = {QStringLiteral("DejaVu Sans"),
                            QStringLiteral("Liberation Sans")};
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), narrow);
  QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), narrow);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), narrow);
  QFont::insertSubstitutions(QStringLiteral("Arial Black"), wide);
}

}  // namespace controls
