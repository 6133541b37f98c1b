#pragma once
// The faces printouts are set in. The templates are designed in Arial, and
// rich texts name Arial, Times New Roman or Courier New; a printout is set
// in Liberation Sans, Serif or Mono instead, faces with the same widths and
// line spacing, asked for by their exact names, so that its pages are laid
// out the same on every machine whatever other fonts it has (asking for
// "Arial" gets whatever the machine's font configuration puts in its place:
// DejaVu Sans, Nimbus Sans ...). Debian ships them in fonts-liberation2.
//
// The forms' own faces (Tahoma, MS Sans Serif) are another matter:
// controls/FontSubstitutes.h.

#include <QFont>
#include <QString>

namespace platform::report::faces {

// What a rich text's font table says of a face besides its name.
enum class Kind { Unknown, Sans, Serif, Mono };

// The face a text given in `family` is printed in: Arial (Arial CE,
// Helvetica ...) in Liberation Sans, Times New Roman (Times ...) in
// Liberation Serif, Courier New (Courier ...) in Liberation Mono, and a
// family of none of these by its kind, Liberation Sans when that is not
// known. The print faces are themselves.
QString printFace(const QString& family, Kind kind = Kind::Unknown);

// A font of the print face of `family` (no size set).
QFont printFont(const QString& family, Kind kind = Kind::Unknown);

// Throws ReportError with a message for the user when a print face is
// not installed on this machine (a printout would be laid out in another
// face); checked once, the answer kept.
void requireInstalled();

}  // namespace platform::report::faces
