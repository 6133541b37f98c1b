#pragma once
// Text measuring and the layout units of the engine. Layout happens in
// units of 1/720 inch (a tenth of a point) whatever the output device, so
// that the same text wraps the same way on screen, paper and in files;
// painting scales these units to the device.

#include <QFont>
#include <QString>
#include <QStringList>

#include "ReportObjects.h"

class QPaintDevice;

namespace platform::report::metrics {

constexpr double kUnitsPerInch = 720.0;
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
constexpr double kUnitsPerPoint = 10.0;

inline double mmToUnits(double mm) { return mm * kUnitsPerMm; }
inline double unitsToMm(double u) { return u / kUnitsPerMm; }
inline double pointsToMm(double pt) { return pt * 25.4 / 72.0; }

// The font of a style, in the print face of its family (PrintFaces.h),
// sized in layout units (pixel size = points x 10).
QFont font(const TextStyle& style);
// The same for a font given in points (rich text).
QFont fontInUnits(const QFont& pointFont);

// A 720 dpi device that rich-text documents are laid out on.
QPaintDevice* layoutDevice();

struct Wrapped {
  QStringList lines;
  double lineHeight = 0;  // mm
  double ascent = 0;      // mm
};
// Breaks the text into lines no wider than widthMm (at word boundaries,
// inside a word only when it does not fit alone); line breaks in the text
// are kept. Without word wrap only the line breaks count.
Wrapped wrap(const QString& text, const TextStyle& style, double widthMm);

// A figure: a text that reads as a number, a date or an amount with its
// unit ("3 097 ó 15 p", "2024. 05. 06.", "-12,5 %"): it starts with a digit
// (after a sign or a bracket) and holds no word longer than a unit's.
bool isFigure(const QString& text);

// A text laid into a cell widthMm wide, as every printout lays its texts:
// lines break between words only, and a figure or a text without word wrap
// stays on one line. When a word (or such a line) is wider than the cell,
// the font shrinks until it fits: a figure to half its size at most (and
// not below 4 points), a word to 60% (not below 5 points). A word still
// too wide then is divided between its syllables with a hyphen (in the
// largest size its pieces fit in), and only a word that cannot be divided
// so is broken where it must be.
struct Fitted {
  Wrapped wrapped;
  TextStyle style;  // the style with the font size the text is written in
};
Fitted fit(const QString& text, const TextStyle& style, double widthMm);

double textWidth(const QString& text, const TextStyle& style);  // mm
double ascent(const TextStyle& style);                          // mm
double lineHeight(const TextStyle& style);                      // mm

}  // namespace platform::report::metrics
