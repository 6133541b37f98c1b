#pragma once
// The report data module: the names under which the report templates reach
// the program's datasets ("frdsNaplo" -> dm->cdsNaplo, "frdsOpcio" ->
// dm->cdsOpcio, "frdsGondozasNapi" -> dml->cdsGondozasNapi ...; names match
// without regard to case), and the general report rptAltalanos, which
// prints the agreement form of a client (report 6) from a rich-text
// template, its [NEV], [TAJSZAM], [BNO_KOD] ... filled from the current row
// of dml->cdsRadezidttAdatok.
//
// The module is made before dml and the yearly report form: a name is
// resolved to its dataset each time Bindings() is asked, so a dataset made
// later is found as soon as its module exists. The yearly report form hands
// its five datasets over with SetEvesKimutatasDataSets.
//
//   platform::report::Report report;
//   report.setBindings(dmfr->Bindings());
//   report.load(path);
//
// One instance, dmfr, made at start-up.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "report/Report.h"

namespace platform {
class ClientDataSet;
}

class Tdmfr : public QObject {
  Q_OBJECT

 public:
  using ClientDataSet = platform::ClientDataSet;

  explicit Tdmfr(QObject* parent = nullptr);
  ~Tdmfr() override;

  // The report dataset names, as the templates write them.
  static QStringList WrapperNames();

  // The dataset behind a report dataset name (case ignored), or null when
  // the name is unknown or its module does not exist (yet).
  ClientDataSet* DataSetOf(const QString& name) const;

  // The names bound to the datasets that exist now; valid until the next
  // call or the module's end.
  const platform::report::DataBindings* Bindings();

  // The datasets of the yearly report form ("frdsEvesKimutatas",
  // "frdsEvesKimutatas1" ... "frdsEvesKimutatas4"); null unbinds.
  void SetEvesKimutatasDataSets(ClientDataSet* adatok, ClientDataSet* adatok1,
                                ClientDataSet* adatok2, ClientDataSet* adatok3,
                                ClientDataSet* adatok4);

  // The general report with its stored layout: one page whose rich-text
  // object richSzoveg (on a band that breaks across pages) takes the
  // agreement template, and the variable Sorszam. It lives as long as the
  // module; the print dialog reloads richSzoveg at each run.
  platform::report::Report* rptAltalanos() const { return rptAltalanos_.get(); }
  // Puts the stored layout back into rptAltalanos.
  void LoadGeneralLayout();

  // The general report's variable getter: a variable named like a field of
  // dml->cdsRadezidttAdatok (case ignored) takes that field's value in its
  // current row (NULL as an empty text); any other keeps its value.
  void rptAltalanosGetValue(const QString& varName, QVariant& value);

 private:
  std::unique_ptr<platform::report::Report> rptAltalanos_;
  platform::report::DataBindings bindings_;
  QHash<QString, QPointer<ClientDataSet>> evesKimutatas_;  // upper-case names
};

extern Tdmfr* dmfr;
