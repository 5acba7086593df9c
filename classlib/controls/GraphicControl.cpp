#include "classlib/controls/GraphicControl.h"

#include "classlib/qt/ControlWidget.h"

#include "classlib/graphics/Gdi.h"
#include "classlib/runtime/Exceptions.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace classlib {

// The screen surface grows on demand up to the control's size, so that a
// control far larger than anything drawn on it costs no memory, and shrinks
// with the control, so that it holds no pixels beyond it.
class TGraphicControl::TScreenCanvas final : public TCanvas {
public:
    explicit TScreenCanvas(TGraphicControl& control) : m_control(control) { }

    // What the surface shows: the image a control presents, or its own.
    const QImage& Image() const { return m_shown != nullptr ? *m_shown : m_image; }
    // Whether the surface is an image of its own, drawn on.
    bool OwnsImage() const { return m_shown == nullptr && !m_image.isNull(); }
    // The surface becomes image, which stays the control's own.
    void Show(const QImage& image)
    {
        m_shown = &image;
        m_shownRatio = Ratio();
        m_image = QImage();
    }
    bool Painting = false;
    // Set while Present copies: it asks for its own repaint.
    bool Presenting = false;
    // Whether the surface holds a whole picture, presented since it last
    // changed size.
    bool Whole = false;

    // Pixels of the surface to one of the control's.
    double Ratio() const { return m_control.m_devicePixels ? m_control.DevicePixelRatio() : 1.0; }
    // The control's width and height in the surface's pixels.
    int Extent(int length) const
    {
        double const ratio = Ratio();
        return ratio == 1 ? length : static_cast<int>(std::lround(length * ratio));
    }

    // Cuts the surface to the control's bounds where it reaches beyond them;
    // a surface drawn for another pixel ratio is dropped.
    void FitControl()
    {
        // A presented image is the control's: it is shown as it is, and let
        // go of at another pixel ratio.
        if (m_shown != nullptr) {
            if (m_shownRatio != Ratio()) {
                m_shown = nullptr;
                Whole = false;
            } else {
                Whole = Whole && m_shown->width() >= Extent(m_control.Width())
                    && m_shown->height() >= Extent(m_control.Height());
            }
            return;
        }
        if (!m_image.isNull() && m_image.devicePixelRatio() != Ratio()) {
            m_image = QImage();
            Whole = false;
        }
        int const width = std::clamp(Extent(m_control.Width()), 0, m_image.width());
        int const height = std::clamp(Extent(m_control.Height()), 0, m_image.height());
        if (width == m_image.width() && height == m_image.height())
            return;
        m_image = width > 0 && height > 0 ? m_image.copy(0, 0, width, height) : QImage();
        Whole = false;
    }

protected:
    QImage* Surface(int right, int bottom) override
    {
        Detach();
        FitControl();
        int const width = std::min(std::max(right, m_image.width()), std::max(Extent(m_control.Width()), m_image.width()));
        int const height = std::min(std::max(bottom, m_image.height()), std::max(Extent(m_control.Height()), m_image.height()));
        if (width > m_image.width() || height > m_image.height()) {
            QImage grown(width, height, QImage::Format_RGB32);
            if (grown.isNull())
                throw EOutOfResources("Out of memory for the screen of control '" + m_control.Name() + "'");
            grown.fill(QColor::fromRgb(ColorToPixel(m_control.Color())));
            for (int y = 0; y < m_image.height(); ++y)
                std::memcpy(grown.scanLine(y), m_image.constScanLine(y), static_cast<std::size_t>(m_image.bytesPerLine()));
            grown.setDevicePixelRatio(Ratio());
            m_image = std::move(grown);
            Whole = false;
        }
        // A drawing outside the platform's paint shows at the next repaint.
        if (!Painting && !Presenting)
            m_control.Invalidate();
        return &m_image;
    }

private:
    // Drawing on the surface, or reading it, starts from a copy of what was
    // presented, within the control's bounds.
    void Detach()
    {
        if (m_shown == nullptr)
            return;
        const QImage& shown = *std::exchange(m_shown, nullptr);
        if (m_shownRatio != Ratio()) {
            Whole = false;
            return;
        }
        int const width = std::min(Extent(m_control.Width()), shown.width());
        int const height = std::min(Extent(m_control.Height()), shown.height());
        if (width <= 0 || height <= 0) {
            Whole = false;
            return;
        }
        m_image = shown.copy(0, 0, width, height);
        m_image.setDevicePixelRatio(Ratio());
    }

    TGraphicControl& m_control;
    QImage m_image;
    const QImage* m_shown = nullptr;
    double m_shownRatio = 1;
};

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner, TControlWidget::Create(*this)), m_canvas(std::make_unique<TScreenCanvas>(*this))
{
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    m_canvas->FitControl();
}

TCanvas& TGraphicControl::Canvas()
{
    if (Parent() == nullptr)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    return *m_canvas;
}

void TGraphicControl::Present(TBitmap& source, const TRect& area)
{
    TScreenCanvas& screen = static_cast<TScreenCanvas&>(Canvas());
    int const width = screen.Extent(Width()), height = screen.Extent(Height());
    bool const whole = area.Left <= 0 && area.Top <= 0 && area.Right >= width && area.Bottom >= height;
    if (whole || !screen.OwnsImage()) {
        // Outside the area the screen showed source's pixels already.
        screen.Show(source.Image());
        if (whole)
            screen.Whole = true;
        screen.FitControl();
    } else {
        // What was drawn on the canvas stays outside the area.
        screen.Presenting = true;
        BitBlt(screen.Handle(), area.Left, area.Top, area.Width(), area.Height(), source.Canvas().Handle(), area.Left,
            area.Top, SRCCOPY);
        screen.Presenting = false;
    }
    if (screen.Painting)
        return;
    double const ratio = screen.Ratio();
    if (ratio == 1) {
        InvalidateArea(area);
        return;
    }
    // The control's own pixels that hold the area's device pixels.
    InvalidateArea({ static_cast<int>(std::floor(area.Left / ratio)), static_cast<int>(std::floor(area.Top / ratio)),
        static_cast<int>(std::ceil(area.Right / ratio)), static_cast<int>(std::ceil(area.Bottom / ratio)) });
}

void TGraphicControl::SetDevicePixels(bool devicePixels)
{
    m_devicePixels = devicePixels;
    m_canvas->FitControl();
}

bool TGraphicControl::ScreenIsWhole() const { return m_canvas->Whole; }

void TGraphicControl::SetOpaque(bool opaque)
{
    if (Widget() != nullptr)
        Widget()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void TGraphicControl::PaintWidget(QPainter& painter)
{
    // Paint renews the screen canvas unless it is current already; the
    // widget then shows it, also when Paint failed part way (the error goes
    // on to the guard).
    struct ShowAfterPaint {
        TGraphicControl& Control;
        TScreenCanvas& Canvas;
        QPainter& Painter;
        ~ShowAfterPaint()
        {
            Canvas.Painting = false;
            Canvas.FitControl();
            const QImage& image = Canvas.Image();
            // In the control's pixels: a presented image is in device pixels
            // at a ratio of its own.
            double const ratio = Canvas.Ratio();
            if (!image.isNull())
                Painter.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image, QRectF(image.rect()));
            // An opaque control's widget shows nothing beneath it: what the
            // canvas does not reach takes the control's colour.
            if (Control.Widget()->testAttribute(Qt::WA_OpaquePaintEvent)) {
                QColor const color = QColor::fromRgb(ColorToPixel(Control.Color()));
                int const shownWidth = static_cast<int>(image.width() / Canvas.Ratio());
                int const shownHeight = static_cast<int>(image.height() / Canvas.Ratio());
                if (shownWidth < Control.Width())
                    Painter.fillRect(shownWidth, 0, Control.Width() - shownWidth, Control.Height(), color);
                if (shownHeight < Control.Height())
                    Painter.fillRect(0, shownHeight, shownWidth, Control.Height() - shownHeight, color);
            }
        }
    } const show { *this, *m_canvas, painter };
    if (m_canvas->Whole && ScreenIsCurrent())
        return;
    m_canvas->Painting = true;
    Paint();
}

}
