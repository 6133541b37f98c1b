#pragma once
// The address and name fields the client sheet and the waiting-list sheet
// share: the locality from a typed postcode, the locality picker's choice,
// the birth name taken from the name. A locality name longer than the
// client's column is not cut: the user is told, as when typing it, and
// the address stays as it was.

#include <QString>
#include <QVariant>
#include <functional>

#include "ClientDataSet.h"

namespace platform {
class DBEdit;
}

namespace ugyfelcim {

// Leaving a postcode box: the locality of the postcode, when the places
// know it, into the field `locality` shows. A failure reading the places
// is told; the row is left as it is.
void PostcodeToLocality(platform::ClientDataSet& ds, const QString& postcodeField,
                        platform::DBEdit* locality);

// The postcode and locality chosen in the locality picker (`pick` says
// whether one was chosen; the places' current row holds it), the locality
// into the field `locality` shows.
void CopyLocality(platform::ClientDataSet& ds, const std::function<bool()>& pick,
                  const QString& postcodeField, platform::DBEdit* locality);

// Entering an empty birth-name box (`shown` is its text): it takes the name.
void BirthNameFromName(platform::ClientDataSet& ds, const QString& shown);

}  // namespace ugyfelcim
