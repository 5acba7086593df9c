#include "classlib/controls/GraphicControl.h"

#include "classlib/qt/ControlWidget.h"

#include "classlib/runtime/Exceptions.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace classlib {

// The screen surface grows on demand up to the control's size, so that a
// control far larger than anything drawn on it costs no memory, and shrinks
// with the control, so that it holds no pixels beyond it.
class TGraphicControl::TScreenCanvas final : public TCanvas {
public:
    explicit TScreenCanvas(TGraphicControl& control) : m_control(control) { }

    const QImage& Image() const { return m_image; }
    bool Painting = false;

    // Cuts the surface to the control's bounds where it reaches beyond them.
    void FitControl()
    {
        int const width = std::clamp(m_control.Width(), 0, m_image.width());
        int const height = std::clamp(m_control.Height(), 0, m_image.height());
        if (width == m_image.width() && height == m_image.height())
            return;
        m_image = width > 0 && height > 0 ? m_image.copy(0, 0, width, height) : QImage();
    }

protected:
    QImage* Surface(int right, int bottom) override
    {
        FitControl();
        int const width = std::min(std::max(right, m_image.width()), std::max(m_control.Width(), m_image.width()));
        int const height = std::min(std::max(bottom, m_image.height()), std::max(m_control.Height(), m_image.height()));
        if (width > m_image.width() || height > m_image.height()) {
            QImage grown(width, height, QImage::Format_RGB32);
            if (grown.isNull())
                throw EOutOfResources("Out of memory for the screen of control '" + m_control.Name() + "'");
            grown.fill(QColor::fromRgb(ColorToPixel(m_control.Color())));
            for (int y = 0; y < m_image.height(); ++y)
                std::memcpy(grown.scanLine(y), m_image.constScanLine(y), static_cast<std::size_t>(m_image.bytesPerLine()));
            m_image = std::move(grown);
        }
        // A drawing outside the platform's paint shows at the next repaint.
        if (!Painting)
            m_control.Invalidate();
        return &m_image;
    }

private:
    TGraphicControl& m_control;
    QImage m_image;
};

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner, std::make_unique<TControlWidget>(*this)), m_canvas(std::make_unique<TScreenCanvas>(*this))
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

void TGraphicControl::PaintWidget(QPainter& painter)
{
    // Paint renews the screen canvas; the widget then shows it, also when
    // Paint failed part way (the error goes on to the guard).
    struct ShowAfterPaint {
        TScreenCanvas& Canvas;
        QPainter& Painter;
        ~ShowAfterPaint()
        {
            Canvas.Painting = false;
            Canvas.FitControl();
            Painter.drawImage(0, 0, Canvas.Image());
        }
    } const show { *m_canvas, painter };
    m_canvas->Painting = true;
    Paint();
}

}
