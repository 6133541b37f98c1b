#include "Ugyfelcim.h"

#include "Udm.h"
#include "Uzenet.h"

namespace ugyfelcim {

using platform::ClientDataSet;

QVariant Fit(ClientDataSet& ds, const QString& field, const QString& text) {
  const int size = ds.fieldByName(field).def().size;
  return size > 0 ? text.left(size) : text;
}

void PostcodeToLocality(ClientDataSet& ds, const QString& postcodeField,
                        const QString& localityField) {
  if (!ds.isEditing()) return;
  const QString postcode = ds.fieldByName(postcodeField).asString();
  if (postcode.isEmpty()) return;
  uzenet::Guarded([&] {
    ClientDataSet& places = *dm->cdsHelyseg;
    if (!places.isActive()) places.open();
    if (places.locate(QStringLiteral("IRSZAM"), postcode, dm->LocateExact))
      ds.fieldByName(localityField)
          .setValue(Fit(ds, localityField, places.fieldByName(QStringLiteral("HELYSEG")).asString()));
  });
}

void CopyLocality(ClientDataSet& ds, const std::function<bool()>& pick,
                  const QString& postcodeField, const QString& localityField) {
  if (!pick || !pick()) return;
  ClientDataSet& places = *dm->cdsHelyseg;
  if (places.isEmpty() || !ds.isEditing()) return;
  ds.fieldByName(postcodeField)
      .setValue(Fit(ds, postcodeField, places.fieldByName(QStringLiteral("IRSZAM")).asString()));
  ds.fieldByName(localityField)
      .setValue(Fit(ds, localityField, places.fieldByName(QStringLiteral("HELYSEG")).asString()));
}

void BirthNameFromName(ClientDataSet& ds, const QString& shown) {
  if (!ds.isEditing() || !shown.isEmpty()) return;
  ds.fieldByName(QStringLiteral("SZULETESINEV")).setValue(ds.fieldByName(QStringLiteral("NEV")).value());
}

}  // namespace ugyfelcim
