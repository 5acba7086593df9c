// Coverage: a gauge's frame over what lies beneath it.
//
// A round body leaves the corners of its square uncovered. The front ends
// show what lies beneath there: they mask those pixels of the frame by the
// body's coverage, which the gauge draws as it drew its outline, so that a
// smooth edge blends with the background and not with a colour of ours.
#pragma once

#include <QImage>
#include <QRect>

namespace gauge {
class TVelmor;
}

namespace host {

class TCoverage {
public:
    // The coverage of gauge's frame (Format_Alpha8, the frame's size): null
    // where the body covers its whole square, or where no image memory was
    // left for drawing it (the corners then show the body's outline colour).
    // Drawn again only when the body, the size, the smoothing or the outline
    // changed.
    const QImage& Of(const gauge::TVelmor& gauge);
    // The centred square of the frame that the body covers whole: the whole
    // frame where the coverage is null. A part within it needs no mask.
    QRect Core() const { return m_core; }

private:
    struct TKey {
        int Side = 0;
        bool Round = false;
        bool Antialiased = false;
        int PenWidth = 0;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    TKey m_key;
    QImage m_coverage;
    QRect m_core;
};

// Copies part of frame (Format_RGB32), each pixel weighted by coverage (as
// TCoverage gives it, the frame's size), to dest as ARGB32_Premultiplied
// pixels: dest points at the part's top left pixel and each row lies
// bytesPerLine after the one above.
void CopyCovered(const QImage& frame, const QImage& coverage, const QRect& part, uchar* dest, qsizetype bytesPerLine);
// The part of frame, masked as CopyCovered masks it, as an image of its own.
QImage CoveredPart(const QImage& frame, const QImage& coverage, const QRect& part);

}
