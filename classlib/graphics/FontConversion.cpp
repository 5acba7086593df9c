#include "classlib/graphics/FontConversion.h"

#include "classlib/graphics/Font.h"

#include <QFontDatabase>
#include <QStringList>
#include <QFontMetricsF>

#include <cmath>

namespace classlib {

namespace {

// Tahoma, the face forms are laid out for, is narrower than DejaVu Sans,
// which fontconfig gives for it here; DejaVu Sans Condensed is much closer
// in width, so captions fit their controls.
void SubstituteFaces()
{
    static bool const done = [] {
        if (QFontDatabase::families().contains("DejaVu Sans Condensed"))
            QFont::insertSubstitution("Tahoma", "DejaVu Sans Condensed");
        return true;
    }();
    (void)done;
}

}

QFont ToQFont(const TFont& font)
{
    SubstituteFaces();
    QFont result(QString::fromStdString(font.Name()));
    int height = font.Height();
    if (height == 0)
        height = -11;
    if (height < 0) {
        result.setPixelSize(-height);
    } else {
        result.setPixelSize(height);
        qreal const cell = QFontMetricsF(result).height();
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
