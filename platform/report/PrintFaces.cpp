#include "PrintFaces.h"

#include <QFontInfo>
#include <QStringList>

#include "Report.h"

namespace platform::report::faces {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

// The families of each face's metrics, in lower case (a rich text written
// on a Windows machine may name the Central European variant, "Arial CE").
const char* const kSansFamilies[] = {"arial", "helvetica", "arimo", "liberation sans"};
const char* const kSerifFamilies[] = {"times new roman", "times", "tinos", "liberation serif"};
const char* const kMonoFamilies[] = {"courier new", "courier", "cousine", "liberation mono"};

template <size_t N>
bool among(const QString& name, const char* const (&families)[N]) {
  for (const char* f : families)
    if (name == QLatin1StringView(f)) return true;
  return false;
}

}  // namespace

QString printFace(const QString& family, Kind kind) {
  QString name = family.trimmed().toLower();
  for (const char* variant : {" ce", " cyr", " baltic", " greek", " tur"})
    if (name.endsWith(QLatin1StringView(variant))) name.chop(qsizetype(qstrlen(variant)));
  if (among(name, kSansFamilies)) return kSans;
  if (among(name, kSerifFamilies)) return kSerif;
  if (among(name, kMonoFamilies)) return kMono;
  switch (kind) {
    case Kind::Serif:
      return kSerif;
    case Kind::Mono:
      return kMono;
    case Kind::Sans:
    case Kind::Unknown:
      break;
  }
  return kSans;
}

QFont printFont(const QString& family, Kind kind) {
  QFont f;
  f.setFamilies({printFace(family, kind)});
  return f;
}

void requireInstalled() {
  // Asked by their exact names, the faces are what the machine gives only
  // when they are installed; otherwise it gives another face in their place.
  static const QStringList missing = [] {
    QStringList out;
    for (const QString& face : {kSans, kSerif, kMono}) {
      QFont f;
      f.setFamilies({face});
      if (QFontInfo(f).family().compare(face, Qt::CaseInsensitive) != 0) out << face;
    }
    return out;
  }();
  if (missing.isEmpty()) return;
  throw ReportError(
      QStringLiteral(
          "A nyomtatványok betűkészlete (%1) nincs telepítve ezen a gépen: más betűkészlettel a "
          "lapok elrendezése eltérne a tervezettől.\n"
          "Telepítse a fonts-liberation2 csomagot (rendszergazdaként: apt-get install "
          "fonts-liberation2), majd indítsa újra a programot.")
          .arg(missing.join(QStringLiteral(", "))));
}

}  // namespace platform::report::faces
