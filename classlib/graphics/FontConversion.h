// Glue: the Qt font that draws a TFont.
#pragma once

#include <QFont>

namespace classlib {

class TFont;

// Face, pixel height, style and pitch of font. A negative height is the
// character height (Qt's pixel size); a positive one is the whole cell,
// scaled down by the face's own proportion of leading.
QFont ToQFont(const TFont& font);

}
