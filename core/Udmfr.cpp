/*
 * Resolves the report templates' dataset names to live datasets through a fixed table, each entry
 * leading to a dataset of dm, of dml, or to one of the five yearly-report datasets kept in a hash.
 * DataSetOf does the lookup anew on each call, and Bindings builds the report's binding list from
 * it, leaving out names whose dataset does not exist. The constructor makes rptAltalanos and loads
 * its embedded layout, whose variable getter reads the current row of dml's client-data dataset.
 */
#include "Udmfr.h"

#include "ClientDataSet.h"
#include "Udm.h"
#include "Udml.h"

using platform::ClientDataSet;

// The destructor resets it only while it still names the instance being destroyed.
Tdmfr* dmfr = nullptr;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Where each report dataset name leads: a dataset of dm, of dml, or of the
// yearly report form. Table order.
enum class Owner { Dm, Dml, Eves };
// One row of the table: the template's name, the module that owns the dataset, and the dataset's
// object name there (null for the yearly-report entries, which are found by their own name).
struct Wrapper {
  const char* name;
  Owner owner;
  const char* dataSet;
};

const Wrapper kWrappers[] = {
    {"frdsGondozasReszletes", Owner::Dml, "cdsGondozasReszletes"},
    {"frdsRadezidtt", Owner::Dml, "cdsRadezidtt"},
    {"frdsSzolgaltatas", Owner::Dml, "cdsSzolgaltatas"},
    {"FRdsGondozasReszletesOssz", Owner::Dml, "cdsGondozasReszletesOssz"},
    {"frdsHonap", Owner::Dml, "cdsHonap"},
    {"frdsGondozasNapi", Owner::Dml, "cdsGondozasNapi"},
    {"frdsGondozasNapiFej", Owner::Dml, "cdsGondozasNapiFej"},
    {"frdsGondozasNapiOssz", Owner::Dml, "cdsGondozasNapiOssz"},
    {"frdsAlkalmazott", Owner::Dml, "cdsAlkalmazott"},
    {"frdsStat", Owner::Dm, "cdsStat"},
    {"frdsGondozasNegyedev", Owner::Dml, "cdsGondozasNegyedev"},
    {"frdsOpcio", Owner::Dm, "cdsOpcio"},
    {"frdsRadezidttAdatok", Owner::Dml, "cdsRadezidttAdatok"},
    {"frdsNaplo", Owner::Dm, "cdsNaplo"},
    {"frdsListaEredmeny", Owner::Dml, "cdsListaEredmeny"},
    {"frdsLista", Owner::Dm, "cdsLista"},
    {"frdsAktivEllatottak", Owner::Dml, "cdsAktivEllatottak"},
    {"frdsEvesKimutatas", Owner::Eves, nullptr},
    {"frdsEvesKimutatas1", Owner::Eves, nullptr},
    {"frdsEvesKimutatas2", Owner::Eves, nullptr},
    {"frdsEvesKimutatas3", Owner::Eves, nullptr},
    {"frdsEvesKimutatas4", Owner::Eves, nullptr},
    {"frdsNappaliEsemenynaplo", Owner::Dml, "cdsNappaliEsemenynaplo"},
    {"frdsNapplaiHaviOsszesito", Owner::Dml, "cdsNapplaiHaviOsszesito"},
    {"frdsNappaliEsemenynaploHavi", Owner::Dml, "cdsNappaliEsemenynaploHavi"},
    {"frdsNappaliEsemenynaploEves", Owner::Dml, "cdsNappaliEsemenynaploEves"},
};

// Unlike dml's FindDataSet, the object name must match exactly, case included; null when dm does
// not exist or has no such dataset.
ClientDataSet* dmDataSet(const QString& name) {
  if (!dm) return nullptr;
  for (ClientDataSet* ds : dm->DataSets())
    if (ds->objectName() == name) return ds;
  return nullptr;
}

// The general report's stored layout: the agreement form, a rich text
// that runs over as many pages as it needs.
const char kGeneralLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="rptAltalanos" fontName="Arial" fontSize="10">
  <variables>
    <variable name="Sorszam" value=""/>
  </variables>
  <page name="Page1" paper="A4" leftMargin="20" rightMargin="20" topMargin="15" bottomMargin="15">
    <data name="MasterData1" height="10" allowSplit="true">
      <rich name="richSzoveg" width="170" height="10"/>
    </data>
    <pageFooter name="PageFooter1" height="8">
      <memo name="memoOldal" top="2" width="170" height="5" align="right" fontSize="8">[Page#]. oldal</memo>
    </pageFooter>
  </page>
</report>
)";

}  // namespace

// The report is made before LoadGeneralLayout, which dereferences it; the bindings taken there
// hold only the modules that exist at this point.
Tdmfr::Tdmfr(QObject* parent) : QObject(parent) {
  setObjectName(S("dmfr"));
  rptAltalanos_ = std::make_unique<platform::report::Report>();
  LoadGeneralLayout();
}

Tdmfr::~Tdmfr() {
  if (dmfr == this) dmfr = nullptr;
}

QStringList Tdmfr::WrapperNames() {
  QStringList out;
  for (const Wrapper& w : kWrappers) out << QString::fromLatin1(w.name);
  return out;
}

ClientDataSet* Tdmfr::DataSetOf(const QString& name) const {
  const QString wanted = name.trimmed();
  for (const Wrapper& w : kWrappers) {
    // The first entry whose name matches, case ignored, decides; an unknown name falls through to
    // the null at the end.
    if (wanted.compare(QLatin1StringView(w.name), Qt::CaseInsensitive) != 0) continue;
    switch (w.owner) {
      case Owner::Dm: return dmDataSet(QString::fromLatin1(w.dataSet));
      case Owner::Dml: return dml ? dml->FindDataSet(QString::fromLatin1(w.dataSet)) : nullptr;
      // Keyed by the upper-cased name, as SetEvesKimutatasDataSets stores them:
      // "frdsEvesKimutatas2" looks up FRDSEVESKIMUTATAS2. The QPointer gives null once that
      // dataset is destroyed, and a key never set gives null too.
      case Owner::Eves: return evesKimutatas_.value(wanted.toUpper()).data();
    }
  }
  return nullptr;
}

const platform::report::DataBindings* Tdmfr::Bindings() {
  // Cleared and refilled on each call, so a pointer returned earlier sees the new list.
  bindings_ = platform::report::DataBindings();
  for (const Wrapper& w : kWrappers) {
    const QString name = QString::fromLatin1(w.name);
    if (ClientDataSet* ds = DataSetOf(name)) bindings_.add(name, ds);
  }
  return &bindings_;
}

void Tdmfr::SetEvesKimutatasDataSets(ClientDataSet* adatok, ClientDataSet* adatok1,
                                     ClientDataSet* adatok2, ClientDataSet* adatok3,
                                     ClientDataSet* adatok4) {
  ClientDataSet* const list[] = {adatok, adatok1, adatok2, adatok3, adatok4};
  for (int i = 0; i < 5; ++i) {
    // Index 0 gets no suffix and 1 to 4 get their digit, matching the five Eves names of the
    // table.
    const QString key = S("FRDSEVESKIMUTATAS") + (i == 0 ? QString() : QString::number(i));
    evesKimutatas_.insert(key, list[i]);
  }
}

void Tdmfr::LoadGeneralLayout() {
  rptAltalanos_->loadFromData(QByteArray(kGeneralLayout), S("rptAltalanos"));
  // The bindings are taken once here; a module made later reaches this report only when the layout
  // is loaded again.
  rptAltalanos_->setBindings(Bindings());
  rptAltalanos_->setVariableGetter(
      [this](const QString& name, QVariant& value) { rptAltalanosGetValue(name, value); });
}

void Tdmfr::rptAltalanosGetValue(const QString& varName, QVariant& value) {
  if (!dml) return;
  ClientDataSet* ds = dml->cdsRadezidttAdatok;
  const QString name = varName.trimmed().toUpper();
  // The value is left untouched when dml is missing, the name is not a field, or the dataset is
  // closed or empty.
  if (ds->fieldIndex(name) < 0) return;
  if (!ds->isActive() || ds->isEmpty()) return;
  const platform::Field f = ds->fieldByName(name);
  // an empty value must still count as given
  value = f.isNull() ? QVariant(QString()) : f.value();
}
