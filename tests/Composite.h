// What a gauge's frame looks like over a background: each pixel blended by
// the body's coverage, as a front end that shows what lies beneath it must
// show it.
#pragma once

#include "host/Coverage.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cstdlib>

namespace testsupport {

// The pixels of shot, from at on, that differ by more than tolerance in a
// channel from frame shown over background through coverage (null: the
// frame opaque).
inline int MismatchesOver(const QImage& shot, QPoint at, const QImage& frame, const host::TCoverageMask& coverage, QColor background,
    int tolerance = 1)
{
    int mismatches = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            int const c = coverage.isNull() ? 255 : coverage.Value(x, y);
            QColor const f(frame.pixel(x, y));
            QColor const s(shot.pixel(at.x() + x, at.y() + y));
            auto blend = [c](int over, int under) { return (over * c + under * (255 - c) + 127) / 255; };
            bool const same = std::abs(s.red() - blend(f.red(), background.red())) <= tolerance
                && std::abs(s.green() - blend(f.green(), background.green())) <= tolerance
                && std::abs(s.blue() - blend(f.blue(), background.blue())) <= tolerance;
            mismatches += same ? 0 : 1;
        }
    }
    return mismatches;
}

}
