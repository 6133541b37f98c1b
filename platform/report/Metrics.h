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

// The font of a style, sized in layout units (pixel size = points x 10).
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

double textWidth(const QString& text, const TextStyle& style);  // mm
double ascent(const TextStyle& style);                          // mm
double lineHeight(const TextStyle& style);                      // mm

}  // namespace platform::report::metrics
