// A record of the operations made on a canvas, one line each, for tracing
// and for tests: "Brush.Color 808080", "Pen.Width 3", "FillRect 0 0 200 200",
// "Rectangle X1 Y1 X2 Y2", "Ellipse X1 Y1 X2 Y2", "MoveTo X Y", "LineTo X Y",
// "Polygon X0 Y0 X1 Y1 ...", "TextOut X Y W H \"TEXT\"". Colours are written
// as six hexadecimal digits BBGGRR; arguments as passed, in call order.
#pragma once

#include <string>
#include <vector>

namespace classlib {

struct TCanvasRecord {
    std::vector<std::string> Lines;
    void Clear() { Lines.clear(); }
};

}
