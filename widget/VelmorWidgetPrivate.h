// The private part of VelmorWidget: the gauge it shows, what was set
// explicitly, and the refusal of settings the gauge could not draw.
#pragma once

#include <velmor/VelmorWidget.h>

#include "classlib/controls/WinControl.h"
#include "gauge/Velmor.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <array>
#include <functional>
#include <optional>

class VelmorWidgetPrivate {
public:
    enum class Colour { BorderIn, BorderOut, LineIn, LineMed, LineOut, Scale, Stroke };

    explicit VelmorWidgetPrivate(VelmorWidget& widget);
    ~VelmorWidgetPrivate();

    // A colour as set, or the palette's while none is set.
    QColor EffectiveColor(Colour which) const;
    QColor PaletteColor(Colour which) const;
    QFont EffectiveLabelFont() const;
    // The gauge's font for a Qt font, in the stroke colour.
    classlib::TFont GaugeFont(const QFont& font) const;
    // Gives the gauge every colour and the label font as they are now.
    void ApplyAppearance();
    void SetColor(Colour which, const QColor& color);

    // Warns and emits errorOccurred; returns false.
    bool Refuse(const QString& message);
    // Runs a change of the gauge; an error it raises is refused.
    bool Attempt(const std::function<void()>& change);
    // Whether the gauge could draw such a scale; refuses it if not.
    bool CheckScale(double scaleMin, double scaleMax, double majorStep, double minorStep);
    bool ChangeScale(double scaleMin, double scaleMax, double majorStep, double minorStep);
    // Emits valueChanged and tells accessibility when the stored value moved.
    void ValueMayHaveChanged(double oldValue);

    // The zones for the gauge, at the screen's pixel ratio.
    std::vector<gauge::TVelmorZone> GaugeZones(const QList<VelmorZone>& zones) const;
    // Passes a setting the gauge keeps to it, emitting changed on success.
    template <typename T, typename Signal>
    void Pass(T wanted, T (gauge::TVelmor::*get)() const, void (gauge::TVelmor::*set)(T), Signal changed);
    // The value at a point of the widget, by the pointer's angle.
    double ValueAt(QPointF point) const;
    // A value the user set: assigned, and valueEdited when it changed.
    void Edit(double value);
    // The value so many steps of period towards ScaleMax.
    double Towards(double steps, double period) const;

    // Called after the gauge drew a frame.
    void FrameDrawn();
    // Sizes the gauge to the widget's smaller side.
    void FollowGeometry();
    // Where the gauge's square sits in the widget, in its coordinates.
    QRectF GaugeArea() const;

    VelmorWidget& q;
    // The gauge's parent window; owns the gauge.
    classlib::TWinControl Host;
    gauge::TVelmor* Gauge = nullptr;
    // The value last asked for, which a new scale or body shows again.
    double RequestedValue = 0;
    std::array<QColor, 7> ExplicitColors;
    std::optional<QFont> ExplicitFont;
    // The gauge's side on the screen and the screen's device pixel ratio
    // it is drawn for.
    int Side = 200;
    double Ratio = 1;
    int LastPosition = 0;
    bool Resting = false;
    bool ReadOnly = true;
    QList<VelmorZone> Zones;
    // True while a change of settings runs, which reports its frames once.
    bool Changing = false;

private:
    QColor& ColorSlot(Colour which);
};

// Tests drive the needle's animation tick by tick.
class VelmorWidgetTestAccess {
public:
    static gauge::TVelmor& Gauge(VelmorWidget& widget) { return *widget.d->Gauge; }
};
