// The base of visible controls: bounds, parent, colour, anchors and
// visibility, with the platform callbacks Paint and Resize.
//
// Resize runs after every change of the bounds, except while the control is
// loading. A control whose ParentColor is set takes its parent's colour when
// it is placed in the parent, or, while loading, once loading has ended.
//
// Stacking follows the platform: a graphic control (one that is not a
// TWinControl) is painted on its parent's surface, so it lies beneath every
// windowed control of that parent; within each kind, a control placed later
// lies above those placed before it.
//
// Where no QApplication runs (a QGuiApplication alone), the controls that
// draw themselves (TWinControl, TGraphicControl) are windowless: they have
// no widget, keep their bounds, colours, layout and canvases as ever, and
// are shown nowhere. The controls shown by Qt's own widgets, and forms,
// need a QApplication.
#pragma once

#include "classlib/components/Component.h"
#include "classlib/graphics/Color.h"
#include "classlib/graphics/Font.h"
#include "classlib/graphics/Types.h"
#include "classlib/qt/WidgetClient.h"

#include <cstdint>
#include <limits>
#include <memory>

class QPainter;
class QWidget;

namespace classlib {

class TControlWidget;
class TWinControl;

using TAnchors = std::uint8_t;
inline constexpr TAnchors akLeft = 1;
inline constexpr TAnchors akTop = 2;
inline constexpr TAnchors akRight = 4;
inline constexpr TAnchors akBottom = 8;

// A control aligned to an edge of its parent keeps to it at the parent's
// full width (alTop, alBottom) or height (alLeft, alRight).
enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The int nearest to value: bounds that the layout computes beyond the int
// range saturate at its ends.
int SaturatedInt(long long value);

class TControl : public TComponent, public TWidgetClient {
public:
    ~TControl() override;

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // Stores the bounds; when they change, moves the widget and, unless
    // loading, calls Resize. Should Resize raise (a control refusing a size),
    // the previous bounds come back and the error goes on to the caller.
    // Any int is stored; the widget shows the part of the bounds that lies
    // within WidgetExtent pixels of the parent's origin.
    virtual void SetBounds(int left, int top, int width, int height);
    // How far from its parent's origin a widget may reach, in pixels: far
    // beyond any screen, and small enough that Qt's edge arithmetic cannot
    // overflow.
    static constexpr int WidgetExtent = 1 << 23;
    TRect ClientRect() const { return { 0, 0, Width(), Height() }; }
    // The largest width and height the parent's layout (anchors, alignment)
    // gives the control: where it would make the control larger, it gives it
    // these, and the control follows the layout again once it asks for less.
    // Bounds set by code are not cut; a control refuses those it cannot take
    // in its Resize. No limit unless a control sets one.
    virtual int MaxLayoutWidth() const { return std::numeric_limits<int>::max(); }
    virtual int MaxLayoutHeight() const { return std::numeric_limits<int>::max(); }

    TWinControl* Parent() const { return m_parent; }
    virtual void SetParent(TWinControl* parent);

    TColor Color() const { return m_color; }
    // Sets the colour and clears ParentColor.
    void SetColor(TColor color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool parentColor);

    TAnchors Anchors() const { return m_anchors; }
    // Sets the anchors; the control keeps its present distances to the
    // anchored edges of its parent.
    void SetAnchors(TAnchors anchors);

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    // The control's own font; while ParentFont is set it follows the
    // parent's. Changing it in place shows after FontChanged().
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);
    // Applies a font changed in place.
    void FontChanged();

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }

    // Asks the platform to repaint the control.
    void Invalidate();
    // Asks the platform to repaint that part of the control only.
    void InvalidateArea(const TRect& area);
    // Device pixels to one of the control's on the screen it shows on; 1
    // without a widget.
    double DevicePixelRatio() const;

    TNotifyEvent OnResize;

    std::span<const TPropertyInfo> Properties() const override;
    std::span<const TEventInfo> Events() const override;

    // Platform callbacks.
    virtual void Paint() { }
    virtual void Resize();

    // Glue: the Qt widget that shows the control. The control owns it and
    // gives it its Qt parent (the parent control's widget); Qt programs show
    // gauges through VelmorWidget, not through this widget. nullptr for a
    // windowless control, and once a foreign Qt parent took the widget down.
    QWidget* Widget() const { return m_widget; }
    void PaintWidget(QPainter& painter) override;
    void WidgetResized(int, int) override { }
    void WidgetMoved(int, int) override { }

protected:
    // A null widget makes the control windowless.
    TControl(TComponent* owner, std::unique_ptr<QWidget> widget);
    void Loaded() override;
    // Moves the widget to the bounds, clipped to WidgetExtent.
    virtual void ApplyWidgetGeometry();
    // Called when the control's own colour has changed.
    virtual void ColorChanged() { Invalidate(); }
    // Called when the font has changed: shows it on the widget.
    virtual void ApplyFont();
    // The colour and font as the parent passes them down, keeping
    // ParentColor and ParentFont.
    void TakeParentColor();
    void TakeParentFont();

private:
    friend class TWinControl;

    struct TPlacement {
        int Left, Top, Width, Height;
        long long RightMargin, BottomMargin;
    };
    TPlacement Placement() const { return { m_left, m_top, m_width, m_height, m_rightMargin, m_bottomMargin }; }
    void Restore(const TPlacement& placement);
    // Notes the distances to the parent's right and bottom edges, which the
    // anchors keep.
    void RecordMargins();
    // Notes the distances of the edges that moved since previous only.
    void RecordMovedMargins(const TPlacement& previous);

    QWidget* m_widget;
    // The widget where it is the glue's, which keeps its pixel ratio.
    TControlWidget* m_glue = nullptr;
    TWinControl* m_parent = nullptr;
    // Kept as position and size: any int width is valid, even where
    // left + width would not fit an int.
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    // The distances from the right and bottom edges to the parent's, as the
    // control was last placed other than by its anchors; 64-bit, as they
    // need not fit an int.
    long long m_rightMargin = 0, m_bottomMargin = 0;
    // Set by the parent while its anchors place the control: that placement
    // keeps the margins.
    bool m_anchoring = false;
    // Set by TWinControl: the control has a window of its own.
    bool m_windowed = false;
    TColor m_color = clWindow;
    bool m_parentColor = true;
    TAnchors m_anchors = akLeft | akTop;
    TAlign m_align = alNone;
    TFont m_font;
    bool m_parentFont = true;
    bool m_visible = true;
};

}
