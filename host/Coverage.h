// Coverage: a gauge's frame over what lies beneath it.
//
// A round body leaves the corners of its square uncovered. The front ends
// show what lies beneath there: they mask those pixels of the frame by the
// body's coverage, which the gauge draws as it drew its outline, so that a
// smooth edge blends with the background and not with a colour of ours.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

namespace gauge {
class TVelmor;
}

namespace host {

// The coverage of a square frame by its body, 0 (not covered) to 255
// (covered whole) a pixel, kept as runs: in each row the pixels before
// Left and from Right on are 0, those from CoverLeft to CoverRight 255, and
// only the few between, along the body's edge, are stored. A circle's mask
// so takes a tenth of an 8-bit image of the square. Copies share the runs.
class TCoverageMask {
public:
    // An empty mask: the body covers its whole square. Named as QImage's,
    // which a mask stands in for.
    bool isNull() const { return m_runs == nullptr; }
    // Width and height of the square; 0 when null.
    int Side() const { return m_runs == nullptr ? 0 : static_cast<int>(m_runs->Rows.size()); }
    // The coverage of pixel x, y (within the square), 0 to 255.
    std::uint8_t Value(int x, int y) const;
    // Whether the body covers part (within the square) whole: each of its
    // rows within the row's longest run covered whole. True where null.
    bool CoversWhole(const QRect& part) const;
    // The runs of coverage, which is an image of one side, each pixel's
    // green channel its coverage (as the gauge draws it); a null mask where
    // every pixel is covered whole.
    static TCoverageMask FromDrawing(const QImage& coverage);

private:
    friend void CopyCovered(const QImage&, const TCoverageMask&, const QRect&, uchar*, qsizetype);
    struct TRow {
        std::uint16_t Left = 0;
        std::uint16_t CoverLeft = 0;
        std::uint16_t CoverRight = 0;
        std::uint16_t Right = 0;
        // Where the row's stored values start: those of Left to CoverLeft,
        // then those of CoverRight to Right.
        std::uint32_t Values = 0;
    };
    struct TRuns {
        std::vector<TRow> Rows;
        std::vector<std::uint8_t> Values;
    };
    std::shared_ptr<const TRuns> m_runs;
};

class TCoverage {
public:
    // The coverage of gauge's frame (the frame's size): null where the body
    // covers its whole square, or where no image memory was left for
    // drawing it (the corners then show the body's outline colour). Drawn
    // again only when the body, the size, the smoothing or the outline
    // changed.
    const TCoverageMask& Of(const gauge::TVelmor& gauge);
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
    TCoverageMask m_coverage;
    QRect m_core;
};

// Copies part of frame (Format_RGB32), each pixel weighted by coverage (as
// TCoverage gives it, the frame's size), to dest as ARGB32_Premultiplied
// pixels: dest points at the part's top left pixel and each row lies
// bytesPerLine after the one above.
void CopyCovered(const QImage& frame, const TCoverageMask& coverage, const QRect& part, uchar* dest, qsizetype bytesPerLine);
// The part of frame, masked as CopyCovered masks it, as an image of its own.
QImage CoveredPart(const QImage& frame, const TCoverageMask& coverage, const QRect& part);

}
