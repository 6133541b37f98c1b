#pragma once
// The address and name fields the client sheet and the waiting-list sheet
// share: the locality from a typed postcode, the locality picker's choice,
// the birth name taken from the name.

#include <QString>
#include <QVariant>
#include <functional>

#include "ClientDataSet.h"

namespace ugyfelcim {

// The text cut to the size of the dataset's field.
QVariant Fit(platform::ClientDataSet& ds, const QString& field, const QString& text);

// Leaving a postcode box: the locality of the postcode, when the places
// know it. A failure reading the places is told; the row is left as it is.
void PostcodeToLocality(platform::ClientDataSet& ds, const QString& postcodeField,
                        const QString& localityField);

// The postcode and locality chosen in the locality picker (`pick` says
// whether one was chosen; the places' current row holds it).
void CopyLocality(platform::ClientDataSet& ds, const std::function<bool()>& pick,
                  const QString& postcodeField, const QString& localityField);

// Entering an empty birth-name box (`shown` is its text): it takes the name.
void BirthNameFromName(platform::ClientDataSet& ds, const QString& shown);

}  // namespace ugyfelcim
