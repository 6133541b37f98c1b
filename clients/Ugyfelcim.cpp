/*
 * Three address and name helpers act on the current row of whatever dataset is passed, and each
 * one does nothing unless that row is being edited. Locality names come from dm.cdsHelyseg. A name
 * is written only when platform::TextFitsOrTell accepts it for the target edit.
 */
#include "Ugyfelcim.h"

#include "DBControl.h"
#include "DBEdit.h"
#include "Udm.h"
#include "Uzenet.h"

namespace ugyfelcim {

using platform::ClientDataSet;

void PostcodeToLocality(ClientDataSet& ds, const QString& postcodeField, platform::DBEdit* locality) {
  if (!ds.isEditing()) return;
  const QString postcode = ds.fieldByName(postcodeField).asString();
  // With an empty postcode nothing is looked up, and the locality stays as it was.
  if (postcode.isEmpty()) return;
  uzenet::Guarded([&] {
    ClientDataSet& places = *dm->cdsHelyseg;
    if (!places.isActive()) places.open();
    // Without an exact postcode match, the locality keeps whatever was typed.
    if (!places.locate(QStringLiteral("IRSZAM"), postcode, dm->LocateExact)) return;
    const QString name = places.fieldByName(QStringLiteral("HELYSEG")).asString();
    if (platform::TextFitsOrTell(locality, name))
      ds.fieldByName(locality->dataField()).setValue(name);
  });
}

void CopyLocality(ClientDataSet& ds, const std::function<bool()>& pick,
                  const QString& postcodeField, platform::DBEdit* locality) {
  // A missing picker or a cancelled choice leaves the row unchanged.
  if (!pick || !pick()) return;
  ClientDataSet& places = *dm->cdsHelyseg;
  if (places.isEmpty() || !ds.isEditing()) return;
  // the choice as a whole: a postcode never stands beside another place's name
  const QString name = places.fieldByName(QStringLiteral("HELYSEG")).asString();
  if (!platform::TextFitsOrTell(locality, name)) return;
  // The postcode and the name are written only after the name has passed the fit check.
  ds.fieldByName(postcodeField).setValue(places.fieldByName(QStringLiteral("IRSZAM")).asString());
  ds.fieldByName(locality->dataField()).setValue(name);
}

void BirthNameFromName(ClientDataSet& ds, const QString& shown) {
  // Only an empty box is filled; a birth name already shown is kept. NEV's value is copied as it
  // stands, NULL included.
  if (!ds.isEditing() || !shown.isEmpty()) return;
  ds.fieldByName(QStringLiteral("SZULETESINEV")).setValue(ds.fieldByName(QStringLiteral("NEV")).value());
}

}  // namespace ugyfelcim
