// A control that draws itself on a screen canvas. The canvas keeps what was
// drawn on it and shows it on every repaint; it may be drawn on only while
// the control has a parent window. The canvas never reaches beyond the
// control: when the control shrinks, so does the canvas, giving its memory
// back, and a repaint shows only what was drawn within the present bounds.
// A windowless control (see Control.h) has the same canvas, which holds what
// is drawn and presented on it; no repaint ever shows it. A control that
// presents an image of its own shows that image itself: the canvas holds no
// copy of it until something draws on the canvas or reads it.
#pragma once

#include "classlib/controls/Control.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Canvas.h"

#include <memory>

namespace classlib {

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    // The screen canvas. Raises EInvalidOperation "Control 'NAME' has no
    // parent window" while the control has no parent.
    TCanvas& Canvas();

    // Shrinks the screen canvas to the new bounds.
    void SetBounds(int left, int top, int width, int height) override;

    void PaintWidget(QPainter& painter) override;

protected:
    // Shows that part of source on the screen canvas (at the same place) and
    // asks for just that part to be repainted. Where the screen shows source
    // already, or the area is all of it, the screen canvas becomes source
    // itself, no copy of it, until the next Present or a drawing on the
    // canvas, which first copies it; where something else was drawn on the
    // canvas, the area is copied onto that. source lives as long as the
    // control. Raises as Canvas() does.
    void Present(TBitmap& source, const TRect& area);
    // Whether what the screen canvas holds is what Paint would draw now, so
    // that a repaint need only show it. False by default: every repaint
    // calls Paint.
    virtual bool ScreenIsCurrent() const { return false; }
    // A control that covers all of its area on every paint tells Qt so,
    // which then paints nothing beneath it.
    void SetOpaque(bool opaque);
    // Whether the screen canvas holds a whole picture of the control, drawn
    // since it last changed size.
    bool ScreenIsWhole() const;
    // With true, the screen canvas is in the screen's device pixels (the
    // control's side × DevicePixelRatio()), and Present takes its area in
    // them; with false, the default, in the control's own pixels.
    void SetDevicePixels(bool devicePixels);

private:
    class TScreenCanvas;
    std::unique_ptr<TScreenCanvas> m_canvas;
    bool m_devicePixels = false;
};

}
