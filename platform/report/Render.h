#pragma once
// Painting prepared pages on any paint device.

#include <QImage>

#include "PreparedPage.h"

class QPainter;

namespace platform::report {

// Paints the page with the paper's top-left corner at the painter's origin,
// for a device of the given resolution (dots per inch).
void paintPage(QPainter& painter, const PreparedPage& page, double dpiX, double dpiY);

// The page as an image on white.
QImage renderPage(const PreparedPage& page, double dpi,
                  QImage::Format format = QImage::Format_RGB32);

}  // namespace platform::report
