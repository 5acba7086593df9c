// TGaugeHost: everything a Qt front end of the gauge does that does not
// depend on its toolkit, written once for VelmorWidget and VelmorGauge.
//
// A host owns the gauge and the hidden window it draws on, keeps what was set
// explicitly (colours, the label font, zones, the value asked for), runs each
// setting so that a refusal changes nothing, maps the palette onto the
// gauge's colours, places the gauge's square in the front end's rectangle at
// its device pixel ratio, turns pointer, wheel and keys into values, and
// tells the front end which of its signals a change calls for (Tell). A front
// end derives from it (through TFrontEnd, which emits its signals) and
// answers the toolkit hooks: its palette, its font and its repaints.
//
// Colours are indexed in the order of the gauge's colour settings: the inner
// frame, the outer frame, the inner, middle and outer outlines, the scale's
// face, and ticks, labels and needle (TColour).
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace classlib {
class TComponent;
class TWinControl;
}
namespace gauge {
class TVelmor;
}

namespace host {

enum class TColour { BorderIn, BorderOut, LineIn, LineMed, LineOut, Scale, Stroke };
inline constexpr int ColourCount = 7;

// A coloured band on the scale, as the front ends take it: from one value to
// another (either order), Width screen pixels wide (0: the major ticks'
// length).
struct TZone {
    double From = 0;
    double To = 0;
    QColor Color = Qt::red;
    int Width = 0;
    friend bool operator==(const TZone&, const TZone&) = default;
};

// What a change calls for: each names the front end's signal of that name
// (Value: valueChanged ...), emitted with what its getter reads then.
enum class TNews {
    Value,
    Range,
    MajorStep,
    MinorStep,
    Unit,
    BodyType,
    Animated,
    Colors,
    LabelFont,
    NeedleMoved,
    NeedleArrived,
    ValueEdited,
    Antialiased,
    Zones,
    ShowValue,
    ValueDecimals,
    LabelDecimals,
    ShowOverRange,
    AnimationStep,
    ReadOnly,
};

class TGaugeHost {
public:
    // The value text for the labels and the readout, given the value.
    using TFormatter = std::function<QString(double value)>;

    TGaugeHost();
    TGaugeHost(const TGaugeHost&) = delete;
    TGaugeHost& operator=(const TGaugeHost&) = delete;
    virtual ~TGaugeHost();

    // Gives the gauge its colours and font from the front end's palette and
    // font, as a front end starts.
    void Start();

    gauge::TVelmor& Gauge() const { return *m_gauge; }
    // Refuses a setting the front end judged itself: a warning and
    // errorOccurred.
    void Refuse(const QString& message) { Refused(message); }

    // Settings. Each compares, changes the gauge or refuses (Refused, and
    // nothing changes), and tells what changed.
    double Value() const;
    void SetValue(double value);
    double ScaleMin() const;
    double ScaleMax() const;
    double MajorStep() const;
    double MinorStep() const;
    void SetRange(double scaleMin, double scaleMax);
    void SetScaleMin(double scaleMin) { SetRange(scaleMin, ScaleMax()); }
    void SetScaleMax(double scaleMax) { SetRange(ScaleMin(), scaleMax); }
    void SetMajorStep(double step);
    void SetMinorStep(double step);
    QString Unit() const;
    void SetUnit(const QString& unit);
    // The body as its number: 0 rectangle, 1 circle, 2 angle, 3 horizontal.
    int BodyType() const;
    void SetBodyType(int bodyType);
    bool Animated() const;
    void SetAnimated(bool animated);
    // A colour as set, or the palette's while none is set; an invalid colour
    // brings the palette's back.
    QColor Color(TColour which) const;
    void SetColor(TColour which, const QColor& color);
    // The label font as set, or the front end's font at a size that grows
    // with the side.
    QFont LabelFont() const;
    void SetLabelFont(const QFont& font);
    void ResetLabelFont();
    int NeedlePosition() const;
    bool Antialiased() const;
    void SetAntialiased(bool antialiased);
    const std::vector<TZone>& Zones() const { return m_zones; }
    void SetZones(const std::vector<TZone>& zones);
    bool ShowValue() const;
    void SetShowValue(bool show);
    int ValueDecimals() const;
    void SetValueDecimals(int decimals);
    int LabelDecimals() const;
    void SetLabelDecimals(int decimals);
    bool ShowOverRange() const;
    void SetShowOverRange(bool show);
    int AnimationStep() const;
    void SetAnimationStep(int degrees);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // An empty formatter brings back the decimals rules. A formatter that
    // throws is reported once (Refused) and its values are written by the
    // rules until it succeeds again; nothing is thrown into the gauge.
    void SetLabelFormatter(TFormatter formatter);

    // The palette or the front end's font changed: the colours and the font
    // that follow them are given anew, and their signals told.
    void FollowAppearance();

    // The front end's size and device pixel ratio: the gauge takes the
    // smaller side, at the screen's resolution, within its largest side.
    void FollowGeometry(QSizeF size, double ratio);
    // Where the gauge's square lies in the front end, in its coordinates:
    // centred, on whole pixels.
    QRectF GaugeRect() const;
    // A part of the gauge's frame, in its device pixels, in the front end's
    // coordinates.
    QRectF FrontRect(const QRect& framePart) const;
    double Ratio() const { return m_ratio; }

    // The user's input; each returns false, changing nothing, while the
    // gauge is read-only. A point is in the front end's coordinates; a
    // pointer sets the value of its angle about the pivot, a wheel moves so
    // many minor steps (notches of 15 degrees), keys move a minor step (the
    // arrows), a major one (Page Up, Page Down) or to the ends (Home, End).
    bool Point(QPointF point);
    bool Wheel(double notches);
    bool Key(int key);

protected:
    // The front end's palette and font.
    virtual QColor PaletteColor(QPalette::ColorRole role) const = 0;
    virtual QFont BaseFont() const = 0;
    // The gauge drew a frame: part of it, in its device pixels, or the whole
    // of it after a change of settings.
    virtual void FrameChanged(const QRect& part, bool whole) = 0;
    // A setting was refused, for message.
    virtual void Refused(const QString& message) = 0;
    virtual void Tell(TNews news) = 0;

private:
    // Runs change; an error it raises is refused and nothing else leaves
    // it. Returns whether the change ran through.
    bool Attempt(const std::function<void()>& change);
    bool ChangeScale(double scaleMin, double scaleMax, double majorStep, double minorStep);
    void TellValueIfChanged(double oldValue);
    void ReportNeedle();
    void ReportFormatterFault();
    void FrameDrawn();
    // A setting the gauge keeps itself: compare, set, tell.
    template <typename T>
    void Pass(T wanted, T (gauge::TVelmor::*get)() const, void (gauge::TVelmor::*set)(T), TNews news);
    // Gives the gauge what differs of the colours, the window's colour and
    // the font; returns whether one of the colours was new.
    bool ApplyAppearance();
    // The value at a point, by the pointer's angle.
    double ValueAt(QPointF point) const;
    // Sets a value the user chose: valueEdited when it changed.
    void Edit(double value);
    double Towards(double steps, double period) const;
    std::string FormattedText(double value, int decimals);

    // The gauge's parent window, never shown; it owns the gauge.
    std::unique_ptr<classlib::TWinControl> m_window;
    gauge::TVelmor* m_gauge = nullptr;
    // The value last asked for, which a new scale or body shows again.
    double m_requestedValue = 0;
    std::array<QColor, ColourCount> m_explicitColors;
    std::optional<QFont> m_explicitFont;
    std::vector<TZone> m_zones;
    TFormatter m_formatter;
    // The formatter's fault to report, and the one last reported.
    QString m_formatterFault;
    QString m_formatterReported;
    QSizeF m_size { 200, 200 };
    // The gauge's side in the front end's pixels and the device pixel ratio
    // it is drawn for.
    int m_side = 200;
    double m_ratio = 1;
    bool m_readOnly = true;
    bool m_changing = false;
    int m_toldPosition = 0;
    bool m_resting = false;
};

}
