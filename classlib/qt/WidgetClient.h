// Glue: what a control widget hands its Qt events to. The control that owns
// the widget implements it, so the glue needs nothing of the controls.
#pragma once

class QPainter;

namespace classlib {

class TWidgetClient {
public:
    // Qt asks for the widget to be painted.
    virtual void PaintWidget(QPainter& painter) = 0;
    // The window system resized the widget (a top-level window the user
    // resized).
    virtual void WidgetResized(int width, int height) = 0;
    // The window system moved the widget (a top-level window the user or
    // the window manager moved); left and top are its frame's corner.
    virtual void WidgetMoved(int left, int top) = 0;

protected:
    ~TWidgetClient() = default;
};

}
