#include "classlib/graphics/FontConversion.h"

#include "classlib/graphics/Font.h"

#include <QFontDatabase>
#include <QStringList>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace classlib {

QFont ToQFont(const TFont& font)
{
    QFont result(QString::fromStdString(font.Name()));
    // Tahoma, the face forms are laid out for, is narrower than DejaVu Sans,
    // which fontconfig gives for it where it is missing; DejaVu Sans
    // Condensed is much closer in width, so captions fit their controls.
    // The fallback is this font's own, so a program that uses the class
    // library keeps its global font substitutions as they are.
    if (font.Name() == "Tahoma")
        result.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed") });
    // TFont keeps its height within ±MaxHeight; the clamp only guards the
    // arithmetic, so Qt is never asked for a size it cannot draw.
    int const height = font.Height() == 0 ? -11 : std::clamp(font.Height(), -TFont::MaxHeight, TFont::MaxHeight);
    if (height < 0) {
        result.setPixelSize(-height);
    } else {
        // A positive height is the whole cell's: scale the character size so
        // that Qt's cell comes out that high.
        result.setPixelSize(height);
        qreal const cell = QFontMetricsF(result).height();
        if (cell > 0) {
            qreal const size = std::round(qreal(height) * height / cell);
            result.setPixelSize(static_cast<int>(std::clamp<qreal>(size, 1, TFont::MaxHeight)));
        }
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
