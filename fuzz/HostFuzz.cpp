// Fuzz target: the gauge's Qt front ends, VelmorWidget and the QML item
// VelmorGauge, driven through their meta-objects as a form tool, QML or a
// script would drive them. The input is a list of lines, each one step; a
// line starting "w." speaks to the widget, "q." to the item:
//
//   w.NAME=VALUE   writes the property NAME, or #N, the meta-object's Nth
//                  writable property (of the front end's class or a base's)
//   w.NAME(A,B)    invokes the public slot NAME with those arguments, or #N,
//                  the Nth public slot
//   w.size W H     resizes the front end (0, 1, 5000 and beyond included)
//   w.palette R C  gives the palette role R (a number) the colour C; "app"
//                  for R changes the application's palette instead
//   w.enabled B    w.rtl B (layout direction; the item's LayoutMirroring)
//   w.font SPEC    the widget's font (the item has the application's)
//   w.formatter N  one of a few label formatters: text, throwing, deleting
//   w.key K, w.wheel D, w.press X Y   the user's input, read-only or not
//   w.delete-on S  deletes the front end in a slot of its signal S
//   w.grab         paints the widget, or renders the item's window
//   events         runs the event loop once (held-scale reports, deletions)
//   tick [N]       N steps of both needles' animations
//   dpr N          moves both windows to screen N: 1, 2, 1.5 or 0.5 pixels
//                  per point
//
// VALUE is text, decoded for the property's type: numbers by strtod (nan,
// inf, 1e308, 4.9e-324), whole numbers wrapping to int, enum keys or any
// number, colours by name or rgbf(R,G,B,A) (out of range too), fonts as
// FAMILY/SIZE(pt|px)/FLAGS, the widget's zones as
// [FROM,TO,COLOR,WIDTH,COLOR2,NAME;...], its needles as
// [VALUE,COLOR,LENGTH,WIDTH,STYLE;...], its chosen labels as
// [VALUE,TEXT;...], points as X,Y, images as WIDTH,HEIGHT,COLOR, easing
// curves as
// TYPE/AMPLITUDE/OVERSHOOT/PERIOD, the item's zones as JSON (a "$"-string is
// a colour), "undefined" as an
// invalid QVariant, and anything else as a string Qt converts.
//
// Checks: the sanitizers; the harness's own checks print FINDING and abort.
// After a setter of the front end's own class emitted errorOccurred at once
// (an immediate refusal), every property of that class reads back as before
// and the gauge's frame is unchanged. The scale and the value always read
// back finite.
//
// Each input is bounded: at most MaxSteps lines, and once the pixels drawn
// reach a budget the rest is passed over, so that a large gauge ends the
// run instead of slowing it.

#include "fuzz/FuzzSupport.h"

#include "gauge/Velmor.h"
#include "widget/VelmorWidgetPrivate.h"

#include <velmor/VelmorWidget.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QEasingCurve>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QWidget>

#ifdef VELMOR_FUZZ_QUICK
#include "VelmorGaugeTestAccess.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSGRendererInterface>
#ifdef VELMOR_QUICK_STATIC
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(VelmorPlugin)
#endif
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines read from one input; the rest is passed over.
constexpr int MaxSteps = 64;
// Pixels of gauge face the steps may cost: each step counts the device
// pixels of both gauges' faces before it runs. A handful of steps on a large
// gauge, or the whole input on small ones, keeps a run well under a second.
constexpr double PixelBudget = 64.0 * 400 * 400;
constexpr int MaxTicksPerStep = 400;
// Text built by repetition ("*N:text") and zone lists stay this short.
constexpr int MaxTextLength = 4096;
constexpr int MaxZones = 32;
// The screens of the offscreen platform, by logical dots per inch (96 is
// one device pixel per point).
constexpr int ScreenDpi[] = { 96, 192, 144, 48 };

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits at separator outside brackets, parentheses and quotes.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '(' || c == '[' || c == '{'))
            ++depth;
        else if (!quoted && (c == ')' || c == ']' || c == '}'))
            --depth;
        else if (!quoted && depth <= 0 && c == separator) {
            parts.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

std::optional<double> Number(std::string_view text)
{
    std::string const copy(Trim(text));
    if (copy.empty())
        return std::nullopt;
    char* end = nullptr;
    double const number = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return number;
}

// A whole number, wrapped to int as a 64-bit one would be by a cast.
std::optional<int> Whole(std::string_view text)
{
    text = Trim(text);
    long long number = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range)
        return number < 0 || (!text.empty() && text.front() == '-') ? std::numeric_limits<int>::min()
                                                                       : std::numeric_limits<int>::max();
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(number)));
}

double NumberOr(std::string_view text, double fallback) { return Number(text).value_or(fallback); }

// Text with \xNN and \uNNNN escapes, or "*N:text" repeated N times.
QString Text(std::string_view text)
{
    if (text.size() > 1 && text.front() == '*') {
        std::size_t const colon = text.find(':');
        if (colon != std::string_view::npos) {
            int const count = std::clamp(Whole(text.substr(1, colon - 1)).value_or(1), 0, MaxTextLength);
            QString const unit = Text(text.substr(colon + 1));
            QString result;
            for (int i = 0; i < count && result.size() + unit.size() <= MaxTextLength; ++i)
                result += unit;
            return result;
        }
    }
    QString result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'u')) {
            std::size_t const digits = text[i + 1] == 'x' ? 2 : 4;
            unsigned code = 0;
            auto const begin = text.data() + i + 2;
            auto const end = text.data() + std::min(text.size(), i + 2 + digits);
            if (std::from_chars(begin, end, code, 16).ptr == end && end - begin == static_cast<long>(digits)) {
                result += QChar(static_cast<char16_t>(code));
                i += 1 + digits;
                continue;
            }
        }
        result += QChar::fromLatin1(text[i]);
    }
    return result;
}

// rgbf(r,g,b,a), hsvf(...), hslf(...), cmykf(c,m,y,k,a), rgba64(r,g,b,a),
// "invalid", or anything QColor reads as a name.
QColor Colour(std::string_view text)
{
    text = Trim(text);
    auto const open = text.find('(');
    if (open != std::string_view::npos && text.back() == ')') {
        std::string_view const kind = text.substr(0, open);
        std::vector<std::string_view> const parts = Split(text.substr(open + 1, text.size() - open - 2), ',');
        auto const at = [&](std::size_t i, double fallback) { return i < parts.size() ? NumberOr(parts[i], fallback) : fallback; };
        if (kind == "rgbf")
            return QColor::fromRgbF(float(at(0, 0)), float(at(1, 0)), float(at(2, 0)), float(at(3, 1)));
        if (kind == "hsvf")
            return QColor::fromHsvF(float(at(0, 0)), float(at(1, 0)), float(at(2, 0)), float(at(3, 1)));
        if (kind == "hslf")
            return QColor::fromHslF(float(at(0, 0)), float(at(1, 0)), float(at(2, 0)), float(at(3, 1)));
        if (kind == "cmykf")
            return QColor::fromCmykF(float(at(0, 0)), float(at(1, 0)), float(at(2, 0)), float(at(3, 0)), float(at(4, 1)));
        if (kind == "rgba64") {
            auto const channel = [&](std::size_t i) { return static_cast<quint16>(Whole(i < parts.size() ? parts[i] : "0").value_or(0)); };
            return QColor::fromRgba64(channel(0), channel(1), channel(2), channel(3));
        }
        if (kind == "rgb") {
            auto const channel = [&](std::size_t i) { return Whole(i < parts.size() ? parts[i] : "0").value_or(0); };
            return QColor(channel(0), channel(1), channel(2), parts.size() > 3 ? channel(3) : 255);
        }
    }
    if (text == "invalid")
        return QColor();
    return QColor(Text(text));
}

// FAMILY/SIZE/FLAGS: SIZE in points ("12", "1e308pt") or pixels ("0px");
// FLAGS of b (bold), i, u, s (strike out), w (the heaviest weight), l (the
// lightest), x (a stretch of 4000).
QFont Font(std::string_view text)
{
    std::vector<std::string_view> const parts = Split(text, '/');
    QFont font(Text(parts[0]));
    if (parts.size() > 1) {
        std::string_view size = parts[1];
        bool pixels = false;
        if (size.ends_with("px")) {
            pixels = true;
            size.remove_suffix(2);
        } else if (size.ends_with("pt")) {
            size.remove_suffix(2);
        }
        if (pixels) {
            if (auto const whole = Whole(size))
                font.setPixelSize(*whole);
        } else if (auto const number = Number(size)) {
            font.setPointSizeF(*number);
        }
    }
    if (parts.size() > 2) {
        for (char const flag : parts[2]) {
            switch (flag) {
            case 'b': font.setBold(true); break;
            case 'i': font.setItalic(true); break;
            case 'u': font.setUnderline(true); break;
            case 's': font.setStrikeOut(true); break;
            case 'w': font.setWeight(QFont::Black); break;
            case 'l': font.setWeight(QFont::Thin); break;
            case 'x': font.setStretch(4000); break;
            default: break;
            }
        }
    }
    return font;
}

QList<VelmorZone> WidgetZones(std::string_view text)
{
    QList<VelmorZone> zones;
    text = Trim(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return zones;
    text = text.substr(1, text.size() - 2);
    if (Trim(text).empty())
        return zones;
    for (std::string_view const entry : Split(text, ';')) {
        if (zones.size() >= MaxZones)
            break;
        std::vector<std::string_view> const fields = Split(entry, ',');
        VelmorZone zone;
        zone.from = fields.size() > 0 ? NumberOr(fields[0], 0) : 0;
        zone.to = fields.size() > 1 ? NumberOr(fields[1], 0) : 0;
        if (fields.size() > 2 && !fields[2].empty())
            zone.color = Colour(fields[2]);
        if (fields.size() > 3)
            zone.width = Whole(fields[3]).value_or(0);
        if (fields.size() > 4 && !fields[4].empty())
            zone.color2 = Colour(fields[4]);
        if (fields.size() > 5)
            zone.name = Text(fields[5]);
        zones.append(zone);
    }
    return zones;
}

// The widget's needles as [VALUE,COLOUR,LENGTH,WIDTH,STYLE;...], fields
// left out at the end taking their defaults.
QList<VelmorNeedle> WidgetNeedles(std::string_view text)
{
    QList<VelmorNeedle> needles;
    text = Trim(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return needles;
    text = text.substr(1, text.size() - 2);
    if (Trim(text).empty())
        return needles;
    for (std::string_view const entry : Split(text, ';')) {
        // One beyond the most a gauge takes, to be refused.
        if (needles.size() > 16)
            break;
        std::vector<std::string_view> const fields = Split(entry, ',');
        VelmorNeedle needle;
        needle.value = fields.size() > 0 ? NumberOr(fields[0], 0) : 0;
        if (fields.size() > 1 && !fields[1].empty())
            needle.color = Colour(fields[1]);
        if (fields.size() > 2)
            needle.length = Whole(fields[2]).value_or(0);
        if (fields.size() > 3)
            needle.width = Whole(fields[3]).value_or(0);
        if (fields.size() > 4)
            needle.style = Whole(fields[4]).value_or(0);
        needles.append(needle);
    }
    return needles;
}

// The widget's chosen labels as [VALUE,TEXT;...], at most a few more than a
// gauge takes.
QList<VelmorLabel> WidgetLabels(std::string_view text)
{
    QList<VelmorLabel> labels;
    text = Trim(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return labels;
    text = text.substr(1, text.size() - 2);
    if (Trim(text).empty())
        return labels;
    for (std::string_view const entry : Split(text, ';')) {
        if (labels.size() > static_cast<qsizetype>(gauge::TVelmor::MaxLabelTexts))
            break;
        std::vector<std::string_view> const fields = Split(entry, ',');
        VelmorLabel label;
        label.value = fields.size() > 0 ? NumberOr(fields[0], 0) : 0;
        if (fields.size() > 1)
            label.text = Text(fields[1]);
        labels.append(label);
    }
    return labels;
}

// JSON's values, where a string "$spec" is the colour of that spec and
// "nan", "inf" ... stay the strings QML might hand over.
QVariant WithColours(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        QString const text = value.toString();
        if (text.startsWith(u'$'))
            return Colour(text.mid(1).toStdString());
        return value;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        if (list.size() > MaxZones)
            list.resize(MaxZones);
        for (QVariant& entry : list)
            entry = WithColours(entry);
        return list;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (QVariant& entry : map)
            entry = WithColours(entry);
        return map;
    }
    return value;
}

// TYPE/AMPLITUDE/OVERSHOOT/PERIOD, each after the type optional: a curve of
// Qt's that takes no points (a spline or a custom curve needs them).
QEasingCurve EasingCurve(std::string_view text)
{
    std::vector<std::string_view> const parts = Split(text, '/');
    int const type = std::clamp(Whole(parts[0]).value_or(0), 0, int(QEasingCurve::CosineCurve));
    QEasingCurve curve(static_cast<QEasingCurve::Type>(type));
    if (parts.size() > 1)
        curve.setAmplitude(NumberOr(parts[1], 1));
    if (parts.size() > 2)
        curve.setOvershoot(NumberOr(parts[2], 1.70158));
    if (parts.size() > 3)
        curve.setPeriod(NumberOr(parts[3], 0.3));
    return curve;
}

// The value for a property or an argument of type type; nothing where the
// text does not make one.
std::optional<QVariant> Decode(QMetaType type, std::string_view text)
{
    text = Trim(text);
    if (text == "undefined")
        return QVariant();
    int const id = type.id();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        if (auto const number = Number(text))
            return QVariant(*number);
    } else if (id == QMetaType::Int || (type.flags() & QMetaType::IsEnumeration)) {
        std::optional<int> whole = Whole(text);
        if (!whole && (type.flags() & QMetaType::IsEnumeration) && type.metaObject() != nullptr) {
            QMetaObject const* meta = type.metaObject();
            for (int i = 0; i < meta->enumeratorCount() && !whole; ++i) {
                bool ok = false;
                int const value = meta->enumerator(i).keyToValue(std::string(text).c_str(), &ok);
                if (ok)
                    whole = value;
            }
        }
        if (whole) {
            if (type.flags() & QMetaType::IsEnumeration)
                return QVariant(type, &*whole);
            return QVariant(*whole);
        }
        if (auto const number = Number(text))
            return QVariant(*number);
    } else if (id == QMetaType::Bool) {
        if (text == "true" || text == "1")
            return QVariant(true);
        if (text == "false" || text == "0")
            return QVariant(false);
    } else if (id == QMetaType::QString) {
        return QVariant(Text(text));
    } else if (id == QMetaType::QColor) {
        return QVariant(Colour(text));
    } else if (id == QMetaType::QFont) {
        return QVariant(Font(text));
    } else if (type == QMetaType::fromType<QList<VelmorZone>>()) {
        return QVariant::fromValue(WidgetZones(text));
    } else if (type == QMetaType::fromType<QList<VelmorLabel>>()) {
        return QVariant::fromValue(WidgetLabels(text));
    } else if (type == QMetaType::fromType<QEasingCurve>()) {
        return QVariant::fromValue(EasingCurve(text));
    } else if (type == QMetaType::fromType<QList<VelmorNeedle>>()) {
        return QVariant::fromValue(WidgetNeedles(text));
    } else if (id == QMetaType::QPointF) {
        // X,Y
        std::vector<std::string_view> const fields = Split(text, ',');
        return QVariant(QPointF(fields.size() > 0 ? NumberOr(fields[0], 0) : 0, fields.size() > 1 ? NumberOr(fields[1], 0) : 0));
    } else if (id == QMetaType::QImage) {
        // WIDTH,HEIGHT,COLOUR: a picture of one colour, small enough to
        // make at once.
        std::vector<std::string_view> const fields = Split(text, ',');
        int const width = std::clamp(fields.size() > 0 ? Whole(fields[0]).value_or(0) : 0, 0, 64);
        int const height = std::clamp(fields.size() > 1 ? Whole(fields[1]).value_or(0) : 0, 0, 64);
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(fields.size() > 2 ? Colour(fields[2]) : QColor(Qt::black));
        return QVariant(image);
    } else if (id == QMetaType::QVariantList || id == QMetaType::QVariant) {
        QJsonParseError error {};
        QJsonDocument const document = QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())), &error);
        if (error.error == QJsonParseError::NoError)
            return WithColours(document.toVariant());
    }
    return QVariant(Text(text));
}

// Reads a property for the comparisons: a JavaScript value as whether it is
// a function, as the QML item's tests compare it.
QVariant Readable(QVariant value)
{
#ifdef VELMOR_FUZZ_QUICK
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().isCallable();
#endif
    // A marker's value reads NaN while none is set: one NaN is as another.
    if (value.metaType() == QMetaType::fromType<double>() && std::isnan(value.toDouble()))
        return QStringLiteral("nan");
    return value;
}

bool IsScript(QMetaType type)
{
#ifdef VELMOR_FUZZ_QUICK
    return type == QMetaType::fromType<QJSValue>();
#else
    (void)type;
    return false;
#endif
}

QString Shown(const QVariant& value)
{
    if (value.typeId() == QMetaType::QFont)
        return value.value<QFont>().toString();
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>().name(QColor::HexArgb) + (value.value<QColor>().isValid() ? "" : " (invalid)");
    if (value.canConvert<QString>())
        return value.toString();
    QJsonDocument const json = QJsonDocument::fromVariant(value);
    if (!json.isNull())
        return QString::fromUtf8(json.toJson(QJsonDocument::Compact));
    return QStringLiteral("<%1>").arg(QString::fromLatin1(value.typeName()));
}

// Properties left out of the comparisons, named in VELMOR_FUZZ_IGNORE
// (comma-separated; "frame" for the frame), to look past a fault already
// known.
const QList<QByteArray>& Ignored()
{
    static QList<QByteArray> const names = qgetenv("VELMOR_FUZZ_IGNORE").split(',');
    return names;
}

// The own settings of a front end and its gauge's frame, to hold a refusal
// to account.
struct TSnapshot {
    std::vector<std::pair<QByteArray, QVariant>> Properties;
    QByteArray FrameHash;
    QSize FrameSize;
};

QByteArray HashOf(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.bytesPerLine()));
    return hash.result();
}

// One of the front ends: what it is, how to make one, and how to reach its
// gauge.
struct TFront {
    char Name = 'w';
    QPointer<QObject> Object;
    // errorOccurred emitted since it was last cleared.
    QStringList Errors;

    QWidget* Widget() const { return qobject_cast<VelmorWidget*>(Object.data()); }
    gauge::TVelmor* Gauge() const
    {
        if (auto* widget = qobject_cast<VelmorWidget*>(Object.data()))
            return &VelmorWidgetTestAccess::Gauge(*widget);
#ifdef VELMOR_FUZZ_QUICK
        if (auto* item = qobject_cast<VelmorGauge*>(Object.data()))
            return &VelmorGaugeTestAccess::Gauge(*item);
#endif
        return nullptr;
    }
    QMetaObject const* OwnMeta() const { return Object ? Object->metaObject() : nullptr; }

    TSnapshot Take() const
    {
        TSnapshot snapshot;
        QMetaObject const* meta = Object->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            snapshot.Properties.emplace_back(meta->property(i).name(), Readable(meta->property(i).read(Object)));
        for (const QByteArray& name : Object->dynamicPropertyNames())
            snapshot.Properties.emplace_back(name, Object->property(name.constData()));
        const QImage& frame = Gauge()->FrameImage().Image();
        snapshot.FrameHash = HashOf(frame);
        snapshot.FrameSize = frame.size();
        return snapshot;
    }
};

// The process's windows, made once: the widget's parent, a fixed size so
// that a large gauge does not make a large backing store, and the QML
// item's window on the software scene graph.
struct TStage {
    QWidget Container;
#ifdef VELMOR_FUZZ_QUICK
    QQmlEngine Engine;
    std::unique_ptr<QQmlComponent> Component;
    QQuickWindow Window;
#endif
    QPalette DefaultPalette;

    TStage()
    {
        Container.resize(320, 320);
        Container.show();
        DefaultPalette = QGuiApplication::palette();
#ifdef VELMOR_FUZZ_QUICK
#ifdef VELMOR_QML_DIR
        Engine.addImportPath(QStringLiteral(VELMOR_QML_DIR));
#endif
        Component = std::make_unique<QQmlComponent>(&Engine);
        Component->setData("import QtQuick\nimport Velmor\nVelmorGauge { }", QUrl());
        if (Component->isError()) {
            fuzz::Finding("the QML item cannot be made: " + Component->errorString().toStdString());
        }
        Window.resize(320, 320);
        Window.show();
#endif
    }
};

TStage& Stage()
{
    // Lives as long as the process, as the application does.
    static TStage* const stage = new TStage;
    return *stage;
}

void MoveToScreen(int index)
{
    // The primary screen, one device pixel per point, first.
    QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    screens.removeOne(QGuiApplication::primaryScreen());
    screens.prepend(QGuiApplication::primaryScreen());
    QScreen* const screen = screens[static_cast<qsizetype>(index) % screens.size()];
    Stage().Container.setScreen(screen);
#ifdef VELMOR_FUZZ_QUICK
    Stage().Window.setScreen(screen);
#endif
}

class TRun {
public:
    TRun()
    {
        m_widget.Name = 'w';
#ifdef VELMOR_FUZZ_QUICK
        m_item.Name = 'q';
#endif
    }

    ~TRun()
    {
        delete m_widget.Object.data();
#ifdef VELMOR_FUZZ_QUICK
        delete m_item.Object.data();
#endif
        // Hosts a slot left to finish, and deletions asked for later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (m_appChanged) {
            QGuiApplication::setPalette(Stage().DefaultPalette);
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
            QCoreApplication::processEvents();
        }
        MoveToScreen(0);
#ifdef VELMOR_FUZZ_QUICK
        // The wrappers of the items the input made go with it.
        Stage().Engine.collectGarbage();
#endif
    }

    // Returns false once the budget is spent.
    bool Step(std::string_view line)
    {
        line = Trim(line);
        if (line.empty())
            return true;
        m_spent += Cost();
        if (m_spent > PixelBudget)
            return false;
        if (line == "events") {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        } else if (line.starts_with("tick")) {
            int const count = std::clamp(Whole(line.substr(4)).value_or(1), 1, MaxTicksPerStep);
            Tick(count);
        } else if (line.starts_with("dpr")) {
            MoveToScreen(std::abs(Whole(line.substr(3)).value_or(0) % 64));
            QCoreApplication::processEvents();
        } else if (line.size() > 2 && line[1] == '.' && (line[0] == 'w' || line[0] == 'q')) {
            TFront* const front = Front(line[0]);
            if (front != nullptr)
                Act(*front, line.substr(2));
        }
        CheckFinite(m_widget, line);
#ifdef VELMOR_FUZZ_QUICK
        CheckFinite(m_item, line);
#endif
        return true;
    }

    void Finish()
    {
        Tick(MaxTicksPerStep);
        QCoreApplication::processEvents();
    }

private:
    double Cost() const
    {
        double pixels = 0;
        for (TFront const* front : { &m_widget
#ifdef VELMOR_FUZZ_QUICK
                 , &m_item
#endif
             }) {
            if (gauge::TVelmor* gauge = front->Object ? front->Gauge() : nullptr)
                pixels += double(gauge->Size()) * gauge->Size();
        }
        return pixels;
    }

    void Tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            bool moving = false;
            for (TFront* front : Fronts()) {
                gauge::TVelmor* const gauge = front->Object ? front->Gauge() : nullptr;
                if (gauge != nullptr && gauge->AnimationTimer().Enabled()) {
                    moving = true;
                    fuzz::OnlyProjectExceptions([&] { gauge->AnimationTimer().Tick(); });
                }
            }
            if (!moving)
                break;
        }
    }

    std::vector<TFront*> Fronts()
    {
        return { &m_widget
#ifdef VELMOR_FUZZ_QUICK
            , &m_item
#endif
        };
    }

    // The front end, made anew when a step deleted it.
    TFront* Front(char name)
    {
        TFront& front =
#ifdef VELMOR_FUZZ_QUICK
            name == 'q' ? m_item :
#endif
                        m_widget;
        if (name == 'q' && &front == &m_widget)
            return nullptr;
        if (front.Object)
            return &front;
        if (m_made >= 8)
            return nullptr;
        ++m_made;
        QObject* object = nullptr;
        if (name == 'w') {
            auto* widget = new VelmorWidget(&Stage().Container);
            widget->show();
            object = widget;
        }
#ifdef VELMOR_FUZZ_QUICK
        else {
            auto* item = qobject_cast<VelmorGauge*>(Stage().Component->create());
            if (item == nullptr)
                fuzz::Finding("the QML item cannot be made: " + Stage().Component->errorString().toStdString());
            item->setParentItem(Stage().Window.contentItem());
            object = item;
        }
#endif
        front.Object = object;
        front.Errors.clear();
        TFront* const target = &front;
        if (name == 'w') {
            QObject::connect(static_cast<VelmorWidget*>(object), &VelmorWidget::errorOccurred, &m_errors,
                [target](const QString& message) { target->Errors << message; });
        }
#ifdef VELMOR_FUZZ_QUICK
        else {
            QObject::connect(static_cast<VelmorGauge*>(object), &VelmorGauge::errorOccurred, &m_errors,
                [target](const QString& message) { target->Errors << message; });
        }
#endif
        return &front;
    }

    void Act(TFront& front, std::string_view command)
    {
        QObject* const object = front.Object;
        auto const word = [&](std::string_view name) {
            return command == name || (command.starts_with(name) && command.size() > name.size() && command[name.size()] == ' ');
        };
        auto const argument = [&](std::string_view name) { return Trim(command.substr(std::min(command.size(), name.size()))); };

        if (word("size")) {
            std::vector<std::string_view> const parts = Split(argument("size"), ' ');
            double const width = NumberOr(parts[0], 200);
            double const height = parts.size() > 1 ? NumberOr(parts[1], width) : width;
            if (QWidget* widget = front.Widget()) {
                auto const whole = [](double v) { return std::isfinite(v) ? int(std::clamp(v, -1e9, 1e9)) : (v > 0 ? 1000000000 : 0); };
                widget->resize(whole(width), whole(height));
            }
#ifdef VELMOR_FUZZ_QUICK
            else if (auto* item = qobject_cast<QQuickItem*>(object)) {
                item->setSize(QSizeF(width, height));
            }
#endif
        } else if (word("palette")) {
            std::vector<std::string_view> const parts = Split(argument("palette"), ' ');
            QColor const colour = Colour(parts.size() > 1 ? parts[1] : "invalid");
            if (parts[0] == "app") {
                QPalette palette = QGuiApplication::palette();
                palette.setColor(QPalette::Text, colour);
                palette.setColor(QPalette::Base, colour.isValid() ? colour.darker() : colour);
                m_appChanged = true;
                QGuiApplication::setPalette(palette);
            } else {
                int const role = std::abs(Whole(parts[0]).value_or(0) % QPalette::NColorRoles);
                if (QWidget* widget = front.Widget()) {
                    QPalette palette = widget->palette();
                    palette.setColor(QPalette::ColorRole(role), colour);
                    widget->setPalette(palette);
                }
#ifdef VELMOR_FUZZ_QUICK
                else {
                    QPointer<QObject> const palette = object->property("palette").value<QObject*>();
                    QObject* const group = palette ? palette->property("active").value<QObject*>() : nullptr;
                    QByteArray name = QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role);
                    if (group != nullptr && !name.isEmpty()) {
                        name[0] = char(std::tolower(static_cast<unsigned char>(name[0])));
                        group->setProperty(name.constData(), colour);
                    }
                }
#endif
            }
        } else if (word("enabled")) {
            bool const on = argument("enabled") != "0" && argument("enabled") != "false";
            if (QWidget* widget = front.Widget())
                widget->setEnabled(on);
#ifdef VELMOR_FUZZ_QUICK
            else if (auto* item = qobject_cast<QQuickItem*>(object))
                item->setEnabled(on);
#endif
        } else if (word("rtl")) {
            std::string_view const which = argument("rtl");
            bool const on = which != "0" && which != "false";
            if (which == "app") {
                m_appChanged = true;
                QGuiApplication::setLayoutDirection(
                    QGuiApplication::isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
            } else if (QWidget* widget = front.Widget()) {
                widget->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
            }
#ifdef VELMOR_FUZZ_QUICK
            else {
                QQmlProperty const mirroring(object, QStringLiteral("LayoutMirroring.enabled"), qmlContext(object));
                if (mirroring.isValid())
                    mirroring.write(on);
            }
#endif
        } else if (word("font")) {
            if (QWidget* widget = front.Widget())
                widget->setFont(Font(argument("font")));
        } else if (word("formatter")) {
            SetFormatter(front, Whole(argument("formatter")).value_or(0));
        } else if (word("key")) {
            static constexpr int Keys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_A };
            int const key = Keys[std::abs(Whole(argument("key")).value_or(0) % int(std::size(Keys)))];
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(object, &press);
        } else if (word("wheel")) {
            int const delta = Whole(argument("wheel")).value_or(120);
            QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(object, &wheel);
        } else if (word("press")) {
            std::vector<std::string_view> const parts = Split(argument("press"), ' ');
            QPointF const point(NumberOr(parts[0], 0), parts.size() > 1 ? NumberOr(parts[1], 0) : 0);
            QMouseEvent press(QEvent::MouseButtonPress, point, point, point, Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
            QCoreApplication::sendEvent(object, &press);
            if (front.Object) {
                QMouseEvent move(QEvent::MouseMove, point + QPointF(3, -2), point, point, Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(object, &move);
            }
        } else if (word("delete-on")) {
            DeleteOn(front, argument("delete-on"));
        } else if (word("grab")) {
            // Qt's grab takes an image of the rectangle asked for: a corner
            // of the widget, so that a widget millions of pixels wide paints
            // without an image of its whole size.
            if (QWidget* widget = front.Widget())
                (void)widget->grab(QRect(0, 0, std::min(widget->width(), 1024), std::min(widget->height(), 1024)));
#ifdef VELMOR_FUZZ_QUICK
            else
                (void)Stage().Window.grabWindow();
#endif
        } else if (auto const equals = command.find('='); equals != std::string_view::npos
                   && (command.find('(') == std::string_view::npos || command.find('(') > equals)) {
            Write(front, Trim(command.substr(0, equals)), command.substr(equals + 1));
        } else if (auto const open = command.find('('); open != std::string_view::npos && command.back() == ')') {
            Invoke(front, Trim(command.substr(0, open)), command.substr(open + 1, command.size() - open - 2));
        }
    }

    // Runs a setter of the front end; when its own class's setter emitted
    // errorOccurred at once, nothing may have changed. A formatter's fault
    // on the labels a change asked for is no refusal of the change, but it
    // is the refusal of a new formatter.
    template <typename Setter>
    void Judged(TFront& front, bool own, const QString& what, Setter&& setter, bool formatter = false)
    {
        std::optional<TSnapshot> before;
        if (own)
            before = front.Take();
        front.Errors.clear();
        setter();
        if (!own || !front.Object || front.Errors.isEmpty())
            return;
        for (const QString& error : front.Errors) {
            if (!formatter && error.startsWith(QStringLiteral("The label formatter failed")))
                return;
        }
        TSnapshot const after = front.Take();
        QString const where = QStringLiteral("%1.%2, refused (%3)").arg(front.Name).arg(what).arg(front.Errors.first());
        for (std::size_t i = 0; i < before->Properties.size() && i < after.Properties.size(); ++i) {
            auto const& [name, was] = before->Properties[i];
            QVariant const& is = after.Properties[i].second;
            if (!(was == is) && !Ignored().contains(name)) {
                fuzz::Finding(QStringLiteral("%1: %2 changed from %3 to %4")
                                  .arg(where, QString::fromLatin1(name), Shown(was), Shown(is))
                                  .toStdString());
            }
        }
        if (before->Properties.size() != after.Properties.size())
            fuzz::Finding((where + QStringLiteral(": the dynamic properties changed")).toStdString());
        if ((before->FrameSize != after.FrameSize || before->FrameHash != after.FrameHash) && !Ignored().contains("frame"))
            fuzz::Finding((where + QStringLiteral(": the frame changed")).toStdString());
    }

    void Write(TFront& front, std::string_view name, std::string_view text)
    {
        QMetaObject const* meta = front.Object->metaObject();
        int index = -1;
        if (name.starts_with('#')) {
            std::vector<int> writable;
            for (int i = 0; i < meta->propertyCount(); ++i) {
                if (meta->property(i).isWritable())
                    writable.push_back(i);
            }
            if (auto const n = Whole(name.substr(1)); n && !writable.empty())
                index = writable[static_cast<std::size_t>(std::abs(*n % int(writable.size())))];
        } else {
            index = meta->indexOfProperty(std::string(name).c_str());
        }
        if (index < 0 || !meta->property(index).isWritable())
            return;
        QMetaProperty const property = meta->property(index);
        std::optional<QVariant> value = Decode(property.metaType(), text);
#ifdef VELMOR_FUZZ_QUICK
        if (value && property.metaType() == QMetaType::fromType<QJSValue>())
            value = QVariant::fromValue(Script(front, Whole(text).value_or(0)));
#endif
        if (!value)
            return;
        bool const own = index >= meta->propertyOffset();
        QString const what = QStringLiteral("%1=%2").arg(QString::fromLatin1(property.name()), QString::fromUtf8(text.data(), qsizetype(text.size())));
        Judged(front, own, what, [&] { property.write(front.Object, *value); },
            IsScript(property.metaType()));
    }

    void Invoke(TFront& front, std::string_view name, std::string_view text)
    {
        QMetaObject const* meta = front.Object->metaObject();
        std::vector<std::string_view> arguments = Split(text, ',');
        if (arguments.size() == 1 && arguments[0].empty())
            arguments.clear();
        std::vector<int> publicSlots;
        for (int i = 0; i < meta->methodCount(); ++i) {
            QMetaMethod const method = meta->method(i);
            if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
                publicSlots.push_back(i);
        }
        int index = -1;
        if (name.starts_with('#')) {
            if (auto const n = Whole(name.substr(1)); n && !publicSlots.empty())
                index = publicSlots[static_cast<std::size_t>(std::abs(*n % int(publicSlots.size())))];
        } else {
            for (int i : publicSlots) {
                QMetaMethod const method = meta->method(i);
                if (method.name() == QByteArrayView(name.data(), qsizetype(name.size()))
                    && method.parameterCount() == int(arguments.size()))
                    index = i;
            }
        }
        if (index < 0)
            return;
        QMetaMethod const method = meta->method(index);
        // Arguments left out are default values of their types.
        std::vector<QVariant> values;
        for (int i = 0; i < method.parameterCount(); ++i) {
            QMetaType const type = method.parameterMetaType(i);
            std::optional<QVariant> value = i < int(arguments.size()) ? Decode(type, arguments[i]) : QVariant();
            if (!value)
                return;
            if (!value->isValid())
                value = QVariant(type, nullptr);
            if (value->metaType() != type && !value->convert(type))
                return;
            values.push_back(*value);
        }
        std::vector<void*> argv { nullptr };
        for (QVariant& value : values)
            argv.push_back(value.data());
        bool const own = index >= meta->methodOffset();
        QString const what = QStringLiteral("%1(%2)").arg(QString::fromLatin1(method.name()), QString::fromUtf8(text.data(), qsizetype(text.size())));
        Judged(front, own, what, [&] {
            QMetaObject::metacall(front.Object, QMetaObject::InvokeMetaMethod, index, argv.data());
        });
    }

    // Deletes the front end in a slot of the signal named (or the Nth
    // signal of its own class).
    void DeleteOn(TFront& front, std::string_view name)
    {
        QMetaObject const* meta = front.Object->metaObject();
        std::vector<int> signalIndices;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                signalIndices.push_back(i);
        }
        int index = -1;
        if (auto const n = Whole(name); n && !signalIndices.empty()) {
            index = signalIndices[static_cast<std::size_t>(std::abs(*n % int(signalIndices.size())))];
        } else {
            for (int i : signalIndices) {
                if (meta->method(i).name() == QByteArrayView(name.data(), qsizetype(name.size())))
                    index = i;
            }
        }
        if (index < 0)
            return;
        // A relay whose slot takes any signal and whose own signal takes a
        // function: QAction::trigger and triggered.
        auto* const relay = new QAction(&m_errors);
        QObject::connect(front.Object, meta->method(index), relay,
            relay->metaObject()->method(relay->metaObject()->indexOfSlot("trigger()")), Qt::DirectConnection);
        QPointer<QObject> const target = front.Object;
        QObject::connect(relay, &QAction::triggered, relay, [target] { delete target.data(); });
    }

    void SetFormatter(TFront& front, int which);
#ifdef VELMOR_FUZZ_QUICK
    QJSValue Script(TFront& front, int which);
#endif

    void CheckFinite(const TFront& front, std::string_view line)
    {
        if (!front.Object)
            return;
        for (const char* name : { "value", "scaleMin", "scaleMax", "majorStep", "minorStep" }) {
            double const number = front.Object->property(name).toDouble();
            if (!std::isfinite(number)) {
                fuzz::Finding(std::string(1, front.Name) + "." + name + " reads " + std::to_string(number) + " after "
                    + std::string(line));
            }
        }
    }

    TFront m_widget;
#ifdef VELMOR_FUZZ_QUICK
    TFront m_item;
#endif
    // The receiver of the errorOccurred connections: they go with the run.
    QObject m_errors;
    double m_spent = 0;
    int m_made = 0;
    bool m_appChanged = false;
};


void TRun::SetFormatter(TFront& front, int which)
{
    which = std::abs(which % 8);
    auto* const widget = qobject_cast<VelmorWidget*>(front.Object.data());
    if (widget == nullptr) {
#ifdef VELMOR_FUZZ_QUICK
        QJSValue const script = Script(front, which);
        Judged(front, true, QStringLiteral("labelFormatter=%1").arg(which),
            [&] { front.Object->setProperty("labelFormatter", QVariant::fromValue(script)); }, true);
#endif
        return;
    }
    // Text; a throw of a std::exception, of something else, on some values
    // only; a very long text; none; a formatter that deletes the widget.
    VelmorWidget::Formatter formatter;
    QPointer<VelmorWidget> const self(widget);
    switch (which) {
    case 0: break;
    case 1: formatter = [](double v) { return QString::number(v) + QStringLiteral(" %"); }; break;
    case 2: formatter = [](double) -> QString { throw std::runtime_error("formatter"); }; break;
    case 3: formatter = [](double) -> QString { throw 7; }; break;
    case 4:
        formatter = [](double v) -> QString {
            if (v > 10)
                throw std::out_of_range("above 10");
            return QString::number(v);
        };
        break;
    case 5: formatter = [](double v) { return QString(MaxTextLength, QChar(u'0' + int(std::fabs(std::fmod(v, 10))))); }; break;
    case 6: formatter = [](double) { return QString(); }; break;
    default:
        formatter = [self](double v) {
            delete self.data();
            return QString::number(v);
        };
        break;
    }
    Judged(front, true, QStringLiteral("setLabelFormatter(%1)").arg(which), [&] { widget->setLabelFormatter(formatter); }, true);
}

#ifdef VELMOR_FUZZ_QUICK
QJSValue TRun::Script(TFront& front, int which)
{
    static const char* const Scripts[] = {
        "undefined",
        "null",
        "5",
        "(function (v) { return v + ' %' })",
        "(function (v) { throw new Error('formatter') })",
        "(function (v) { throw 'a string' })",
        "(function (v) { if (v > 10) throw new RangeError('above 10'); return v })",
        "(function (v) { return 'x'.repeat(4000) })",
        "(function (v) { return undefined })",
        "(function (v) { return { toString: function () { throw 1 } } })",
        "'text'",
    };
    (void)front;
    // Made once: the QML engine's heap lies beyond the leak checker's sight,
    // so what it holds for a script made within an input would read as lost.
    static std::vector<QJSValue> const values = [] {
        std::vector<QJSValue> made;
        for (const char* script : Scripts)
            made.push_back(Stage().Engine.evaluate(QString::fromLatin1(script)));
        return made;
    }();
    return values[static_cast<std::size_t>(std::abs(which % int(values.size())))];
}
#endif

// The offscreen platform with screens of several pixel ratios, where the
// environment names the offscreen platform alone.
void UseScreens()
{
    QByteArray const platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    QString const path = QDir::temp().filePath(QStringLiteral("velmor-host-fuzz-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QByteArray json = R"({ "synchronousWindowSystemEvents": true, "windowFrameMargins": false, "screens": [)";
    int x = 0;
    for (int dpi : ScreenDpi) {
        if (x > 0)
            json += ',';
        json += QStringLiteral(R"({ "name": "S%1", "x": %2, "y": 0, "width": 1000, "height": 1000, "logicalDpi": %1, "logicalBaseDpi": 96 })")
                    .arg(dpi)
                    .arg(x)
                    .toUtf8();
        x += 1000;
    }
    json += "] }";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return;
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

}


extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    UseScreens();
#ifdef VELMOR_FUZZ_QUICK
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#endif
    fuzz::StartApplication(argc, argv);
    (void)Stage();
    // What the QML engine makes once, on its first item and its first
    // formatters, is made before the inputs run.
    {
        TRun warmUp;
        for (int which = 0; which < 12; ++which)
            warmUp.Step("q.labelFormatter=" + std::to_string(which));
        warmUp.Step("q.grab");
        warmUp.Step("w.grab");
        warmUp.Finish();
    }
    if (qEnvironmentVariableIsSet("VELMOR_FUZZ_VERBOSE")) {
        for (QScreen* screen : QGuiApplication::screens())
            qInfo("screen %s: ratio %g", qPrintable(screen->name()), screen->devicePixelRatio());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    TRun run;
    for (int step = 0; step < MaxSteps && !rest.empty(); ++step) {
        std::size_t const end = rest.find('\n');
        if (!run.Step(rest.substr(0, end)))
            break;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    run.Finish();
    return 0;
}
