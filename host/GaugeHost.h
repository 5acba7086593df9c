// TGaugeHost: everything a Qt front end of the gauge does that does not
// depend on its toolkit, written once for VelmorWidget and VelmorGauge.
//
// A host owns the gauge (and the hidden window that parents it, whose
// colour a round body's corners show), keeps what was set explicitly
// (colours, the label font, zones, the value asked for), runs each setting
// so that a refusal changes nothing, maps the palette onto the
// gauge's colours, places the gauge's square in the front end's rectangle at
// its device pixel ratio, turns pointer, wheel and keys into values, and
// tells the front end which of its signals a change calls for (Tell). A front
// end derives from it (through TFrontEnd, which emits its signals) and
// answers the toolkit hooks: its palette, its font and its repaints.
//
// Settings may come in any order, as a form tool sets them: a scale that
// cannot be drawn on the way (equal limits, steps its divisions cannot
// count) is held as asked while the gauge shows its last picture; it is
// drawn as soon as the settings allow, and reported (a warning and
// errorOccurred) if it still cannot be drawn when control returns to the
// event loop (CheckHeldScale). A value that no other setting could make
// good (not finite, a step of 0) is refused at once.
//
// A front end may be deleted by a slot of one of its own signals: the host
// says nothing more after that, and is freed once it returns (Dispose).
//
// Colours are indexed in the order of the gauge's colour settings: the inner
// frame, the outer frame, the inner, middle and outer outlines, the scale's
// face, and ticks, labels and needle (TColour).
#pragma once

#include "host/Coverage.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QImage>
#include <QLocale>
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
// length), blending from Color to a valid Color2 along the arc, and named.
struct TZone {
    double From = 0;
    double To = 0;
    QColor Color = Qt::red;
    int Width = 0;
    QString Name {};
    QColor Color2 {};
    friend bool operator==(const TZone&, const TZone&) = default;
};

// An extra needle, as the front ends take it: its value in scale units, its
// colour (invalid: the main needle's), its length and width in the front
// end's pixels (0: the main needle's length, the style's classic width) and
// its style (0 triangle, 1 line, 2 tapered, 3 arrow, 4 image).
struct TNeedle {
    double Value = 0;
    QColor Color {};
    int Length = 0;
    int Width = 0;
    int Style = 0;
    friend bool operator==(const TNeedle&, const TNeedle&) = default;
};

// A label of the program's choosing, as the front ends take it: Text
// written at Value, in place of the numeric labels.
struct TLabel {
    double Value = 0;
    QString Text {};
    friend bool operator==(const TLabel&, const TLabel&) = default;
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
    StartAngle,
    SweepAngle,
    NeedleResolution,
    LabelThinning,
    ZoneHysteresis,
    ZoneColoring,
    // The value entered another zone (one of another name).
    Zone,
    AnimationDuration,
    EasingCurve,
    MeterMotion,
    MeterFrequency,
    MeterDamping,
    Needles,
    NeedleStyle,
    NeedleColor,
    HubColor,
    NeedleImage,
    NeedlePivot,
    TargetValue,
    TargetColor,
    // The user dragged the target mark.
    TargetEdited,
    PeakHold,
    PeakHoldTime,
    HistorySeconds,
    ProgressArc,
    ProgressOrigin,
    ProgressColor,
    ProgressWidth,
    ScaleType,
    LabelStep,
    LabelTexts,
    LabelOrientation,
    TickPlacement,
    LabelPlacement,
};

class TGaugeHost {
public:
    // The value text for the labels and the readout, given the value.
    using TFormatter = std::function<QString(double value)>;

    TGaugeHost();
    TGaugeHost(const TGaugeHost&) = delete;
    TGaugeHost& operator=(const TGaugeHost&) = delete;
    virtual ~TGaugeHost();
    // Frees a front end's host as the front end goes: at once, or, where a
    // slot deletes the front end while the host works, once control returns
    // to the event loop.
    static void Dispose(std::unique_ptr<TGaugeHost> host);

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
    // The scale as asked, which the gauge shows unless it is held.
    double ScaleMin() const { return m_scale.Min; }
    double ScaleMax() const { return m_scale.Max; }
    double MajorStep() const { return m_scale.Major; }
    double MinorStep() const { return m_scale.Minor; }
    void SetRange(double scaleMin, double scaleMax);
    void SetScaleMin(double scaleMin) { SetRange(scaleMin, ScaleMax()); }
    void SetScaleMax(double scaleMax) { SetRange(ScaleMin(), scaleMax); }
    void SetMajorStep(double step);
    void SetMinorStep(double step);
    QString Unit() const;
    void SetUnit(const QString& unit);
    // The body as its number: 0 rectangle, 1 circle, 2 angle, 3 horizontal,
    // 4 arc.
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
    // The arc body's arc, whole degrees clockwise from 12 o'clock, and the
    // needle's resolution in degrees (0: continuous), as the gauge takes
    // them.
    int StartAngle() const;
    void SetStartAngle(int degrees);
    int SweepAngle() const;
    void SetSweepAngle(int degrees);
    double NeedleResolution() const;
    void SetNeedleResolution(double degrees);
    bool LabelThinning() const;
    void SetLabelThinning(bool thinning);
    // The current zone's hysteresis in scale units, whether the needle and
    // the readout take its colour, and its name (empty outside every zone).
    double ZoneHysteresis() const;
    void SetZoneHysteresis(double hysteresis);
    bool ZoneColoring() const;
    void SetZoneColoring(bool coloring);
    QString CurrentZone() const;
    // The motion beyond the fixed rate: a move's duration in milliseconds
    // (0: the fixed rate) and its curve, which the gauge follows through
    // QEasingCurve::valueForProgress; a moving-coil meter's response, its
    // frequency in Hz and its damping ratio. As the gauge takes them.
    int AnimationDuration() const;
    void SetAnimationDuration(int milliseconds);
    const QEasingCurve& EasingCurve() const { return m_easingCurve; }
    void SetEasingCurve(const QEasingCurve& curve);
    bool MeterMotion() const;
    void SetMeterMotion(bool on);
    double MeterFrequency() const;
    void SetMeterFrequency(double hertz);
    double MeterDamping() const;
    void SetMeterDamping(double ratio);
    // The extra needles: as asked, with the values the gauge holds (within
    // the scale); one needle's value; the main needle's style (as
    // TNeedle::Style), its colour and the hub's (invalid: the classic), and
    // the picture of the image style with its pivot in the picture's pixels.
    std::vector<TNeedle> Needles() const;
    void SetNeedles(const std::vector<TNeedle>& needles);
    double NeedleValue(int index) const;
    void SetNeedleValue(int index, double value);
    int NeedleStyle() const;
    void SetNeedleStyle(int style);
    QColor NeedleColor() const { return m_needleColor; }
    void SetNeedleColor(const QColor& color);
    QColor HubColor() const { return m_hubColor; }
    void SetHubColor(const QColor& color);
    const QImage& NeedleImage() const { return m_needleImage; }
    void SetNeedleImage(const QImage& image);
    QPointF NeedlePivot() const { return m_needlePivot; }
    void SetNeedlePivot(QPointF pivot);
    // The markers, as the gauge takes them: the target value (none: no
    // mark), and its colour; the peaks' hold and its time in milliseconds
    // (0: until ResetPeaks); the history's span in seconds (0: off); the
    // progress arc, its origin (none: the scale's start), its colour and
    // its width in the front end's pixels (0: the major ticks' length).
    // An invalid colour brings back the marker's default.
    std::optional<double> TargetValue() const;
    void SetTargetValue(std::optional<double> value);
    QColor TargetColor() const;
    void SetTargetColor(const QColor& color);
    bool PeakHold() const;
    void SetPeakHold(bool hold);
    int PeakHoldTime() const;
    void SetPeakHoldTime(int milliseconds);
    void ResetPeaks();
    int HistorySeconds() const;
    void SetHistorySeconds(int seconds);
    bool ProgressArc() const;
    void SetProgressArc(bool on);
    std::optional<double> ProgressOrigin() const;
    void SetProgressOrigin(std::optional<double> origin);
    QColor ProgressColor() const;
    void SetProgressColor(const QColor& color);
    int ProgressWidth() const { return m_progressWidth; }
    void SetProgressWidth(int width);
    // The scale's type as its number (0 linear, 1 logarithmic), held with
    // the limits as asked until they allow it, and the labels' own step in
    // scale units (0: at the major ticks).
    int ScaleType() const { return m_scale.Type; }
    void SetScaleType(int scaleType);
    double LabelStep() const;
    void SetLabelStep(double step);
    // The labels of the program's choosing; none: the numeric labels.
    const std::vector<TLabel>& LabelTexts() const { return m_labelTexts; }
    // The labels' orientation as its number: 0 upright, 1 along the arc.
    int LabelOrientation() const;
    void SetLabelOrientation(int orientation);
    // Where the ticks and the labels stand, as numbers: 0 inside, 1 outside.
    int TickPlacement() const;
    void SetTickPlacement(int placement);
    int LabelPlacement() const;
    void SetLabelPlacement(int placement);
    void SetLabelTexts(const std::vector<TLabel>& labels);
    // An empty formatter brings back the decimals rules. A formatter that
    // throws, whatever it throws, on the texts it is first given is refused
    // (nothing is drawn anew; returns false), and on a later value is
    // dropped: the labels and the readout go back to the rules. Nothing is
    // thrown into the gauge's frames.
    bool SetLabelFormatter(TFormatter formatter);
    // The locale whose decimal point the labels and the readout take,
    // where no formatter writes them.
    void SetLocale(const QLocale& locale);

    // Whether the scale asked for cannot be drawn yet; and its report, which
    // the front end asks for when control returns to the event loop.
    bool ScaleHeld() const { return m_scaleHeld; }
    void CheckHeldScale();

    // The palette or the front end's font changed: the colours and the font
    // that follow them are given anew, and their signals told.
    void FollowAppearance();

    // The front end's size and device pixel ratio: the gauge takes the
    // smaller side, at the screen's resolution, within its largest side.
    void FollowGeometry(QSizeF size, double ratio);
    // Where the gauge's square lies in the front end, in its coordinates:
    // centred, on whole device pixels.
    QRectF GaugeRect() const;
    // A part of the gauge's frame, in its device pixels, in the front end's
    // coordinates.
    QRectF FrontRect(const QRect& framePart) const;
    double Ratio() const { return m_ratio; }
    // The frame's coverage by the body, null where it covers the whole
    // square, and the part of the frame it covers whole (TCoverage): outside
    // the body the front end shows what lies beneath it.
    const TCoverageMask& Coverage() { return m_coverage.Of(*m_gauge); }
    QRect CoveredCore()
    {
        m_coverage.Of(*m_gauge);
        return m_coverage.Core();
    }

    // The user's input; each returns false, changing nothing, while the
    // gauge is read-only. A point is in the front end's coordinates; a
    // pointer sets the value of its angle about the pivot, a wheel moves so
    // many minor steps (notches of 15 degrees), keys move a minor step (the
    // arrows, left and right mirrored in a right-to-left layout), a major
    // one (Page Up, Page Down) or to the ends (Home, End).
    // A press (press true) near the target mark grabs it: the points after
    // it, until the next press, drag the target, and set no value.
    bool Point(QPointF point, bool press = false);
    bool Wheel(double notches);
    bool Key(int key, bool rightToLeft);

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
    // The extra needle at index has a new value.
    virtual void TellNeedleValue(int index) = 0;
    // The label formatter failed on a later value and was dropped.
    virtual void FormatterDropped() { }
    // Has CheckHeldScale called once control returns to the event loop (a
    // QML item: once its component is complete, and after each later
    // change).
    virtual void ScheduleCheck() = 0;
    // The gauge's first face waits to be drawn when the front end first
    // shows it, or, by default, once control returns to the event loop, if
    // no paint needed it before: a front end whose scene a render thread
    // may draw so has it drawn on its own thread.
    virtual void SchedulePendingFace();

private:
    struct TScale {
        double Min = 0;
        double Max = 0;
        double Major = 0;
        double Minor = 0;
        int Type = 0;
        friend bool operator==(const TScale&, const TScale&) = default;
    };
    class TEntry;

    // Each hook may delete the front end (a slot of its signal): these
    // return whether it still exists, and after that say nothing.
    bool Say(TNews news);
    bool SayRefused(const QString& message);
    QColor FrontPalette(QPalette::ColorRole role) const;
    QFont FrontFont() const;
    // Runs change. An error it raises is refused (reported when the setting
    // that asked for it ends) and nothing else leaves it. Returns whether
    // the change ran through.
    bool Attempt(const std::function<void()>& change);
    // What an outermost setting reports as it ends: a refusal, where the
    // needle went, a formatter's fault. Returns whether the host still
    // exists.
    bool Settle();
    void ChangeScale(TScale scale);
    // Gives the gauge the scale asked for where it can draw it, with the
    // value asked for; returns whether the host still exists.
    bool ShowAskedScale();
    void HoldScale();
    bool TellValueIfChanged(double oldValue);
    // Gives the gauge the needles asked for, at the ratio and within the
    // scale; tells needlesChanged where their values moved. Returns whether
    // the host still exists.
    bool ShowAskedNeedles();
    // Gives the gauge the picture and pivot asked for.
    void ApplyNeedleImage();
    bool ReportNeedle();
    // Tells of a new current zone name; returns whether the host still
    // exists.
    bool ReportZone();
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
    // Whether a point lies near the target mark; the progress width in the
    // gauge's device pixels.
    bool NearTarget(QPointF point) const;
    int DeviceProgressWidth(int side) const;
    // The value steps of period away, towards ScaleMax for steps above 0;
    // on a logarithmic scale steps of its marks (LogTowards) instead.
    double Towards(double steps, double period, bool major = false) const;
    std::string FormattedText(double value, int decimals);
    // The number text rules, with the locale's decimal point.
    std::string RuleText(double value, int decimals) const;
    bool InstallTextFormatter();
    void DropFaultyFormatter();

    // The gauge's parent window, never shown; it owns the gauge.
    std::unique_ptr<classlib::TWinControl> m_window;
    gauge::TVelmor* m_gauge = nullptr;
    // The value last asked for, which a new scale or body shows again.
    double m_requestedValue = 0;
    std::array<QColor, ColourCount> m_explicitColors;
    std::optional<QFont> m_explicitFont;
    std::vector<TZone> m_zones;
    std::vector<TNeedle> m_needles;
    QColor m_needleColor;
    QColor m_hubColor;
    QImage m_needleImage;
    QPointF m_needlePivot;
    std::vector<TLabel> m_labelTexts;
    QEasingCurve m_easingCurve;
    TCoverage m_coverage;
    TFormatter m_formatter;
    // The locale last given, and its decimal point.
    std::optional<QLocale> m_locale;
    QString m_decimalPoint;
    // The fault of the formatter while the gauge drew: it is then refused
    // and dropped.
    QString m_formatterFault;
    bool m_probingFormatter = false;
    TScale m_scale;
    bool m_scaleHeld = false;
    bool m_checkPending = false;
    // Whether the front end still exists, and how many of the host's calls
    // run now: a front end deleted meanwhile leaves the host to finish.
    bool m_frontAlive = true;
    int m_busy = 0;
    QSizeF m_size { 200, 200 };
    // The gauge's side in the front end's pixels and the device pixel ratio
    // it is drawn for.
    int m_side = 200;
    double m_ratio = 1;
    bool m_readOnly = true;
    // Whether the pointer drags the target mark, and the progress arc's
    // width as asked.
    bool m_draggingTarget = false;
    int m_progressWidth = 0;
    bool m_changing = false;
    // How many settings run now, one within another, and the first refusal
    // among them.
    int m_entries = 0;
    std::optional<QString> m_refusal;
    int m_toldPosition = 0;
    std::string m_toldZone;
    bool m_resting = false;
    // Lives as long as the host: a call queued for later finds the host
    // through it, or finds it gone.
    std::shared_ptr<TGaugeHost*> m_self = std::make_shared<TGaugeHost*>(this);
};

}
