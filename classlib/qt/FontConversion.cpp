/*
 * Turns a TFont into a QFont sized in pixels: a negative height sets the pixel size directly, a
 * positive one is the height of the whole cell, and zero counts as -11.
 */
#include "classlib/qt/FontConversion.h"

#include "classlib/graphics/Font.h"

#include <QFontMetricsF>

#include <cmath>

namespace classlib {

QFont ToQFont(const TFont& font)
{
    QFont result(QString::fromStdString(font.Name()));
    int height = font.Height();
    if (height == 0)
        height = -11;
    if (height < 0) {
        result.setPixelSize(-height);
    } else {
        result.setPixelSize(height);
        qreal const cell = QFontMetricsF(result).height();
        // The cell measured at pixel size height gives the scale: height 16 with a cell of 20
        // gives 256 / 20 = 12.8, so 13.
        if (cell > 0)
            result.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
    }
    result.setBold((font.Style() & fsBold) != 0);
    result.setItalic((font.Style() & fsItalic) != 0);
    result.setUnderline((font.Style() & fsUnderline) != 0);
    result.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    if (font.Pitch() == fpFixed) {
        result.setFixedPitch(true);
        result.setStyleHint(QFont::Monospace);
    }
    return result;
}

}
