// The private part of VelmorWidget: the gauge it shows, what was set
// explicitly, and the refusal of settings the gauge could not draw.
#pragma once

#include <velmor/VelmorWidget.h>

#include "classlib/controls/WinControl.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorHost.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <array>
#include <optional>

class VelmorWidgetPrivate final : public gauge::TGaugeHost {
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
    bool ReadOnly = true;
    QList<VelmorZone> Zones;

private:
    // The hooks of the shared host: refusals warn, a finished change
    // repaints, and the news become the widget's signals; valueChanged
    // also tells accessibility.
    gauge::TVelmor& HostedGauge() override { return *Gauge; }
    void OnRefused(const std::string& message) override;
    void OnChanged() override;
    void OnScaleChanged(double scaleMin, double scaleMax, double majorStep, double minorStep, bool range, bool major,
        bool minor) override;
    void OnValueChanged(double value) override;
    void OnNeedleMoved(int position) override;
    void OnNeedleArrived(int position) override;

    QColor& ColorSlot(Colour which);
};

// Tests drive the needle's animation tick by tick.
class VelmorWidgetTestAccess {
public:
    static gauge::TVelmor& Gauge(VelmorWidget& widget) { return *widget.d->Gauge; }
};
