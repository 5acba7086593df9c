#include "gauge/Velmor.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/components/Properties.h"
#include "classlib/graphics/Gdi.h"
#include "classlib/runtime/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

// Contents: construction; published property setters;
// rebuild, paint and resize; value and needle motion; face drawing; frame
// drawing; the property table.

namespace gauge {

using namespace classlib;

namespace {

// Decimals are −1 (the number text rules) to MaxDecimals.
void CheckDecimals(const char* property, int decimals)
{
    if (decimals < -1 || decimals > TVelmor::MaxDecimals) {
        throw EArgumentOutOfRange(std::string(property) + " " + IntToStr(decimals) + " is out of range; it is -1 to "
            + IntToStr(TVelmor::MaxDecimals));
    }
}

const std::string NoText;

// The shortest C notation that reads back as the same double.
std::string ShortestText(double value)
{
    char buffer[32];
    auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

}

// Construction ------------------------------------------------------------

TVelmor::TVelmor(TComponent* owner, TOutOfMemory outOfMemory, TFirstFace firstFace)
    : TGraphicControl(owner), m_deferFace(firstFace == TFirstFace::WhenNeeded)
{
    // The control's colour follows its parent's; so does the base's font,
    // which the gauge never draws with (it has its own Font).
    SetParentColor(true);
    SetParentFont(true);
    // Every frame covers the whole control, in device pixels.
    SetOpaque(true);
    SetDevicePixels(true);
    m_animationTimer.SetEnabled(false);
    m_animationTimer.SetInterval(TickInterval);
    m_animationTimer.SetOnTimer([this](TComponent* sender) { TimerTick(sender); });
    // The face only: there is no parent window to show it on yet.
    try {
        DrawFace();
    } catch (const classlib::EOutOfResources&) {
        if (outOfMemory == TOutOfMemory::Raise)
            throw;
        // Blank, with no images: the first face drawing that finds memory
        // starts the needle where the value is.
        return;
    }
    // Starts the needle's first animation, a one-degree twitch at the scale
    // start.
    SetValue(m_value);
}

// Published property setters ----------------------------------------------

template <typename Undo>
void TVelmor::RebuildOrUndo(Undo undo)
{
    // The face drawing changes nothing until it cannot fail, so putting the
    // settings back leaves the gauge as it was before the setter.
    try {
        DrawFace();
    } catch (const classlib::EOutOfResources&) {
        // A gauge started blank has no picture to keep: the setting stays,
        // and shows with the first face that finds memory.
        if (!m_faceDrawn)
            return;
        undo();
        throw;
    } catch (...) {
        undo();
        throw;
    }
    Paint();
}

template <typename T, typename U>
void TVelmor::ChangeAndRebuild(T& field, U&& value)
{
    T old = std::exchange(field, std::forward<U>(value));
    RebuildOrUndo([&] { field = std::move(old); });
}

void TVelmor::SetEnableAnimation(bool enable)
{
    if (enable == m_enableAnimation)
        return;
    ChangeAndRebuild(m_enableAnimation, enable);
}

void TVelmor::SetTypeVelmor(const std::string& text) { ChangeAndRebuild(m_typeVelmor, text); }

void TVelmor::SetScaleMin(double value)
{
    if (value == m_scaleMin)
        return;
    ChangeAndRebuild(m_scaleMin, value);
}

void TVelmor::SetScaleMax(double value)
{
    if (value == m_scaleMax)
        return;
    ChangeAndRebuild(m_scaleMax, value);
}

void TVelmor::SetGratingPeriodBasic(double period)
{
    if (period == m_gratingPeriodBasic)
        return;
    ChangeAndRebuild(m_gratingPeriodBasic, period);
}

void TVelmor::SetGratingPeriodSupplementary(double period)
{
    if (period == m_gratingPeriodSupplementary)
        return;
    ChangeAndRebuild(m_gratingPeriodSupplementary, period);
}

void TVelmor::SetScale(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary)
{
    SetScale(scaleMin, scaleMax, periodBasic, periodSupplementary, m_scaleType);
}

void TVelmor::SetScale(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, TScaleType scale)
{
    if (scaleMin == m_scaleMin && scaleMax == m_scaleMax && periodBasic == m_gratingPeriodBasic
        && periodSupplementary == m_gratingPeriodSupplementary && scale == m_scaleType)
        return;
    double const old[] = { m_scaleMin, m_scaleMax, m_gratingPeriodBasic, m_gratingPeriodSupplementary };
    TScaleType const oldType = std::exchange(m_scaleType, scale);
    m_scaleMin = scaleMin;
    m_scaleMax = scaleMax;
    m_gratingPeriodBasic = periodBasic;
    m_gratingPeriodSupplementary = periodSupplementary;
    RebuildOrUndo([&] {
        m_scaleMin = old[0];
        m_scaleMax = old[1];
        m_gratingPeriodBasic = old[2];
        m_gratingPeriodSupplementary = old[3];
        m_scaleType = oldType;
    });
    // The same value lies elsewhere on a scale of the other type.
    if (scale != oldType)
        Reaim();
}

void TVelmor::SetScaleType(TScaleType scale)
{
    if (scale == m_scaleType)
        return;
    if (scale != stLinear && scale != stLogarithmic)
        throw EArgumentOutOfRange("Unknown ScaleType " + IntToStr(static_cast<int>(scale)));
    ChangeAndRebuild(m_scaleType, scale);
    Reaim();
}

void TVelmor::SetLabelStep(double step)
{
    if (step == m_labelStep)
        return;
    ChangeAndRebuild(m_labelStep, step);
}

void TVelmor::SetLabelOrientation(TLabelOrientation orientation)
{
    if (orientation == m_labelOrientation)
        return;
    if (orientation != loUpright && orientation != loAlongArc)
        throw EArgumentOutOfRange("Unknown LabelOrientation " + IntToStr(static_cast<int>(orientation)));
    ChangeAndRebuild(m_labelOrientation, orientation);
}

void TVelmor::SetTickPlacement(TTickPlacement placement)
{
    if (placement == m_placement.Ticks)
        return;
    if (placement != tpInside && placement != tpOutside)
        throw EArgumentOutOfRange("Unknown TickPlacement " + IntToStr(static_cast<int>(placement)));
    ChangeAndRebuild(m_placement.Ticks, placement);
}

void TVelmor::SetLabelPlacement(TLabelPlacement placement)
{
    if (placement == m_placement.Labels)
        return;
    if (placement != lpInside && placement != lpOutside)
        throw EArgumentOutOfRange("Unknown LabelPlacement " + IntToStr(static_cast<int>(placement)));
    ChangeAndRebuild(m_placement.Labels, placement);
}

void TVelmor::PlaceScale(const TDivisions& divisions)
{
    std::vector<TArcLabel> labels;
    labels.reserve(m_labelTexts.size());
    std::size_t index = 0;
    ForEachLabel(divisions, [&](const TLabelPlace& label, double, const std::string*) {
        auto const [width, height] = LabelExtent(label, m_labelTexts[index++]);
        labels.push_back({ label.Degrees, width, height });
    });
    m_needleLength = PlacedNeedleLength(m_bodyType, m_device, Pivot(), m_startAngle, m_sweep, labels, m_placement);
}

TPoint TVelmor::LabelCentre(const TLabelPlace& label, const std::string& text)
{
    if (m_placement.Labels == lpInside)
        return LabelCentre(label);
    double const angle = PositionAngle(label.Degrees, m_startAngle);
    auto const [width, height] = LabelExtent(label, text);
    return PointAt(Pivot(), angle, PlacedLabelRadius(m_bodyType, m_needleLength, m_device, m_placement, angle, width, height));
}

std::pair<int, int> TVelmor::LabelExtent(const TLabelPlace& label, const std::string& text)
{
    TCanvas& dial = m_dialImage.Canvas();
    int const width = dial.TextWidth(text);
    int const height = dial.TextHeight(text);
    if (m_labelOrientation != loAlongArc)
        return { width, height };
    return RotatedExtent(width, height, LabelRotation(PositionAngle(label.Degrees, m_startAngle)));
}

void TVelmor::SetLabelTexts(std::vector<TVelmorLabel> labels)
{
    if (labels == m_labelChoice)
        return;
    if (labels.size() > MaxLabelTexts) {
        throw EArgumentOutOfRange(IntToStr(static_cast<std::int64_t>(labels.size()))
            + " label texts are too many; a gauge takes at most " + IntToStr(static_cast<std::int64_t>(MaxLabelTexts)));
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string const label = "Label text " + IntToStr(static_cast<std::int64_t>(i + 1)) + ": ";
        if (!std::isfinite(labels[i].Value))
            throw EArgumentOutOfRange(label + "the value must be a finite number");
        if (labels[i].Text.empty() || !ZoneNameFits(labels[i].Text)) {
            throw EArgumentOutOfRange(label + "the text '" + labels[i].Text
                + "' cannot be written in a record; a text is not empty and holds no , ( ) \" # nor a control "
                  "character, and no space at either end or beside another");
        }
    }
    ChangeAndRebuild(m_labelChoice, std::move(labels));
}

void TVelmor::SetSize(int size)
{
    if (size == m_size || size < 1)
        return;
    if (size > MaxSize) {
        throw EArgumentOutOfRange("Size " + IntToStr(size) + " is too large; a gauge is at most "
            + IntToStr(MaxSize) + " pixels");
    }
    // Images beyond the image memory budget fail the face drawing before it
    // changes anything.
    ChangeAndRebuild(m_size, size);
}

void TVelmor::SetBodyType(TBodyType body)
{
    if (body == m_bodyType)
        return;
    TBodyType const oldBody = std::exchange(m_bodyType, body);
    // The needle restarts from the new scale's start; TargetPos and a running
    // animation are left as they are.
    double const oldValue = std::exchange(m_value, 0);
    double const oldPosition = std::exchange(m_main.CurrentPos, 0);
    int const oldZone = m_currentZone;
    FollowZone(m_zoneHysteresis);
    RebuildOrUndo([&] {
        m_bodyType = oldBody;
        m_value = oldValue;
        m_main.CurrentPos = oldPosition;
        m_currentZone = oldZone;
    });
    // The extra needles keep their values, which lie elsewhere on the new
    // scale arc.
    ReaimExtraNeedles();
}

void TVelmor::SetFont(const TFont& font)
{
    TFont const old = m_font;
    m_font.Assign(font);
    RebuildOrUndo([&] { m_font.Assign(old); });
}

void TVelmor::SetAntialiased(bool antialiased)
{
    if (antialiased == m_antialiased)
        return;
    ChangeAndRebuild(m_antialiased, antialiased);
}

// Zones: their names, colours and the current one -------------------------

bool ZoneNameFits(std::string_view name)
{
    if (!name.empty() && (name.front() == ' ' || name.back() == ' '))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char const c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == ',' || c == '(' || c == ')' || c == '"' || c == '#')
            return false;
        // A record's white space is read back as single spaces.
        if (c == ' ' && i > 0 && name[i - 1] == ' ')
            return false;
    }
    return true;
}

TColor ZoneColorAt(const TVelmorZone& zone, double value)
{
    if (!zone.Color2)
        return zone.Color;
    double const span = zone.To - zone.From;
    double const share = span == 0 ? 0 : std::clamp((value - zone.From) / span, 0.0, 1.0);
    std::uint32_t const from = ColorToRGB(zone.Color);
    std::uint32_t const to = ColorToRGB(*zone.Color2);
    std::uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double const a = (from >> shift) & 0xFF;
        double const b = (to >> shift) & 0xFF;
        mixed |= static_cast<std::uint32_t>(std::lround(a + (b - a) * share)) << shift;
    }
    return static_cast<TColor>(mixed);
}

int ZoneAt(double value, std::span<const TVelmorZone> zones, double hysteresis, int previous)
{
    int const count = static_cast<int>(zones.size());
    auto const low = [&](int i) { return std::min(zones[i].From, zones[i].To); };
    auto const high = [&](int i) { return std::max(zones[i].From, zones[i].To); };
    // Whether zone i holds value with its ends moved outwards by margin
    // (inwards where it is negative).
    auto const holds = [&](int i, double margin) { return low(i) - margin <= value && value <= high(i) + margin; };
    // Entering needs the hysteresis inside the zone, or its middle where it
    // is too narrow for that.
    auto const entered = [&](int i) { return holds(i, -std::min(hysteresis, (high(i) - low(i)) / 2)); };
    bool const hadZone = previous >= 0 && previous < count;
    if (hadZone && holds(previous, hysteresis)) {
        // A later zone wins over the previous one once it is entered.
        for (int i = count - 1; i > previous; --i) {
            if (entered(i))
                return i;
        }
        return previous;
    }
    // Having left a zone, the value is wherever it now lies; from none, a
    // zone must be entered.
    for (int i = count - 1; i >= 0; --i) {
        if (hadZone ? holds(i, 0) : entered(i))
            return i;
    }
    return -1;
}

void TVelmor::SetZones(std::vector<TVelmorZone> zones)
{
    if (zones == m_zones)
        return;
    if (zones.size() > MaxZones) {
        throw EArgumentOutOfRange(IntToStr(static_cast<std::int64_t>(zones.size())) + " zones are too many; a gauge takes at most "
            + IntToStr(MaxZones));
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (!ZoneWidthFits(zones[i].Width, m_size)) {
            throw EArgumentOutOfRange("Zone " + IntToStr(static_cast<std::int64_t>(i + 1)) + ": width "
                + IntToStr(zones[i].Width) + " is out of range; it is 0 to " + IntToStr(m_size));
        }
        if (!ZoneNameFits(zones[i].Name)) {
            throw EArgumentOutOfRange("Zone " + IntToStr(static_cast<std::int64_t>(i + 1)) + ": the name '" + zones[i].Name
                + "' cannot be written in a record; a name holds no , ( ) \" # nor a control character, and no space at "
                  "either end or beside another");
        }
    }
    // A new list is judged afresh: an index into the old one means nothing
    // in it.
    std::vector<TVelmorZone> old = std::exchange(m_zones, std::move(zones));
    int const oldZone = std::exchange(m_currentZone, ZoneAt(m_value, m_zones, 0, -1));
    RebuildOrUndo([&] {
        m_zones = std::move(old);
        m_currentZone = oldZone;
    });
}

void TVelmor::SetZoneHysteresis(double hysteresis)
{
    if (hysteresis == m_zoneHysteresis)
        return;
    if (!std::isfinite(hysteresis) || hysteresis < 0) {
        throw EArgumentOutOfRange("ZoneHysteresis " + ShortestText(hysteresis)
            + " is out of range; it is a finite number of scale units, 0 or more");
    }
    m_zoneHysteresis = hysteresis;
    int const previous = m_currentZone;
    FollowZone(m_zoneHysteresis);
    // A needle in the zone's colour shows the new zone at once.
    if (m_zoneColoring && m_currentZone != previous) {
        m_frameComposed = false;
        Paint();
    }
}

void TVelmor::SetZoneColoring(bool coloring)
{
    if (coloring == m_zoneColoring)
        return;
    m_zoneColoring = coloring;
    // The next frame is composed whole, the readout in its new colour.
    m_frameComposed = false;
    Paint();
}

const std::string& TVelmor::CurrentZoneName() const { return m_currentZone < 0 ? NoText : m_zones[m_currentZone].Name; }

void TVelmor::FollowZone(double hysteresis) { m_currentZone = ZoneAt(m_value, m_zones, hysteresis, m_currentZone); }

TColor TVelmor::ZoneColorOr(TColor fallback) const
{
    if (!m_zoneColoring || m_currentZone < 0)
        return fallback;
    return ZoneColorAt(m_zones[m_currentZone], m_value);
}

classlib::TRecords TVelmor::ZoneRecords() const
{
    auto const colorText = [](TColor color) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color));
        return std::string(text);
    };
    classlib::TRecords records;
    for (const TVelmorZone& zone : m_zones) {
        records.push_back({ ShortestText(zone.From), ShortestText(zone.To), colorText(zone.Color), IntToStr(zone.Width) });
        // A name follows the second colour, which is then the first again
        // where the zone does not blend.
        if (zone.Color2 || !zone.Name.empty())
            records.back().push_back(colorText(zone.Color2.value_or(zone.Color)));
        if (!zone.Name.empty())
            records.back().push_back(zone.Name);
    }
    return records;
}

void TVelmor::SetZoneRecords(const classlib::TRecords& records)
{
    std::vector<TVelmorZone> zones;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const classlib::TStrings& fields = records[i];
        std::string const zone = "Zone " + IntToStr(static_cast<std::int64_t>(i + 1)) + ": ";
        if (fields.size() < 3 || fields.size() > 6)
            throw EConvertError(zone + "expected from, to, colour and optionally a width, a second colour and a name");
        auto number = [&](const std::string& field) {
            std::optional<double> const value = ParseCNumber(field);
            if (!value || !std::isfinite(*value))
                throw EConvertError(zone + "'" + field + "' is not a finite number");
            return *value;
        };
        auto color = [&](const std::string& field) {
            if (auto const named = IdentToColor(field))
                return *named;
            std::optional<double> const value = ParseCNumber(field);
            if (!value || *value != std::floor(*value) || *value < INT32_MIN || *value > UINT32_MAX)
                throw EConvertError(zone + "'" + field + "' is not a colour");
            return static_cast<TColor>(static_cast<std::uint32_t>(static_cast<std::int64_t>(*value)));
        };
        TVelmorZone parsed { number(fields[0]), number(fields[1]) };
        parsed.Color = color(fields[2]);
        if (fields.size() >= 4) {
            std::optional<double> const width = ParseCNumber(fields[3]);
            if (!width || !ZoneWidthFits(*width, m_size))
                throw EConvertError(zone + "'" + fields[3] + "' is not a width from 0 to " + IntToStr(m_size));
            parsed.Width = static_cast<int>(*width);
        }
        if (fields.size() >= 5) {
            TColor const second = color(fields[4]);
            if (second != parsed.Color)
                parsed.Color2 = second;
        }
        if (fields.size() == 6)
            parsed.Name = fields[5];
        zones.push_back(parsed);
    }
    SetZones(std::move(zones));
}

void TVelmor::SetShowValue(bool show)
{
    if (show == m_showValue)
        return;
    // A thinned face makes room for the readout, or gives it back.
    if (m_labelThinning) {
        ChangeAndRebuild(m_showValue, show);
        return;
    }
    m_showValue = show;
    m_frameComposed = false;
    Paint();
}

void TVelmor::SetValueDecimals(int decimals)
{
    if (decimals == m_valueDecimals)
        return;
    CheckDecimals("ValueDecimals", decimals);
    // A thinned face makes room for the readout's widest text.
    if (m_labelThinning && m_showValue) {
        ChangeAndRebuild(m_valueDecimals, decimals);
        return;
    }
    m_valueDecimals = decimals;
    m_readoutTextValid = false;
    Paint();
}

void TVelmor::SetLabelDecimals(int decimals)
{
    if (decimals == m_labelDecimals)
        return;
    CheckDecimals("LabelDecimals", decimals);
    ChangeAndRebuild(m_labelDecimals, decimals);
}

void TVelmor::SetShowOverRange(bool show)
{
    if (show == m_showOverRange)
        return;
    m_showOverRange = show;
    // The next frame is composed whole, with or without the mark.
    m_frameComposed = false;
    Paint();
}

void TVelmor::SetAnimationStep(int degrees)
{
    if (degrees < 1)
        throw EArgumentOutOfRange("AnimationStep " + IntToStr(degrees) + " is out of range; it is at least 1 degree");
    m_animationStep = degrees;
}

void TVelmor::SetAnimationDuration(int milliseconds)
{
    if (milliseconds < 0 || milliseconds > MaxAnimationDuration) {
        throw EArgumentOutOfRange("AnimationDuration " + IntToStr(milliseconds) + " is out of range; it is 0 (the fixed rate) to "
            + IntToStr(MaxAnimationDuration) + " milliseconds");
    }
    m_animationDuration = milliseconds;
}

void TVelmor::SetEasingCurve(TEasingCurve curve)
{
    if (static_cast<std::size_t>(curve) >= EasingCurveNames.size())
        throw EArgumentOutOfRange("EasingCurve " + IntToStr(static_cast<int>(curve)) + " is not a curve");
    m_easingCurve = curve;
}

void TVelmor::SetMeterMotion(bool on) { m_meterMotion = on; }

void TVelmor::SetMeterFrequency(double hertz)
{
    if (!(hertz >= MinMeterFrequency && hertz <= MaxMeterFrequency)) {
        throw EArgumentOutOfRange("MeterFrequency " + ShortestText(hertz) + " is out of range; it is " + ShortestText(MinMeterFrequency)
            + " to " + ShortestText(MaxMeterFrequency) + " Hz");
    }
    m_meterFrequency = hertz;
    m_meterResponse = TMeterResponse(m_meterFrequency, m_meterDamping);
}

void TVelmor::SetMeterDamping(double ratio)
{
    if (!(ratio >= MinMeterDamping && ratio <= MaxMeterDamping)) {
        throw EArgumentOutOfRange("MeterDamping " + ShortestText(ratio) + " is out of range; it is " + ShortestText(MinMeterDamping)
            + " to " + ShortestText(MaxMeterDamping));
    }
    m_meterDamping = ratio;
    m_meterResponse = TMeterResponse(m_meterFrequency, m_meterDamping);
}

void TVelmor::SetArcStartAngle(int degrees)
{
    if (degrees == m_arcStartAngle)
        return;
    if (degrees < -MaxStartAngle || degrees > MaxStartAngle) {
        throw EArgumentOutOfRange("StartAngle " + IntToStr(degrees) + " is out of range; it is -" + IntToStr(MaxStartAngle)
            + " to " + IntToStr(MaxStartAngle) + " degrees");
    }
    if (m_bodyType != btArc) {
        m_arcStartAngle = degrees;
        return;
    }
    ChangeAndRebuild(m_arcStartAngle, degrees);
}

void TVelmor::SetArcSweepAngle(int degrees)
{
    if (degrees == m_arcSweepAngle)
        return;
    if (degrees < MinSweepAngle || degrees > MaxSweepAngle) {
        throw EArgumentOutOfRange("SweepAngle " + IntToStr(degrees) + " is out of range; it is " + IntToStr(MinSweepAngle)
            + " to " + IntToStr(MaxSweepAngle) + " degrees");
    }
    if (m_bodyType != btArc) {
        m_arcSweepAngle = degrees;
        return;
    }
    ChangeAndRebuild(m_arcSweepAngle, degrees);
    // The same value lies elsewhere on the new arc.
    Reaim();
}

void TVelmor::SetNeedleResolution(double degrees)
{
    if (degrees == m_needleResolution)
        return;
    if (!(degrees == 0 || (degrees >= MinNeedleResolution && degrees <= MaxNeedleResolution))) {
        throw EArgumentOutOfRange("NeedleResolution " + ShortestText(degrees) + " is out of range; it is 0 (continuous) or "
            + ShortestText(MinNeedleResolution) + " to " + ShortestText(MaxNeedleResolution) + " degrees");
    }
    m_needleResolution = degrees;
    // Only the needle moves: towards the value at the new resolution.
    Reaim();
}

void TVelmor::Reaim()
{
    // A needle already heading for the new position goes on as it was, and
    // one resting there stays, without the twitch of a value set again.
    if (static_cast<double>(NeedlePositionOf(m_value, m_scaleMin, m_scaleMax, m_sweep, m_needleResolution, m_scaleType))
        != m_main.TargetPos)
        SetValue(m_value);
    ReaimExtraNeedles();
}

void TVelmor::SetLabelThinning(bool thinning)
{
    if (thinning == m_labelThinning)
        return;
    ChangeAndRebuild(m_labelThinning, thinning);
}

void TVelmor::SetColorProperty(TColor& field, TColor color) { ChangeAndRebuild(field, color); }

void TVelmor::SetBorderInColor(TColor color) { SetColorProperty(m_borderInColor, color); }
void TVelmor::SetBorderOutColor(TColor color) { SetColorProperty(m_borderOutColor, color); }
void TVelmor::SetLineInColor(TColor color) { SetColorProperty(m_lineInColor, color); }
void TVelmor::SetLineMedColor(TColor color) { SetColorProperty(m_lineMedColor, color); }
void TVelmor::SetLineOutColor(TColor color) { SetColorProperty(m_lineOutColor, color); }
void TVelmor::SetScaleBkColor(TColor color) { SetColorProperty(m_scaleBkColor, color); }
void TVelmor::SetScaleStrokeColor(TColor color) { SetColorProperty(m_scaleStrokeColor, color); }

// Rebuild, paint and resize -----------------------------------------------

void TVelmor::Rebuild()
{
    DrawFace();
    Paint();
}

void TVelmor::DrawFace()
{
    // First what can fail, changing nothing the gauge shows: the scale, the
    // label and readout texts (a formatter may raise), then the images.
    TDivisions const divisions = CheckedScale();
    // Without a formatter no text can fail, and a face put off until it is
    // needed writes them then, where its layout does not measure them now.
    bool const textsLater = m_deferFace && !m_textFormatter && m_bodyType != btArc && m_placement.Classic();
    std::vector<std::string> readoutTexts;
    if (!textsLater)
        readoutTexts = WriteTexts(divisions);
    std::string readout = m_showValue ? ReadoutText() : std::string();
    // The face is drawn in the screen's device pixels: at a pixel ratio
    // above 1 the same layout rules at a larger side give a crisp picture.
    double const ratio = ScreenRatio();
    int const device = ratio == 1 ? m_size : std::max(1, static_cast<int>(std::lround(m_size * ratio)));
    if (m_deferFace) {
        // Only the images' memory is claimed until the face is drawn, so
        // that the settings before it refuse what the drawing would, and no
        // image is made at a size the settings then change.
        m_pendingClaim.Resize(device, 2 * device);
    } else {
        // Either image refused leaves both as they were: growing keeps the
        // old pixels, so the dial shrinks back to its picture.
        int const previous = m_dialImage.Width();
        m_dialImage.SetSize(device, device);
        try {
            m_frameImage.SetSize(device, device);
        } catch (...) {
            m_dialImage.SetSize(previous, previous);
            throw;
        }
    }

    // Each bounds change calls Resize, which finds Size equal to the width
    // and so starts no second rebuild.
    SetWidth(m_size);
    SetHeight(m_size);
    m_ratio = ratio;
    m_device = device;
    m_needleLength = NeedleLengthOf(m_bodyType, m_device);
    TPoint const pivot = PivotOf(m_bodyType, m_device, m_device, m_device);
    m_centerX = pivot.X;
    m_centerY = pivot.Y;
    m_startAngle = m_bodyType == btArc ? ArcStartRadians(m_arcStartAngle) : StartAngleOf(m_bodyType);
    m_sweep = ScaleSweep();

    m_frameComposed = false;
    m_readoutShown.clear();
    m_readoutTextValid = false;
    m_dialImage.Canvas().SetFont(DeviceFont(m_font));
    m_dialImage.Canvas().SetAntialiased(m_antialiased);
    m_frameImage.Canvas().SetAntialiased(m_antialiased);
    // The readout is written in the labels' font made bold, so it does not
    // read as one of them.
    TFont readoutFont = DeviceFont(m_font);
    readoutFont.SetStyle(m_font.Style() | classlib::fsBold);
    m_frameImage.Canvas().SetFont(readoutFont);
    // An arc is laid out by the extents of its texts, in these fonts.
    if (m_bodyType == btArc)
        LayOutArc(divisions);
    else if (!m_placement.Classic())
        PlaceScale(divisions);
    if (m_showValue) {
        m_readoutText = std::move(readout);
        m_readoutTextValue = m_value;
    }
    m_faceDrawn = true;
    if (m_deferFace) {
        // Measuring the texts is most of a face's layout, and the settings
        // before the first paint may change the fonts several times: they
        // are measured once, in the fonts the face is drawn in.
        m_pendingReadoutTexts = std::move(readoutTexts);
        m_textsPending = textsLater;
        m_facePending = true;
        return;
    }
    LayOutTexts(divisions, readoutTexts);
    DrawFacePixels();
}

std::vector<std::string> TVelmor::WriteTexts(const TDivisions& divisions)
{
    m_labelTexts.clear();
    // A thinned face makes room for the readout's texts at the scale's ends
    // and at the labels' values, as a value set there reads: a label's
    // value accumulates rounding, the value set does not.
    bool const readoutRoom = m_labelThinning && m_showValue;
    std::vector<std::string> readoutTexts;
    if (readoutRoom) {
        readoutTexts.push_back(ReadoutTextOf(m_scaleMin));
        readoutTexts.push_back(ReadoutTextOf(m_scaleMax));
    }
    ForEachLabel(divisions, [&](const TLabelPlace& label, double exact, const std::string* chosen) {
        m_labelTexts.push_back(chosen != nullptr ? *chosen : LabelText(label.Value));
        if (readoutRoom)
            readoutTexts.push_back(ReadoutTextOf(exact));
    });
    // The texts stay with the face: what they grew by is given back.
    m_labelTexts.shrink_to_fit();
    return readoutTexts;
}

void TVelmor::LayOutTexts(const TDivisions& divisions, const std::vector<std::string>& readoutTexts)
{
    m_textLayout = TextLayout(divisions, readoutTexts);
    if (m_showValue) {
        m_readoutTextBox = ReadoutBox(m_readoutText);
        m_readoutTextValid = true;
    }
}

void TVelmor::DrawFacePixels()
{
    // The scale was judged drawable when the face was renewed.
    TDivisions const divisions = CheckedScale();
    // The whole image, in its device pixels: the control's own rectangle is
    // a part of it at a ratio above 1.
    m_dialImage.Canvas().FillRect({ 0, 0, m_dialImage.Width(), m_dialImage.Height() });
    DrawBody();
    DrawScale(divisions);
    DrawTypeCaption();
    // The face is only read until the next rebuild.
    m_dialImage.ReleasePainter();
    ++m_faceDrawings;
}

void TVelmor::DrawPendingFace()
{
    if (!m_facePending)
        return;
    m_facePending = false;
    m_deferFace = false;
    // The claim made way for the images' own, so the budget holds them.
    m_pendingClaim.Resize(0, 0);
    try {
        m_dialImage.SetSize(m_device, m_device);
        m_frameImage.SetSize(m_device, m_device);
    } catch (const classlib::EOutOfResources&) {
        m_dialImage.SetSize(0, 0);
        m_frameImage.SetSize(0, 0);
        m_faceDrawn = false;
        return;
    }
    // The scale was judged drawable when the face was renewed.
    TDivisions const divisions = CheckedScale();
    if (std::exchange(m_textsPending, false))
        m_pendingReadoutTexts = WriteTexts(divisions);
    LayOutTexts(divisions, m_pendingReadoutTexts);
    m_pendingReadoutTexts.clear();
    DrawFacePixels();
    ComposeFrame(m_pendingPosition, false);
}

// The face is a picture of the settings, drawn when first looked at: a const
// look draws it too.
const TBitmap& TVelmor::DialImage() const
{
    const_cast<TVelmor*>(this)->DrawPendingFace();
    return m_dialImage;
}

TBitmap& TVelmor::DialImage()
{
    DrawPendingFace();
    return m_dialImage;
}

const TBitmap& TVelmor::FrameImage() const
{
    const_cast<TVelmor*>(this)->DrawPendingFace();
    return m_frameImage;
}

TBitmap& TVelmor::FrameImage()
{
    DrawPendingFace();
    return m_frameImage;
}

int TVelmor::ScaleSweep() const { return m_bodyType == btArc ? m_arcSweepAngle : SweepOf(m_bodyType); }

void TVelmor::LayOutArc(const TDivisions& divisions)
{
    TCanvas& dial = m_dialImage.Canvas();
    std::vector<TArcLabel> labels;
    labels.reserve(m_labelTexts.size());
    std::size_t index = 0;
    ForEachLabel(divisions, [&](const TLabelPlace& label, double, const std::string*) {
        auto const [width, height] = LabelExtent(label, m_labelTexts[index++]);
        labels.push_back({ label.Degrees, width, height });
    });
    // The readout's height is that of a line in its font, whatever it will
    // say.
    TArcLayout const layout = ArcLayoutOf(m_device, m_startAngle, m_sweep, labels, dial.TextWidth(m_typeVelmor),
        dial.TextHeight(m_typeVelmor), m_frameImage.Canvas().TextHeight("0"), m_placement);
    m_centerX = layout.Pivot.X;
    m_centerY = layout.Pivot.Y;
    m_needleLength = layout.NeedleLength;
    m_arcCaption = layout.Caption;
    m_arcReadout = layout.Readout;
}

void TVelmor::Paint()
{
    // On a screen of another pixel ratio the face is drawn anew for it.
    if (ScreenRatio() != m_ratio) {
        Rebuild();
        return;
    }
    DrawFrame(m_main.CurrentPos);
}

void TVelmor::SetFollowsScreen(bool follows)
{
    if (follows == m_followsScreen)
        return;
    m_followsScreen = follows;
    SetDevicePixels(follows);
    RebuildOrUndo([&] {
        m_followsScreen = !follows;
        SetDevicePixels(!follows);
    });
}

double TVelmor::ScreenRatio() const { return m_followsScreen ? DevicePixelRatio() : 1.0; }

TFont TVelmor::DeviceFont(const TFont& font) const
{
    if (m_ratio == 1)
        return font;
    TFont scaled = font;
    long const height = std::lround(font.Height() * m_ratio);
    scaled.SetHeight(static_cast<int>(std::clamp<long>(height, -TFont::MaxHeight, TFont::MaxHeight)));
    return scaled;
}

bool TVelmor::ScreenIsCurrent() const { return m_frameComposed && m_shownPosition == m_main.CurrentPos; }

void TVelmor::Resize()
{
    TGraphicControl::Resize();
    if (m_size != Width() || m_size != Height()) {
        SetHeight(Width());
        SetSize(Width());
    }
}

// Value and needle motion -------------------------------------------------

void TVelmor::SetValue(double value)
{
    m_value = value;
    bool const aboveMax = m_value > m_scaleMax;
    if (aboveMax)
        m_value = m_scaleMax;
    // Tested second, so a scale whose maximum lies below its minimum always
    // ends at the minimum.
    bool const belowMin = m_value < m_scaleMin;
    if (belowMin)
        m_value = m_scaleMin;
    int const overRange = belowMin ? -1 : aboveMax ? 1 : 0;
    if (overRange != m_overRange && m_showOverRange)
        m_frameComposed = false;
    m_overRange = overRange;
    FollowZone(m_zoneHysteresis);
    MarkersFollowValue();
    double const previousTarget = m_main.TargetPos;
    m_main.TargetPos
        = static_cast<double>(NeedlePositionOf(m_value, m_scaleMin, m_scaleMax, m_sweep, m_needleResolution, m_scaleType));
    MoveNeedle(m_main, previousTarget);
}

void TVelmor::MoveNeedle(TNeedleMotion& needle, double previousTarget)
{
    TMotion const kind = MotionKind();
    if (m_enableAnimation && kind != TMotion::Classic) {
        bool const moving = needle.Moving && needle.MoveKind == kind;
        // The same target again goes on with the move under way, and a
        // needle resting on it stays, without the classic twitch. A meter
        // keeps its speed towards a new target; an eased move starts anew.
        if (moving && (kind == TMotion::Meter || needle.TargetPos == previousTarget))
            return;
        if (!moving && needle.CurrentPos == MoveAim(needle)) {
            // The peaks and the history hear of the main value all the same.
            if (&needle == &m_main)
                ShowMarkersOfValue();
            return;
        }
        StartMove(needle, kind);
        needle.Moving = true;
        m_animationTimer.SetEnabled(true);
    } else if (m_enableAnimation) {
        // A running timer keeps its rhythm; the needle heads for the new
        // target from wherever it is.
        needle.Moving = true;
        m_animationTimer.SetEnabled(true);
    } else {
        needle.CurrentPos = needle.TargetPos;
        // A move beyond the fixed rate ends with the jump.
        if (kind != TMotion::Classic) {
            needle.Meter = { needle.CurrentPos, 0 };
            needle.Moving = false;
        }
        DrawFrame(m_main.CurrentPos);
        FollowMarkerTicks();
    }
}

void TVelmor::TimerTick(TComponent*)
{
    bool const needles = AnyNeedleMoving();
    StepNeedles();
    StepMarkers();
    FollowMarkerTicks();
    // A tick for the markers alone draws a frame only where they changed.
    if (!needles && m_faceDrawn && !m_facePending) {
        RenewMarkerPieces(m_main.CurrentPos);
        if (!MarkersChanged())
            return;
    }
    DrawFrame(m_main.CurrentPos);
}

int TVelmor::FinishAnimation()
{
    int steps = 0;
    while (AnyNeedleMoving() && steps < MaxAnimationTicks) {
        StepNeedles();
        ++steps;
    }
    FollowMarkerTicks();
    if (steps > 0)
        DrawFrame(m_main.CurrentPos);
    return steps;
}

void TVelmor::StepNeedles()
{
    if (m_main.Moving)
        StepNeedle(m_main);
    StepExtraNeedles();
}

double TVelmor::StepDegrees() const
{
    if (m_needleResolution == 0)
        return m_animationStep;
    return std::max(1.0, std::floor(m_animationStep / m_needleResolution)) * m_needleResolution;
}

TVelmor::TMotion TVelmor::MotionKind() const
{
    if (m_meterMotion)
        return TMotion::Meter;
    return m_animationDuration > 0 ? TMotion::Eased : TMotion::Classic;
}

double TVelmor::MoveAim(const TNeedleMotion& needle) const { return std::clamp(needle.TargetPos, 0.0, static_cast<double>(m_sweep)); }

double TVelmor::ResolvedMovePosition(double position) const
{
    return static_cast<double>(ResolvedPosition(std::clamp(position, 0.0, static_cast<double>(m_sweep)), m_needleResolution, m_sweep));
}

void TVelmor::StartMove(TNeedleMotion& needle, TMotion kind)
{
    // A meter swinging towards a new target never comes here (it goes on
    // from its state); one that starts, starts at rest.
    needle.MoveKind = kind;
    needle.MoveFrom = needle.CurrentPos;
    needle.MoveTick = 0;
    needle.MoveTicks = MoveTicks(m_animationDuration);
    needle.Meter = { needle.CurrentPos, 0 };
    needle.MovePosition = needle.CurrentPos;
}

void TVelmor::StepEased(TNeedleMotion& needle)
{
    double const aim = MoveAim(needle);
    ++needle.MoveTick;
    double position = aim;
    if (needle.MoveTick < needle.MoveTicks && needle.MoveFrom != aim) {
        double const time = static_cast<double>(needle.MoveTick) / needle.MoveTicks;
        double progress = m_easingFunction ? m_easingFunction(time) : EasedProgress(m_easingCurve, time);
        if (!std::isfinite(progress))
            progress = time;
        position = ResolvedMovePosition(needle.MoveFrom + (aim - needle.MoveFrom) * progress);
    }
    if (position != needle.CurrentPos)
        needle.Rising = position > needle.CurrentPos;
    needle.CurrentPos = position;
    if (needle.MoveTick >= needle.MoveTicks || needle.MoveFrom == aim) {
        needle.CurrentPos = aim;
        needle.Moving = false;
    }
}

void TVelmor::StepMeter(TNeedleMotion& needle)
{
    double const aim = MoveAim(needle);
    needle.Meter = m_meterResponse.Step(needle.Meter, aim);
    // The scale's ends are the meter's stops: the needle rests against one
    // and loses its speed there.
    double const end = m_sweep;
    if (needle.Meter.Position <= 0 && needle.Meter.Speed <= 0)
        needle.Meter = { 0, 0 };
    else if (needle.Meter.Position >= end && needle.Meter.Speed >= 0)
        needle.Meter = { end, 0 };
    needle.Meter.Position = std::clamp(needle.Meter.Position, 0.0, end);
    bool const settled = MeterSettled(needle.Meter, aim);
    if (settled)
        needle.Meter = { aim, 0 };
    double const position = settled ? aim : ResolvedMovePosition(needle.Meter.Position);
    if (position != needle.CurrentPos)
        needle.Rising = position > needle.CurrentPos;
    needle.CurrentPos = position;
    if (settled)
        needle.Moving = false;
}

void TVelmor::StepNeedle(TNeedleMotion& needle)
{
    TMotion const kind = MotionKind();
    if (kind != TMotion::Classic) {
        // A needle moved otherwise (a new body, a jump), or a new kind of
        // motion, starts the move again from where the needle stands.
        if (kind != needle.MoveKind || needle.CurrentPos != needle.MovePosition)
            StartMove(needle, kind);
        if (kind == TMotion::Eased)
            StepEased(needle);
        else
            StepMeter(needle);
        needle.MovePosition = needle.CurrentPos;
        return;
    }
    needle.MoveKind = TMotion::Classic;
    // One resolution, a whole degree for a continuous needle: the least step.
    double const unit = m_needleResolution > 0 ? m_needleResolution : 1;
    // A needle beyond the scale's end (after a change of body) is pulled back
    // and the animation ends after this step.
    if (needle.CurrentPos > m_sweep) {
        needle.CurrentPos = m_sweep - unit;
        needle.Moving = false;
    }
    // A step that starts on the target counts as rising: the needle passes
    // it by one unit and comes back on the next tick. Longer steps stop on
    // the target, landing on it exactly.
    needle.Rising = needle.CurrentPos <= needle.TargetPos;
    double const distance = needle.Rising ? needle.TargetPos - needle.CurrentPos : needle.CurrentPos - needle.TargetPos;
    double const step = StepDegrees();
    if (distance == 0)
        needle.CurrentPos += unit;
    else if (distance <= step)
        needle.CurrentPos = needle.TargetPos;
    else
        needle.CurrentPos += needle.Rising ? step : -step;
    if (needle.CurrentPos == needle.TargetPos)
        needle.Moving = false;
}

// Face drawing ------------------------------------------------------------

void TVelmor::DrawBody()
{
    TCanvas& canvas = m_dialImage.Canvas();
    int const width = m_dialImage.Width();
    int const height = m_dialImage.Height();
    int const frame = FrameInset(m_device);
    int const scale = ScaleInset(m_device);

    // The outline keeps the pen width the last face left.
    m_bodyPenWidth = canvas.Pen().Width();
    auto shape = [&](TColor brush, TColor pen, int x1, int y1, int x2, int y2) {
        canvas.Brush().SetColor(brush);
        canvas.Pen().SetColor(pen);
        if (m_bodyType == btCircle)
            canvas.Ellipse(x1, y1, x2, y2);
        else
            canvas.Rectangle(x1, y1, x2, y2);
    };

    if (m_bodyType == btCircle) {
        // The corners outside the circle show the control's colour, all of
        // them in the image's device pixels.
        canvas.Brush().SetColor(Color());
        canvas.FillRect({ 0, 0, width, height });
    }
    shape(m_borderOutColor, m_lineOutColor, 0, 0, width, height);
    if (m_bodyType == btHorizontal) {
        shape(m_scaleBkColor, m_lineInColor, scale, scale, width - scale, (height + scale) / 2);
        return;
    }
    shape(m_borderInColor, m_lineMedColor, frame, frame, width - frame, height - frame);
    shape(m_scaleBkColor, m_lineInColor, scale, scale, width - scale, height - scale);
}

void TVelmor::DrawBodyCoverage(TCanvas& canvas) const
{
    int const width = m_device;
    int const height = m_device;
    canvas.SetAntialiased(m_antialiased);
    canvas.Brush().SetColor(classlib::clBlack);
    canvas.FillRect({ 0, 0, width, height });
    canvas.Brush().SetColor(classlib::clWhite);
    canvas.Pen().SetColor(classlib::clWhite);
    canvas.Pen().SetWidth(m_bodyPenWidth);
    if (m_bodyType == btCircle)
        canvas.Ellipse(0, 0, width, height);
    else
        canvas.Rectangle(0, 0, width, height);
}

void TVelmor::DrawScale(const TDivisions& divisions)
{
    int const majorLength = MajorTickLength(m_device);
    int const majorWidth = MajorTickWidth(m_device);
    int const minorLength = MinorTickLength(m_device);
    DrawZones();
    // Chosen labels take the numeric ones' place, on either scale.
    std::vector<TLabelPlace> chosen;
    if (!m_labelChoice.empty()) {
        for (const auto& [place, text] : ChosenLabels())
            chosen.push_back(place);
    }
    if (m_scaleType == stLogarithmic) {
        TLogDivisions const log = LogDivisionsOf(m_scaleMin, m_scaleMax, m_sweep);
        DrawTicks(log.Major, majorLength, majorWidth);
        DrawTicks(log.Minor, minorLength, 1);
        if (m_labelChoice.empty())
            DrawLabels(log.Labels);
        else
            DrawLabels(chosen);
        return;
    }
    DrawTicks(TMarkSeries(divisions.MajorSeriesCount, divisions.MajorStep, m_sweep), majorLength, majorWidth);
    // Minor ticks go over the major ones.
    DrawTicks(TMarkSeries(divisions.MinorSeriesCount, divisions.MinorStep, m_sweep), minorLength, 1);
    if (!m_labelChoice.empty()) {
        DrawLabels(chosen);
        return;
    }
    TLabelDivisions const labels
        = LabelDivisionsOf(divisions, m_scaleMin, m_scaleMax, m_gratingPeriodBasic, m_labelStep, m_sweep);
    DrawLabels(TLabelSeries(labels.Count, labels.Step, m_scaleMin, m_scaleMax, labels.Period));
}

TDivisions TVelmor::CheckedScale() const
{
    int const sweep = ScaleSweep();
    if (m_scaleType == stLogarithmic) {
        // The periods do not divide a logarithmic scale; its own divisions
        // are judged instead.
        LogDivisionsOf(m_scaleMin, m_scaleMax, sweep);
        return DivisionsOf(m_scaleMin, m_scaleMax, m_gratingPeriodBasic, m_gratingPeriodSupplementary, sweep);
    }
    TDivisions const divisions
        = CheckedDivisionsOf(m_scaleMin, m_scaleMax, m_gratingPeriodBasic, m_gratingPeriodSupplementary, sweep);
    if (m_labelStep != 0) {
        TLabelDivisions const labels
            = LabelDivisionsOf(divisions, m_scaleMin, m_scaleMax, m_gratingPeriodBasic, m_labelStep, sweep);
        for (const TLabelPlace& label : TLabelSeries(labels.Count, labels.Step, m_scaleMin, m_scaleMax, labels.Period))
            static_cast<void>(label);
    }
    return divisions;
}

template <typename Each>
void TVelmor::ForEachLabel(const TDivisions& divisions, Each&& each) const
{
    if (!m_labelChoice.empty()) {
        for (const auto& [place, text] : ChosenLabels())
            each(place, place.Value, text);
        return;
    }
    if (m_scaleType == stLogarithmic) {
        for (const TLabelPlace& label : LogDivisionsOf(m_scaleMin, m_scaleMax, ScaleSweep()).Labels)
            each(label, label.Value, nullptr);
        return;
    }
    TLabelDivisions const series
        = LabelDivisionsOf(divisions, m_scaleMin, m_scaleMax, m_gratingPeriodBasic, m_labelStep, ScaleSweep());
    TLabelSeries const labels(series.Count, series.Step, m_scaleMin, m_scaleMax, series.Period);
    long long mark = 0;
    for (const TLabelPlace& label : labels) {
        each(label, ToDouble(m_scaleMin + mark * Extended { series.Period }), nullptr);
        mark += labels.Stride();
    }
}

template <typename Marks>
void TVelmor::DrawTicks(const Marks& marks, int length, int penWidth)
{
    TCanvas& canvas = m_dialImage.Canvas();
    canvas.Pen().SetColor(m_scaleStrokeColor);
    canvas.Pen().SetWidth(penWidth);
    // Every mark stands on the needle tip's circle and points outwards.
    for (Extended const degrees : marks) {
        if (ClosesCircle(degrees, m_sweep))
            continue;
        TDirection const direction(PositionAngle(degrees, m_startAngle));
        // Outside, the marks stand on the arc the zones end on.
        int const base = TickBase(m_needleLength, m_device, m_placement.Ticks);
        TPoint const inner = direction.At(Pivot(), base);
        TPoint const outer = direction.At(Pivot(), static_cast<Extended>(base) + length);
        canvas.MoveTo(inner.X, inner.Y);
        canvas.LineTo(outer.X, outer.Y);
    }
}

namespace {

// How far, at each part of the scale, the bands drawn after the one at hand
// reach outwards: a step function of degrees, 0 where none lies.
class TCoverage {
public:
    // The least reach over [from, to).
    int Least(Extended from, Extended to) const
    {
        int least = std::numeric_limits<int>::max();
        for (std::size_t k = First(from); k < m_starts.size() && m_starts[k] < to; ++k)
            least = std::min(least, m_reach[k]);
        return least;
    }
    // Raises the reach over [from, to) to at least reach.
    void Raise(Extended from, Extended to, int reach)
    {
        Split(from);
        Split(to);
        for (std::size_t k = First(from); k < m_starts.size() && m_starts[k] < to; ++k)
            m_reach[k] = std::max(m_reach[k], reach);
    }

private:
    // The piece holding degrees.
    std::size_t First(Extended degrees) const
    {
        auto const after = std::upper_bound(m_starts.begin(), m_starts.end(), degrees);
        return static_cast<std::size_t>(after - m_starts.begin()) - 1;
    }
    void Split(Extended degrees)
    {
        std::size_t const k = First(degrees);
        if (m_starts[k] == degrees)
            return;
        m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(k) + 1, degrees);
        m_reach.insert(m_reach.begin() + static_cast<std::ptrdiff_t>(k) + 1, m_reach[k]);
    }
    // Piece k covers [m_starts[k], m_starts[k + 1]); the first starts below
    // every scale position.
    std::vector<Extended> m_starts { -std::numeric_limits<Extended>::infinity() };
    std::vector<int> m_reach { 0 };
};

}

void TVelmor::DrawZones()
{
    if (m_zones.empty())
        return;
    TCanvas& canvas = m_dialImage.Canvas();
    Extended const low = std::min(m_scaleMin, m_scaleMax);
    Extended const high = std::max(m_scaleMin, m_scaleMax);
    Extended const range = Extended { m_scaleMax } - m_scaleMin;
    int const inner = m_needleLength;
    // No pixel of the image lies further from the pivot than its farthest
    // corner: a band reaching beyond it is drawn as far as that.
    auto const farthest = [this](int pivot) { return std::max(pivot, m_device - pivot); };
    int const reach = static_cast<int>(std::ceil(std::hypot(farthest(m_centerX), farthest(m_centerY)))) + 2;
    struct TBand {
        Extended First, Last;
        int Inner, Outer;
        bool Shown;
    };
    std::vector<TBand> bands(m_zones.size());
    for (std::size_t i = 0; i < m_zones.size(); ++i) {
        const TVelmorZone& zone = m_zones[i];
        TBand& band = bands[i];
        band.Shown = false;
        Extended const from = std::max<Extended>(std::min(zone.From, zone.To), low);
        Extended const to = std::min<Extended>(std::max(zone.From, zone.To), high);
        if (!(from < to) || range == 0)
            continue;
        // The scale's own map, which a logarithmic scale bends.
        band.First = ValuePosition(static_cast<double>(from), m_scaleMin, m_scaleMax, m_sweep, m_scaleType);
        band.Last = ValuePosition(static_cast<double>(to), m_scaleMin, m_scaleMax, m_sweep, m_scaleType);
        if (band.First > band.Last)
            std::swap(band.First, band.Last);
        // A width is at most Size when set; a smaller Size later draws it
        // only as far as the image goes.
        int const width = zone.Width > 0 ? std::min(zone.Width, m_device) : MajorTickLength(m_device);
        band.Outer = std::min(inner + width, std::max(reach, inner + 1));
        band.Inner = inner;
        band.Shown = true;
    }
    // Later bands cover earlier ones: from the last, each band needs drawing
    // only beyond what the bands after it already cover over its whole arc,
    // and not at all where they cover it to its outer edge. So a face with
    // many bands costs no more than the bands that show.
    TCoverage coverage;
    for (std::size_t i = bands.size(); i-- > 0;) {
        TBand& band = bands[i];
        if (!band.Shown)
            continue;
        int const covered = coverage.Least(band.First, band.Last);
        coverage.Raise(band.First, band.Last, band.Outer);
        if (covered >= band.Outer)
            band.Shown = false;
        else
            band.Inner = std::max(inner, covered);
    }
    std::vector<TPoint> points;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const TBand& band = bands[i];
        if (!band.Shown)
            continue;
        Extended const first = band.First, last = band.Last;
        // Chords of at most two pixels keep the arc round at any size.
        int const steps = std::max(1, static_cast<int>(std::ceil((last - first) * classlib::PiOver180 * band.Outer / 2)));
        auto const at = [&](int k, int radius) {
            return TDirection(PositionAngle(first + (last - first) * k / steps, m_startAngle)).At(Pivot(), radius);
        };
        // The polygon of the chords from step begin to step end.
        auto const draw = [&](int begin, int end, TColor color) {
            points.clear();
            for (int k = begin; k <= end; ++k)
                points.push_back(at(k, band.Outer));
            for (int k = end; k >= begin; --k)
                points.push_back(at(k, band.Inner));
            canvas.Brush().SetColor(color);
            canvas.Pen().SetColor(color);
            canvas.Pen().SetWidth(1);
            canvas.Polygon(points);
        };
        const TVelmorZone& zone = m_zones[i];
        if (!zone.Color2) {
            draw(0, steps, zone.Color);
            continue;
        }
        // A blend is drawn a chord at a time in the colour of its middle.
        // Each reaches over the next chord too, which the next draws over:
        // no seam of the face shows between two, smooth edges or not.
        for (int k = 0; k < steps; ++k) {
            Extended const middle = first + (last - first) * (k + 0.5L) / steps;
            double const value = PositionValue(middle, m_scaleMin, m_scaleMax, m_sweep, m_scaleType);
            draw(k, std::min(k + 2, steps), ZoneColorAt(zone, value));
        }
    }
}

void TVelmor::DrawCentredText(TPoint centre, const std::string& text)
{
    TCanvas& canvas = m_dialImage.Canvas();
    int const x = centre.X - canvas.TextWidth(text) / 2;
    int const y = centre.Y - canvas.TextHeight(text) / 2;
    int const previous = SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.TextOut(x, y, text);
    SetBkMode(canvas.Handle(), previous);
}

TPoint TVelmor::LabelCentre(const TLabelPlace& label) const
{
    return PointAt(Pivot(), PositionAngle(label.Degrees, m_startAngle), LabelRadius(m_bodyType, m_needleLength));
}

template <typename Labels>
void TVelmor::DrawLabels(const Labels& labels)
{
    // The texts were written before the drawing began, one a label; a
    // thinned face draws every LabelEvery-th of them.
    std::size_t index = 0;
    for (const TLabelPlace& label : labels) {
        // A full circle leaves out the label that would cover the first.
        if (index % static_cast<std::size_t>(m_textLayout.LabelEvery) == 0 && !ClosesCircle(label.Degrees, m_sweep)) {
            if (m_labelOrientation == loAlongArc) {
                TPoint const centre = LabelCentre(label, m_labelTexts[index]);
                m_dialImage.Canvas().RotatedTextOut(
                    centre.X, centre.Y, LabelRotation(PositionAngle(label.Degrees, m_startAngle)), m_labelTexts[index]);
            } else {
                DrawCentredText(LabelCentre(label, m_labelTexts[index]), m_labelTexts[index]);
            }
        }
        ++index;
    }
}

void TVelmor::DrawTypeCaption() { DrawCentredText(m_textLayout.CaptionCentre, m_typeVelmor); }

TTextLayout TVelmor::TextLayout(const TDivisions& divisions, const std::vector<std::string>& readoutTexts)
{
    // An arc places its caption and readout as its fit found room for them.
    TPoint const caption = m_bodyType == btArc ? m_arcCaption : CaptionAnchor(m_bodyType, m_device, Pivot(), m_startAngle);
    TPoint const readout = m_bodyType == btArc ? m_arcReadout : ReadoutAnchor(m_bodyType, m_device, Pivot(), m_needleLength);
    if (!m_labelThinning)
        return { 1, caption, readout };
    // The texts measured as the face and the frame write them: the labels
    // and the caption in the dial's font, the readout in the frame's.
    TCanvas& dial = m_dialImage.Canvas();
    TFaceTexts texts;
    std::size_t index = 0;
    ForEachLabel(divisions, [&](const TLabelPlace& label, double, const std::string*) {
        const std::string& text = m_labelTexts[index++];
        auto const [width, height] = LabelExtent(label, text);
        texts.Labels.push_back({ LabelCentre(label, text), width, height });
    });
    texts.Caption = { caption, dial.TextWidth(m_typeVelmor), dial.TextHeight(m_typeVelmor) };
    if (!readoutTexts.empty()) {
        TCanvas& frame = m_frameImage.Canvas();
        int width = 0;
        for (const std::string& text : readoutTexts)
            width = std::max(width, frame.TextWidth(text));
        texts.Readout = TPlacedText { readout, width, frame.TextHeight(readoutTexts.front()) };
    }
    // The caption and the readout stay on the scale area, off the ticks and
    // the hub.
    int const inset = ScaleInset(m_device);
    int const bottom = m_bodyType == btHorizontal ? (m_device + inset) / 2 : m_device - inset;
    texts.Room = { inset, inset, m_device - inset, bottom };
    texts.Pivot = Pivot();
    texts.InnerRadius = m_needleLength;
    texts.OuterRadius = TickReach(m_needleLength, m_device, m_placement.Ticks);
    texts.StartAngle = m_startAngle;
    texts.Sweep = m_sweep;
    if (m_bodyType != btHorizontal) {
        int const hub = HubRadius(m_device);
        texts.Hub = { m_centerX - hub, m_centerY - hub, m_centerX + hub + 1, m_centerY + hub + 1 };
    }
    return ThinnedTextLayout(texts);
}

// Frame drawing -----------------------------------------------------------

void TVelmor::DrawFrame(double position)
{
    // A gauge started blank has no images to draw on until its face is
    // drawn.
    if (!m_faceDrawn)
        return;
    // A face that waits is drawn with its frame when needed; the host hears
    // of a whole frame to show.
    if (m_facePending) {
        m_pendingPosition = position;
        m_frameChange = { 0, 0, m_device, m_device };
        if (OnFrameDrawn)
            OnFrameDrawn(this);
        return;
    }
    ComposeFrame(position, true);
}

void TVelmor::ComposeFrame(double position, bool tell)
{
    int const hub = HubRadius(m_device);
    double const angle = PositionAngle(position, m_startAngle);
    TCanvas& frame = m_frameImage.Canvas();
    TNeedle const needle = NeedleAt(m_bodyType, Pivot(), m_needleLength, hub, angle);
    TRect const needleBounds = ClassicPointers() ? NeedleBounds(m_bodyType, needle, Pivot(), hub, m_device) : MainPointerBounds(position);
    const std::string& readout = CurrentReadout();
    TRect const readoutBox = readout.empty() ? TRect {} : m_readoutTextBox;
    RenewMarkerPieces(position);
    TRect const change = RenewedArea(needleBounds, readout, readoutBox);
    BitBlt(frame.Handle(), change.Left, change.Top, change.Width(), change.Height(), m_dialImage.Canvas().Handle(),
        change.Left, change.Top, SRCCOPY);
    if (!readout.empty() && Intersects(readoutBox, change)) {
        int const previous = SetBkMode(frame.Handle(), TRANSPARENT);
        // A font's change costs its cached glyphs: the colour changes only
        // where a zone gives the readout its own.
        TColor const textColor = frame.Font().Color();
        TColor const readoutColor = ZoneColorOr(textColor);
        if (readoutColor != textColor)
            frame.Font().SetColor(readoutColor);
        frame.TextOut(readoutBox.Left, readoutBox.Top, readout);
        if (readoutColor != textColor)
            frame.Font().SetColor(textColor);
        SetBkMode(frame.Handle(), previous);
    }
    m_readoutShown = readout;
    m_readoutBox = readoutBox;
    DrawOverRangeMark(change);
    DrawMarkers(change);
    if (!ClassicPointers()) {
        // Styles, colours of their own or extra needles (VelmorNeedles.cpp).
        DrawPointers(position, change);
    } else {
        frame.Brush().SetColor(ZoneColorOr(m_scaleStrokeColor));
        TPoint const triangle[] = { needle.Tip, needle.Base1, needle.Base2 };
        // The frame's pen is never changed: the needle and hub are outlined
        // in black, one pixel wide.
        frame.Polygon(triangle);
        if (m_bodyType != btHorizontal) {
            frame.Brush().SetColor(m_borderInColor);
            frame.Ellipse(m_centerX + hub, m_centerY + hub, m_centerX - hub, m_centerY - hub);
        }
    }
    m_frameComposed = true;
    m_needleBounds = needleBounds;
    m_frameChange = change;
    m_shownPosition = position;
    // The screen already shows the rest of the frame, unless it lost it.
    if (m_presentsFrames)
        Present(m_frameImage, ScreenIsWhole() ? change : TRect { 0, 0, m_device, m_device });
    if (tell && OnFrameDrawn)
        OnFrameDrawn(this);
}

const std::string& TVelmor::CurrentReadout()
{
    if (!m_showValue)
        return NoText;
    // The text, and its box, are worked out anew only when the value changed.
    if (!(m_readoutTextValid && m_readoutTextValue == m_value)) {
        m_readoutText = ReadoutText();
        m_readoutTextBox = ReadoutBox(m_readoutText);
        m_readoutTextValue = m_value;
        m_readoutTextValid = true;
    }
    return m_readoutText;
}

TRect TVelmor::RenewedArea(const TRect& needleBounds, const std::string& readout, const TRect& readoutBox) const
{
    // Outside the last needle and this one the frame already shows the face,
    // so only their area is renewed from it; a frame after a new face is
    // composed whole.
    if (!m_frameComposed)
        return { 0, 0, m_device, m_device };
    TRect change = PointersArea(needleBounds);
    change = UnionOfShown(change, MarkersChange());
    // A readout whose text changed renews both its old and its new pixels.
    if (readout != m_readoutShown) {
        if (!m_readoutShown.empty())
            change = Union(change, m_readoutBox);
        if (!readout.empty())
            change = Union(change, readoutBox);
    }
    // Text, and smooth shapes, are drawn with soft edges: a readout or a mark
    // the needle's area reaches is renewed whole, not drawn again over itself.
    if (!readout.empty() && Intersects(readoutBox, change))
        change = Union(change, readoutBox);
    if (m_showOverRange && m_overRange != 0) {
        TRect const mark = OverRangeMarkBounds();
        if (Intersects(mark, change))
            change = Union(change, mark);
    }
    return change;
}

void TVelmor::SetTextFormatter(TTextFormatter formatter) { ChangeAndRebuild(m_textFormatter, std::move(formatter)); }

std::string TVelmor::LabelText(double value) const
{
    if (m_textFormatter)
        return m_textFormatter(value, m_labelDecimals);
    if (m_labelDecimals < 0)
        return FloatToStr(value);
    return FixedToStr(value, m_labelDecimals);
}

std::string TVelmor::ReadoutText() const { return ReadoutTextOf(m_value); }

std::string TVelmor::ReadoutTextOf(double value) const
{
    if (m_textFormatter)
        return m_textFormatter(value, m_valueDecimals);
    return m_valueDecimals < 0 ? FloatToStr(value) : FixedToStr(value, m_valueDecimals);
}

TRect TVelmor::ReadoutBox(const std::string& text)
{
    TCanvas& frame = m_frameImage.Canvas();
    TPoint const centre = m_textLayout.ReadoutCentre;
    int const width = frame.TextWidth(text);
    int const height = frame.TextHeight(text);
    int const left = centre.X - width / 2;
    int const top = centre.Y - height / 2;
    return { left, top, left + width, top + height };
}

TOverRangeMark TVelmor::OverRangeMark() const
{
    return OverRangeMarkAt(Pivot(), TickBase(m_needleLength, m_device, m_placement.Ticks), m_device, m_startAngle,
        m_overRange < 0 ? 0 : m_sweep, m_overRange);
}

TRect TVelmor::OverRangeMarkBounds() const { return OverRangeMark().Bounds(m_device); }

TRect TVelmor::DrawOverRangeMark(const TRect& renewed)
{
    if (!m_showOverRange || m_overRange == 0)
        return {};
    TOverRangeMark const at = OverRangeMark();
    TRect const bounds = at.Bounds(m_device);
    // Outside the renewed part the frame still shows the mark.
    if (!Intersects(bounds, renewed))
        return bounds;
    TCanvas& frame = m_frameImage.Canvas();
    frame.Brush().SetColor(classlib::clRed);
    frame.Polygon(at.Points);
    return bounds;
}

// Published properties ----------------------------------------------------

std::span<const TPropertyInfo> TVelmor::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TGraphicControl::Properties(), {
        Published<&TVelmor::EnableAnimation, &TVelmor::SetEnableAnimation>("EnableAnimation", TPropertyKind::Boolean),
        Published<&TVelmor::TypeVelmor, &TVelmor::SetTypeVelmor>("TypeVelmor", TPropertyKind::String),
        Published<&TVelmor::ScaleMin, &TVelmor::SetScaleMin>("ScaleMin", TPropertyKind::Float),
        Published<&TVelmor::ScaleMax, &TVelmor::SetScaleMax>("ScaleMax", TPropertyKind::Float),
        Published<&TVelmor::GratingPeriodBasic, &TVelmor::SetGratingPeriodBasic>("GratingPeriodBasic", TPropertyKind::Float),
        Published<&TVelmor::GratingPeriodSupplementary, &TVelmor::SetGratingPeriodSupplementary>(
            "GratingPeriodSupplementary", TPropertyKind::Float),
        Published<&TVelmor::Size, &TVelmor::SetSize>("Size", TPropertyKind::Integer),
        Published<&TVelmor::Value, &TVelmor::SetValue>("Value", TPropertyKind::Float),
        Published<&TVelmor::BodyType, &TVelmor::SetBodyType>("BodyType", TPropertyKind::Enumeration, BodyTypeNames),
        PublishedObject<TVelmor, TFont, &TVelmor::Font, &TVelmor::Font, &TVelmor::SetFont>("Font"),
        Published<&TVelmor::BorderInColor, &TVelmor::SetBorderInColor>("BorderInColor", TPropertyKind::Color),
        Published<&TVelmor::BorderOutColor, &TVelmor::SetBorderOutColor>("BorderOutColor", TPropertyKind::Color),
        Published<&TVelmor::LineInColor, &TVelmor::SetLineInColor>("LineInColor", TPropertyKind::Color),
        Published<&TVelmor::LineMedColor, &TVelmor::SetLineMedColor>("LineMedColor", TPropertyKind::Color),
        Published<&TVelmor::LineOutColor, &TVelmor::SetLineOutColor>("LineOutColor", TPropertyKind::Color),
        Published<&TVelmor::ScaleBkColor, &TVelmor::SetScaleBkColor>("ScaleBkColor", TPropertyKind::Color),
        Published<&TVelmor::ScaleStrokeColor, &TVelmor::SetScaleStrokeColor>("ScaleStrokeColor", TPropertyKind::Color),
        Published<&TVelmor::Antialiased, &TVelmor::SetAntialiased>("Antialiased", TPropertyKind::Boolean),
        Published<&TVelmor::ZoneRecords, &TVelmor::SetZoneRecords>("Zones", TPropertyKind::Records),
        Published<&TVelmor::ShowValue, &TVelmor::SetShowValue>("ShowValue", TPropertyKind::Boolean),
        Published<&TVelmor::ValueDecimals, &TVelmor::SetValueDecimals>("ValueDecimals", TPropertyKind::Integer),
        Published<&TVelmor::LabelDecimals, &TVelmor::SetLabelDecimals>("LabelDecimals", TPropertyKind::Integer),
        Published<&TVelmor::ShowOverRange, &TVelmor::SetShowOverRange>("ShowOverRange", TPropertyKind::Boolean),
        Published<&TVelmor::AnimationStep, &TVelmor::SetAnimationStep>("AnimationStep", TPropertyKind::Integer),
        Published<&TVelmor::ArcStartAngle, &TVelmor::SetArcStartAngle>("StartAngle", TPropertyKind::Integer),
        Published<&TVelmor::ArcSweepAngle, &TVelmor::SetArcSweepAngle>("SweepAngle", TPropertyKind::Integer),
        Published<&TVelmor::NeedleResolution, &TVelmor::SetNeedleResolution>("NeedleResolution", TPropertyKind::Float),
        Published<&TVelmor::LabelThinning, &TVelmor::SetLabelThinning>("LabelThinning", TPropertyKind::Boolean),
        Published<&TVelmor::ZoneHysteresis, &TVelmor::SetZoneHysteresis>("ZoneHysteresis", TPropertyKind::Float),
        Published<&TVelmor::ZoneColoring, &TVelmor::SetZoneColoring>("ZoneColoring", TPropertyKind::Boolean),
        Published<&TVelmor::AnimationDuration, &TVelmor::SetAnimationDuration>("AnimationDuration", TPropertyKind::Integer),
        Published<&TVelmor::EasingCurve, &TVelmor::SetEasingCurve>("EasingCurve", TPropertyKind::Enumeration, EasingCurveNames),
        Published<&TVelmor::MeterMotion, &TVelmor::SetMeterMotion>("MeterMotion", TPropertyKind::Boolean),
        Published<&TVelmor::MeterFrequency, &TVelmor::SetMeterFrequency>("MeterFrequency", TPropertyKind::Float),
        Published<&TVelmor::MeterDamping, &TVelmor::SetMeterDamping>("MeterDamping", TPropertyKind::Float),
        Published<&TVelmor::NeedleStyle, &TVelmor::SetNeedleStyle>("NeedleStyle", TPropertyKind::Enumeration, NeedleStyleNames),
        Published<&TVelmor::NeedleColor, &TVelmor::SetNeedleColor>("NeedleColor", TPropertyKind::Color),
        Published<&TVelmor::HubColor, &TVelmor::SetHubColor>("HubColor", TPropertyKind::Color),
        Published<&TVelmor::NeedleRecords, &TVelmor::SetNeedleRecords>("Needles", TPropertyKind::Records),
        Published<&TVelmor::StreamedTargetValue, &TVelmor::SetStreamedTargetValue>("TargetValue", TPropertyKind::Float),
        Published<&TVelmor::TargetColor, &TVelmor::SetTargetColor>("TargetColor", TPropertyKind::Color),
        Published<&TVelmor::PeakHold, &TVelmor::SetPeakHold>("PeakHold", TPropertyKind::Boolean),
        Published<&TVelmor::PeakHoldTime, &TVelmor::SetPeakHoldTime>("PeakHoldTime", TPropertyKind::Integer),
        Published<&TVelmor::HistorySeconds, &TVelmor::SetHistorySeconds>("HistorySeconds", TPropertyKind::Integer),
        Published<&TVelmor::ProgressArc, &TVelmor::SetProgressArc>("ProgressArc", TPropertyKind::Boolean),
        Published<&TVelmor::StreamedProgressOrigin, &TVelmor::SetStreamedProgressOrigin>("ProgressOrigin", TPropertyKind::Float),
        Published<&TVelmor::ProgressColor, &TVelmor::SetProgressColor>("ProgressColor", TPropertyKind::Color),
        Published<&TVelmor::ProgressWidth, &TVelmor::SetProgressWidth>("ProgressWidth", TPropertyKind::Integer),
        Published<&TVelmor::ScaleType, &TVelmor::SetScaleType>("ScaleType", TPropertyKind::Enumeration, ScaleTypeNames),
        Published<&TVelmor::LabelStep, &TVelmor::SetLabelStep>("LabelStep", TPropertyKind::Float),
        Published<&TVelmor::LabelTextRecords, &TVelmor::SetLabelTextRecords>("LabelTexts", TPropertyKind::Records),
        Published<&TVelmor::LabelOrientation, &TVelmor::SetLabelOrientation>(
            "LabelOrientation", TPropertyKind::Enumeration, LabelOrientationNames),
        Published<&TVelmor::TickPlacement, &TVelmor::SetTickPlacement>("TickPlacement", TPropertyKind::Enumeration, TickPlacementNames),
        Published<&TVelmor::LabelPlacement, &TVelmor::SetLabelPlacement>(
            "LabelPlacement", TPropertyKind::Enumeration, LabelPlacementNames),
    });
    return properties;
}

void RegisterVelmor() { RegisterClass<TVelmor>("TVelmor"); }

int RunAnimationOut(TVelmor& gauge, const std::function<void()>& afterTick)
{
    int ticks = 0;
    while (gauge.AnimationTimer().Enabled() && ticks < MaxAnimationTicks) {
        gauge.AnimationTimer().Tick();
        ++ticks;
        if (afterTick)
            afterTick();
    }
    return ticks;
}

}
