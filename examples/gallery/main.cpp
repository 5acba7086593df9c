// velmor-gallery: the settings of VelmorWidget side by side, one feature per
// gauge, on all four body shapes and on arcs of their own, each gauge
// captioned with what it shows.
//
//   velmor-gallery [--arcs] [--screenshot FILE.png]
//
// With --arcs it shows instead the features beyond the classic gauge, a row
// each, aliased and smooth, on arcs of 180°, 240°, 270°, 360° and 90°.
//
// Live, the two speed gauges sweep to and fro and the interactive gauge
// drives the one beside it. With --screenshot every needle jumps to a fixed
// value, the interactive gauge is stepped with its keys as a user would, the
// window is saved to FILE.png and the program exits; one line per gauge tells
// a check where the gauge is, its shape and where its needle stands.

#include <velmor/VelmorWidget.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QMetaEnum>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

namespace {

// Each gauge's side in pixels: four to a row fit a laptop's screen. Every
// tile is as wide, so that the columns stand evenly whatever the captions.
constexpr int GaugeSide = 190;
constexpr int TileWidth = 224;
constexpr int Columns = 4;

// One gauge of the gallery, and what the screenshot's report says of it.
struct Exhibit {
    QString Feature;
    VelmorWidget* Gauge = nullptr;
    // The value it is set to, live and in the screenshot; none where it is
    // set otherwise.
    std::optional<double> Value;
    // The end of the scale an over-range mark shows at: none, start or end.
    QString Mark = "none";
    // The feature of the gauge this one follows, if any.
    QString Follows;
};

// A light page: the style's standard palette on a cool gray window, with
// near-black captions. The gauges keep the palette's black ink, the colour
// their needles are outlined in.
QPalette PagePalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf8));
    palette.setColor(QPalette::WindowText, QColor(0x1d, 0x23, 0x2e));
    palette.setColor(QPalette::Base, Qt::white);
    return palette;
}

// The grid of exhibits; a deque, so that an exhibit stays where it is while
// more are added.
struct Gallery {
    QWidget* Page;
    QGridLayout* Grid;
    std::deque<Exhibit> Exhibits;
    int Columns = ::Columns;
};

// Adds a gauge of the given shape in the grid's next cell, captioned with the
// feature it shows and the settings that make it.
Exhibit& Add(Gallery& gallery, const QString& feature, const QString& settings, VelmorWidget::BodyType shape)
{
    auto* tile = new QWidget(gallery.Page);
    tile->setFixedWidth(TileWidth);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* gauge = new VelmorWidget(tile);
    gauge->setBodyType(shape);
    gauge->setFixedSize(GaugeSide, GaugeSide);
    column->addWidget(gauge, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto* title = new QLabel(feature, tile);
    QFont bold = title->font();
    bold.setPixelSize(14);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* detail = new QLabel(settings, tile);
    QFont small = detail->font();
    small.setPixelSize(12);
    detail->setFont(small);
    QPalette muted = detail->palette();
    muted.setColor(QPalette::WindowText, QColor(0x6b, 0x74, 0x84));
    detail->setPalette(muted);
    column->addWidget(detail, 0, Qt::AlignHCenter);
    int const index = static_cast<int>(gallery.Exhibits.size());
    gallery.Grid->addWidget(tile, index / gallery.Columns, index % gallery.Columns, Qt::AlignTop);
    gallery.Exhibits.push_back({ feature, gauge });
    return gallery.Exhibits.back();
}

void SetScale(VelmorWidget* gauge, double scaleMin, double scaleMax, double major, double minor, const QString& unit)
{
    gauge->setRange(scaleMin, scaleMax);
    gauge->setMajorStep(major);
    gauge->setMinorStep(minor);
    gauge->setUnit(unit);
}

void PressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Prints what a check of the picture needs to know, then saves the window.
int SaveScreenshot(QWidget& window, const std::deque<Exhibit>& exhibits, const QString& file)
{
    QApplication::processEvents(); // lays the window out and paints it once
    QPixmap const shot = window.grab();
    std::printf("window background=%s ratio=%g\n", qPrintable(window.palette().color(QPalette::Window).name()),
        shot.devicePixelRatio());
    for (const Exhibit& exhibit : exhibits) {
        VelmorWidget const* gauge = exhibit.Gauge;
        // The gauge is the largest square the widget holds, centred in it.
        int const side = std::min({ gauge->width(), gauge->height(), VelmorWidget::maximumSide() });
        QPoint const corner = gauge->mapTo(&window, QPoint((gauge->width() - side) / 2, (gauge->height() - side) / 2));
        std::printf("gauge shape=%s x=%d y=%d side=%d min=%g max=%g value=%.17g position=%d needle=%s face=%s mark=%s",
            QMetaEnum::fromType<VelmorWidget::BodyType>().valueToKey(gauge->bodyType()), corner.x(), corner.y(), side,
            gauge->scaleMin(), gauge->scaleMax(), gauge->value(), gauge->needlePosition(),
            qPrintable(gauge->strokeColor().name()), qPrintable(gauge->scaleColor().name()), qPrintable(exhibit.Mark));
        // An arc's own start and sweep, the needle's resolution, and the hub's
        // colour, by which a check finds the pivot the arc's fit chose.
        if (gauge->bodyType() == VelmorWidget::Arc) {
            std::printf(" start=%d sweep=%d resolution=%g hub=%s", gauge->startAngle(), gauge->sweepAngle(),
                gauge->needleResolution(), qPrintable(gauge->borderInColor().name()));
        }
        // A logarithmic scale places the value by its logarithm.
        if (gauge->scaleType() == VelmorWidget::Logarithmic)
            std::printf(" scale=Logarithmic");
        // Ticks or labels outside the arc make the needle shorter.
        if (gauge->tickPlacement() == VelmorWidget::Outside || gauge->labelPlacement() == VelmorWidget::Outside)
            std::printf(" placement=Outside");
        if (!exhibit.Follows.isEmpty())
            std::printf(" follows=%s", qPrintable(exhibit.Follows));
        std::printf(" feature=%s\n", qPrintable(exhibit.Feature));
    }
    std::fflush(stdout);
    return shot.save(file) ? 0 : 1;
}

}

// The features beyond the classic gauge on each of five arcs, aliased and
// smooth: one row a feature and drawing.
int ArcsSheet(const std::optional<QString>& screenshot)
{
    QWidget window;
    window.setWindowTitle("Velmor gallery: features on arcs");
    auto* page = new QVBoxLayout(&window);
    page->setContentsMargins(40, 32, 40, 36);
    auto* heading = new QLabel("Features on arcs of 180°, 240°, 270°, 360° and 90°, aliased and smooth", &window);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(20);
    headingFont.setWeight(QFont::Bold);
    heading->setFont(headingFont);
    page->addWidget(heading, 0, Qt::AlignHCenter);
    page->addSpacing(20);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(18);
    page->addLayout(grid);
    page->addStretch(1);
    Gallery gallery { &window, grid, {}, 5 };

    struct Arc {
        int Start, Sweep;
    };
    Arc const arcs[] = { { 270, 180 }, { 240, 240 }, { 225, 270 }, { 0, 360 }, { 315, 90 } };
    struct Feature {
        QString Name;
        void (*Set)(VelmorWidget*);
        double Value;
    };
    Feature const features[] = {
        { "Needles, styles",
            [](VelmorWidget* g) {
                SetScale(g, 0, 100, 20, 5, "%");
                g->setNeedleStyle(VelmorWidget::Tapered);
                g->setNeedles({ { 25, QColor(0xd2, 0x3c, 0x2f), 0, 0, VelmorWidget::Line },
                    { 80, QColor(0x2b, 0x7b, 0xd8), 0, 0, VelmorWidget::Arrow } });
            },
            55 },
        { "Markers",
            [](VelmorWidget* g) {
                SetScale(g, 0, 100, 20, 5, "%");
                // The peaks and the band from the values given from here on.
                g->setValue(20);
                g->setTargetValue(75);
                g->setPeakHoldTime(0);
                g->setPeakHold(true);
                g->setHistorySeconds(10);
                g->setProgressArc(true);
                g->setValue(88);
            },
            55 },
        { "Log scale",
            [](VelmorWidget* g) {
                SetScale(g, 1, 1000, 10, 1, "Hz");
                g->setScaleType(VelmorWidget::Logarithmic);
            },
            50 },
        { "Outside ticks",
            [](VelmorWidget* g) {
                SetScale(g, 0, 100, 20, 5, "%");
                g->setTickPlacement(VelmorWidget::Outside);
                g->setLabelPlacement(VelmorWidget::Outside);
            },
            70 },
        { "Along the arc",
            [](VelmorWidget* g) {
                SetScale(g, 0, 100, 20, 5, "%");
                g->setLabelOrientation(VelmorWidget::AlongArc);
            },
            40 },
        { "Label step",
            [](VelmorWidget* g) {
                SetScale(g, 0, 100, 10, 2, "kPa");
                g->setLabelStep(25);
            },
            60 },
        { "Chosen texts",
            [](VelmorWidget* g) {
                SetScale(g, 0, 100, 25, 5, "fuel");
                g->setLabelTexts({ { 0, "E" }, { 50, "½" }, { 100, "F" } });
            },
            30 },
    };
    for (const Feature& feature : features) {
        for (bool const smooth : { false, true }) {
            for (const Arc& arc : arcs) {
                Exhibit& exhibit = Add(gallery, feature.Name + (smooth ? ", smooth" : ", aliased"),
                    QString("%1° from %2°").arg(arc.Sweep).arg(arc.Start), VelmorWidget::Arc);
                VelmorWidget* const gauge = exhibit.Gauge;
                gauge->setAnimated(false);
                gauge->setStartAngle(arc.Start);
                gauge->setSweepAngle(arc.Sweep);
                gauge->setAntialiased(smooth);
                feature.Set(gauge);
                gauge->setValue(feature.Value);
                exhibit.Value = feature.Value;
            }
        }
    }
    window.show();
    if (screenshot)
        return SaveScreenshot(window, gallery.Exhibits, *screenshot);
    return QApplication::exec();
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "screenshot", "Save the window to <file> and exit.", "file" });
    parser.addOption({ "arcs", "Show the features beyond the classic gauge on five arcs instead." });
    parser.process(app);
    bool const screenshot = parser.isSet("screenshot");

    // One style and palette wherever it runs, so that the page looks the same.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(PagePalette());
    if (parser.isSet("arcs"))
        return ArcsSheet(screenshot ? std::optional<QString>(parser.value("screenshot")) : std::nullopt);

    QWidget window;
    window.setWindowTitle("Velmor gallery");
    auto* page = new QVBoxLayout(&window);
    page->setContentsMargins(40, 32, 40, 36);
    page->setSpacing(0);
    auto* heading = new QLabel("Velmor gauge gallery", &window);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(26);
    headingFont.setWeight(QFont::Bold);
    heading->setFont(headingFont);
    page->addWidget(heading, 0, Qt::AlignHCenter);
    page->addSpacing(6);
    auto* lead = new QLabel("One feature per gauge, on all four body shapes (Rectangle, Circle, Angle and Horizontal) "
                            "and on arcs of their own (Arc).",
        &window);
    QFont leadFont = lead->font();
    leadFont.setPixelSize(14);
    lead->setFont(leadFont);
    QPalette leadPalette = lead->palette();
    leadPalette.setColor(QPalette::WindowText, QColor(0x4a, 0x53, 0x63));
    lead->setPalette(leadPalette);
    page->addWidget(lead, 0, Qt::AlignHCenter);
    page->addSpacing(28);

    Gallery gallery { &window, new QGridLayout, {} };
    gallery.Grid->setHorizontalSpacing(16);
    gallery.Grid->setVerticalSpacing(28);
    page->addLayout(gallery.Grid);

    // Readout and labels.
    {
        Exhibit& readout = Add(gallery, "Value readout", "showValue, valueDecimals 1", VelmorWidget::Circle);
        SetScale(readout.Gauge, 0, 50, 10, 2, "°C");
        readout.Gauge->setShowValue(true);
        readout.Gauge->setValueDecimals(1);
        readout.Value = 36.6;
    }
    {
        Exhibit& decimals = Add(gallery, "Label decimals", "labelDecimals 1", VelmorWidget::Rectangle);
        SetScale(decimals.Gauge, 0, 2.5, 0.5, 0.1, "bar");
        decimals.Gauge->setLabelDecimals(1);
        decimals.Value = 1.8;
    }
    {
        Exhibit& thousands = Add(gallery, "Labels in thousands", "setLabelFormatter: \"6 k\"", VelmorWidget::Horizontal);
        SetScale(thousands.Gauge, 0, 6000, 2000, 500, "rpm");
        thousands.Gauge->setLabelFormatter([](double value) { return QLocale::c().toString(value / 1000) + " k"; });
        thousands.Value = 5000;
    }
    {
        Exhibit& percent = Add(gallery, "Labels in per cent", "setLabelFormatter: \"50 %\"", VelmorWidget::Angle);
        SetScale(percent.Gauge, 0, 1, 0.5, 0.1, "load");
        percent.Gauge->setLabelFormatter(
            [](double value) { return QLocale::c().toString(qRound(value * 100)) + " %"; });
        percent.Gauge->setShowValue(true);
        percent.Value = 0.62;
    }

    // Range and motion.
    {
        Exhibit& above = Add(gallery, "Above the scale", "showOverRange, value 130", VelmorWidget::Rectangle);
        SetScale(above.Gauge, 0, 100, 20, 5, "%");
        above.Gauge->setShowOverRange(true);
        above.Value = 130;
        above.Mark = "end";
    }
    {
        Exhibit& below = Add(gallery, "Below the scale", "showOverRange, value −35", VelmorWidget::Angle);
        SetScale(below.Gauge, -20, 40, 20, 5, "°C");
        below.Gauge->setShowOverRange(true);
        below.Value = -35;
        below.Mark = "start";
    }
    // Both sweep from 0 to 100 and back; the picture shows them 54 ticks
    // (0.54 s) into a sweep upwards, when the faster one has arrived.
    QList<VelmorWidget*> sweeping;
    for (int step : { 1, 5 }) {
        // A full sweep of 270° takes 270 / step ticks of 10 ms.
        QString const settings
            = QString("animationStep %1: a sweep in %2 s").arg(step).arg(QLocale::c().toString(2.7 / step));
        Exhibit& speed = Add(gallery, QString("Needle speed %1° per tick").arg(step), settings, VelmorWidget::Circle);
        SetScale(speed.Gauge, 0, 100, 20, 5, "%");
        speed.Gauge->setAnimationStep(step);
        if (screenshot)
            speed.Value = std::min(100.0, 54.0 * step * 100 / 270);
        else
            speed.Gauge->setValue(100);
        sweeping.append(speed.Gauge);
    }

    // Interaction and looks.
    VelmorWidget* interactive = nullptr;
    {
        Exhibit& control = Add(gallery, "Interactive", "readOnly false: drag, wheel, keys", VelmorWidget::Rectangle);
        SetScale(control.Gauge, 0, 100, 20, 5, "%");
        control.Gauge->setReadOnly(false);
        control.Gauge->setShowValue(true);
        interactive = control.Gauge;
    }
    {
        QString const driver = gallery.Exhibits.back().Feature;
        Exhibit& follower = Add(gallery, "Driven, read-only", "follows valueEdited", VelmorWidget::Horizontal);
        SetScale(follower.Gauge, 0, 100, 25, 5, "%");
        follower.Gauge->setShowValue(true);
        follower.Follows = driver;
        // Only the user's edits travel, so a value set by the program stays
        // where it is set.
        QObject::connect(interactive, &VelmorWidget::valueEdited, follower.Gauge, &VelmorWidget::setValue);
    }
    {
        Exhibit& dark = Add(gallery, "Custom colours", "scaleColor, strokeColor, frames", VelmorWidget::Angle);
        SetScale(dark.Gauge, 0, 200, 50, 10, "km/h");
        dark.Gauge->setScaleColor(QColor(0x1f, 0x26, 0x33));
        dark.Gauge->setStrokeColor(QColor(0xff, 0xb4, 0x54));
        dark.Gauge->setLineInColor(QColor(0x0e, 0x12, 0x18));
        dark.Gauge->setBorderInColor(QColor(0x4b, 0x55, 0x66));
        dark.Gauge->setBorderOutColor(QColor(0x2c, 0x33, 0x40));
        dark.Gauge->setShowValue(true);
        dark.Value = 120;
    }
    {
        Exhibit& smooth = Add(gallery, "Antialiased", "antialiased true", VelmorWidget::Horizontal);
        SetScale(smooth.Gauge, 0, 60, 20, 5, "V");
        smooth.Gauge->setAntialiased(true);
        smooth.Value = 50;
    }

    // Colour zones.
    QColor const green(0x3c, 0xb3, 0x71), amber(0xf0, 0xb4, 0x29), red(0xe0, 0x3c, 0x31);
    {
        Exhibit& zones = Add(gallery, "Colour zones", "zones: green, amber, red", VelmorWidget::Circle);
        SetScale(zones.Gauge, 0, 120, 20, 5, "°C");
        zones.Gauge->setZones({ { 0, 80, green, 0 }, { 80, 100, amber, 0 }, { 100, 120, red, 0 } });
        zones.Value = 72;
    }
    {
        Exhibit& narrow = Add(gallery, "Narrow zones", "zones with a width of 4 px", VelmorWidget::Horizontal);
        SetScale(narrow.Gauge, 0, 100, 25, 5, "%");
        narrow.Gauge->setZones({ { 0, 20, red, 4 }, { 20, 80, green, 4 }, { 80, 100, red, 4 } });
        narrow.Value = 55;
    }
    {
        Exhibit& engine = Add(gallery, "A dashboard gauge", "zones, readout, over-range", VelmorWidget::Rectangle);
        SetScale(engine.Gauge, 0, 8, 1, 0.25, "x1000 rpm");
        engine.Gauge->setZones({ { 6, 7, amber, 0 }, { 7, 8, red, 0 } });
        engine.Gauge->setShowValue(true);
        engine.Gauge->setValueDecimals(2);
        engine.Gauge->setShowOverRange(true);
        engine.Value = 3.25;
    }
    {
        Exhibit& corner = Add(gallery, "Zones on a corner", "zones over part of the scale", VelmorWidget::Angle);
        SetScale(corner.Gauge, 0, 10, 2, 0.5, "bar");
        corner.Gauge->setZones({ { 8, 10, red, 0 } });
        corner.Value = 4;
    }

    // Arcs of their own: start and sweep in degrees clockwise from 12
    // o'clock, each fitted into the square as large as it goes.
    struct ArcExhibit {
        const char* Feature;
        const char* Settings;
        int Start, Sweep;
        double Min, Max, Major, Minor;
        const char* Unit;
        double Value;
    };
    for (const ArcExhibit& a : {
             ArcExhibit { "Half circle", "startAngle 270, sweepAngle 180", 270, 180, 0, 100, 20, 5, "%", 30 },
             ArcExhibit { "A 240° arc", "startAngle 240, sweepAngle 240", 240, 240, 0, 60, 10, 2, "km/h", 42 },
             ArcExhibit { "270° from 9 o'clock", "startAngle 270, sweepAngle 270", 270, 270, 0, 8, 1, 0.25, "bar", 5.5 },
             ArcExhibit { "Full circle", "sweepAngle 360: 12 not over 0", 0, 360, 0, 12, 1, 0.2, "h", 4.5 },
             ArcExhibit { "Quarter in the corner", "startAngle 270, sweepAngle 90", 270, 90, 0, 10, 2, 0.5, "A", 6 },
         }) {
        Exhibit& arc = Add(gallery, a.Feature, a.Settings, VelmorWidget::Arc);
        arc.Gauge->setStartAngle(a.Start);
        arc.Gauge->setSweepAngle(a.Sweep);
        SetScale(arc.Gauge, a.Min, a.Max, a.Major, a.Minor, a.Unit);
        arc.Value = a.Value;
    }
    {
        Exhibit& exact = Add(gallery, "Continuous needle", "needleResolution 0, value 33.3", VelmorWidget::Arc);
        exact.Gauge->setStartAngle(300);
        exact.Gauge->setSweepAngle(120);
        SetScale(exact.Gauge, 0, 100, 25, 5, "%");
        exact.Gauge->setNeedleResolution(0);
        exact.Gauge->setShowValue(true);
        exact.Gauge->setValueDecimals(1);
        exact.Value = 33.3;
    }
    {
        Exhibit& coarse = Add(gallery, "Needle in 5° steps", "needleResolution 5, value 47", VelmorWidget::Arc);
        coarse.Gauge->setStartAngle(240);
        coarse.Gauge->setSweepAngle(240);
        SetScale(coarse.Gauge, 0, 100, 20, 5, "%");
        coarse.Gauge->setNeedleResolution(5);
        coarse.Value = 47;
    }
    {
        Exhibit& zoned = Add(gallery, "Zones on an arc", "zones, aliased, sweepAngle 200", VelmorWidget::Arc);
        zoned.Gauge->setStartAngle(260);
        zoned.Gauge->setSweepAngle(200);
        SetScale(zoned.Gauge, 0, 120, 20, 5, "°C");
        zoned.Gauge->setZones({ { 0, 80, green, 0 }, { 80, 120, amber, 0 } });
        zoned.Gauge->setAntialiased(false);
        zoned.Value = 90;
    }
    // Crowded labels: long or many on a small face, thinned by default to
    // every 2nd, 5th, 10th ... with the readout and the caption clear of
    // them; and the classic face that draws them all.
    {
        Exhibit& thinned = Add(gallery, "Thinned labels", "0 … 10000 by 1000", VelmorWidget::Rectangle);
        SetScale(thinned.Gauge, 0, 10000, 1000, 200, "rpm");
        thinned.Value = 6400;
    }
    {
        Exhibit& corner = Add(gallery, "Thinned, with readout", "0 … 10000 by 1000, showValue", VelmorWidget::Angle);
        SetScale(corner.Gauge, 0, 10000, 1000, 200, "rpm");
        corner.Gauge->setShowValue(true);
        corner.Value = 7200;
    }
    {
        Exhibit& flat = Add(gallery, "Thinned, horizontal", "0 … 50 by 2", VelmorWidget::Horizontal);
        SetScale(flat.Gauge, 0, 50, 2, 1, "A");
        flat.Value = 32;
    }
    {
        Exhibit& every = Add(gallery, "Every label", "labelThinning false", VelmorWidget::Circle);
        SetScale(every.Gauge, 0, 10000, 1000, 200, "rpm");
        every.Gauge->setLabelThinning(false);
        every.Value = 6400;
    }
    // Zones that blend from one colour to another along the arc, and are
    // named: the gauge tells the zone the value is in (currentZone).
    auto const blend = [](double from, double to, const QColor& color, const QColor& color2, const char* name) {
        VelmorZone zone { from, to, color };
        zone.color2 = color2;
        zone.name = QString::fromUtf8(name);
        return zone;
    };
    for (bool const smooth : { false, true }) {
        Exhibit& named = Add(gallery, smooth ? "Blended zones, smooth" : "Blended zones, aliased",
            "color2 and name; value 87: warning", smooth ? VelmorWidget::Arc : VelmorWidget::Circle);
        if (smooth) {
            named.Gauge->setStartAngle(240);
            named.Gauge->setSweepAngle(240);
        }
        SetScale(named.Gauge, 0, 120, 20, 5, "°C");
        named.Gauge->setZones({ blend(0, 80, QColor(0x2b, 0x7b, 0xd8), green, "normal"),
            blend(80, 100, amber, QColor(0xf0, 0x6e, 0x29), "warning"), blend(100, 120, QColor(0xf0, 0x6e, 0x29), red, "alarm") });
        named.Gauge->setZoneHysteresis(1);
        // The arc's readout would lie across a ray the screenshot's check
        // reads as a needle: only the round body shows it.
        named.Gauge->setShowValue(!smooth);
        named.Gauge->setAntialiased(smooth);
        named.Value = 87;
    }

    // Extra needles over the main one, each moving by the same motion rules,
    // and the needle styles, aliased and smooth. The extra needles' colours
    // stand apart from the ink the main needle is drawn in.
    QColor const blue(0x2b, 0x7b, 0xd8);
    {
        Exhibit& three = Add(gallery, "Three needles", "needles: a line and an arrow", VelmorWidget::Circle);
        SetScale(three.Gauge, 0, 120, 20, 5, "°C");
        three.Gauge->setNeedles({ { 45, red, 0, 0, VelmorWidget::Line }, { 95, blue, 0, 0, VelmorWidget::Arrow } });
        three.Gauge->setHubColor(amber);
        three.Value = 72;
    }
    for (bool const smooth : { false, true }) {
        Exhibit& styles = Add(gallery, smooth ? "Needle styles, smooth" : "Needle styles, aliased",
            smooth ? "needleStyle Arrow; Tapered, Line" : "needleStyle Tapered; Line, Arrow", VelmorWidget::Arc);
        styles.Gauge->setStartAngle(smooth ? 260 : 240);
        styles.Gauge->setSweepAngle(smooth ? 200 : 240);
        SetScale(styles.Gauge, 0, 100, 20, 5, "%");
        styles.Gauge->setAntialiased(smooth);
        styles.Gauge->setNeedleStyle(smooth ? VelmorWidget::Arrow : VelmorWidget::Tapered);
        styles.Gauge->setNeedles({ { 25, green, 0, 0, smooth ? VelmorWidget::Tapered : VelmorWidget::Line },
            { 80, red, 0, smooth ? 3 : 0, smooth ? VelmorWidget::Line : VelmorWidget::Arrow } });
        styles.Value = 55;
    }
    {
        // A slim pointer with a round counterweight, pointing up, its pivot
        // in the middle of the weight.
        QImage picture(24, 120, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xe8, 0x7a, 0x1d));
            painter.drawPolygon(QPolygonF({ QPointF(12, 0), QPointF(16, 96), QPointF(8, 96) }));
            painter.drawEllipse(QPointF(12, 100), 9, 9);
        }
        Exhibit& image = Add(gallery, "Image needle", "needles: an image, smooth", VelmorWidget::Rectangle);
        SetScale(image.Gauge, 0, 50, 10, 2, "V");
        image.Gauge->setAntialiased(true);
        image.Gauge->setNeedleImage(picture);
        image.Gauge->setNeedlePivot(QPointF(12, 100));
        image.Gauge->setNeedles({ { 38, QColor(), 0, 0, VelmorWidget::Image } });
        image.Value = 15;
    }
    // The markers on two arcs: a target the program sets, the peaks the
    // value reached, the range of its last ten seconds with its mean, and a
    // progress arc to the needle (from the scale's middle on the first).
    for (bool const smooth : { false, true }) {
        Exhibit& marked = Add(gallery, smooth ? "Markers, smooth" : "Markers, aliased",
            smooth ? "target, peaks, history, progress" : "progressOrigin 0 on −50 … 50", VelmorWidget::Arc);
        VelmorWidget* const gauge = marked.Gauge;
        gauge->setStartAngle(smooth ? 240 : 270);
        gauge->setSweepAngle(smooth ? 240 : 180);
        gauge->setAntialiased(smooth);
        if (smooth)
            SetScale(gauge, 0, 100, 20, 5, "%");
        else
            SetScale(gauge, -50, 50, 25, 5, "mV");
        // The peaks and the band come from the values the gauge is given
        // from here on: the first before the peaks are held.
        gauge->setAnimated(false);
        gauge->setValue(smooth ? 20 : -35);
        gauge->setTargetValue(smooth ? 75 : 30);
        gauge->setPeakHold(true);
        gauge->setPeakHoldTime(smooth ? 0 : 4000);
        gauge->setHistorySeconds(10);
        gauge->setProgressArc(true);
        if (!smooth)
            gauge->setProgressOrigin(0);
        gauge->setValue(smooth ? 88 : 40);
        gauge->setAnimated(true);
        marked.Value = smooth ? 55 : -20;
    }
    // Scales beyond the classic one: logarithmic, ticks and labels outside
    // the arc, labels along it, labels of the program's choosing and at a
    // step of their own; aliased and smooth.
    {
        Exhibit& log = Add(gallery, "Logarithmic scale", "scaleType Logarithmic, 1 … 1000", VelmorWidget::Rectangle);
        SetScale(log.Gauge, 1, 1000, 10, 1, "Hz");
        log.Gauge->setScaleType(VelmorWidget::Logarithmic);
        log.Gauge->setZones({ { 200, 1000, red, 0 } });
        log.Value = 30;
    }
    {
        Exhibit& log = Add(gallery, "Logarithmic, smooth arc", "0.1 … 100 on 240°, labels outside", VelmorWidget::Arc);
        log.Gauge->setStartAngle(240);
        log.Gauge->setSweepAngle(240);
        SetScale(log.Gauge, 0.1, 100, 10, 1, "mA");
        log.Gauge->setScaleType(VelmorWidget::Logarithmic);
        log.Gauge->setLabelPlacement(VelmorWidget::Outside);
        log.Gauge->setAntialiased(true);
        log.Value = 4;
    }
    {
        Exhibit& outside = Add(gallery, "Ticks and labels outside", "tick and labelPlacement Outside", VelmorWidget::Circle);
        SetScale(outside.Gauge, 0, 100, 20, 5, "%");
        outside.Gauge->setTickPlacement(VelmorWidget::Outside);
        outside.Gauge->setLabelPlacement(VelmorWidget::Outside);
        outside.Gauge->setZones({ { 80, 100, red, 0 } });
        outside.Gauge->setAntialiased(true);
        outside.Value = 64;
    }
    {
        Exhibit& step = Add(gallery, "A label step of its own", "majorStep 10, labelStep 25", VelmorWidget::Horizontal);
        SetScale(step.Gauge, 0, 100, 10, 2, "kPa");
        step.Gauge->setLabelStep(25);
        step.Value = 70;
    }
    {
        Exhibit& clock = Add(gallery, "Labels along the arc", "labelOrientation AlongArc, 360°", VelmorWidget::Arc);
        clock.Gauge->setStartAngle(0);
        clock.Gauge->setSweepAngle(360);
        SetScale(clock.Gauge, 0, 12000, 1000, 200, "rpm");
        clock.Gauge->setLabelOrientation(VelmorWidget::AlongArc);
        clock.Gauge->setAntialiased(true);
        clock.Value = 4500;
    }
    {
        Exhibit& along = Add(gallery, "Along the arc, aliased", "AlongArc, ticks outside, 240°", VelmorWidget::Arc);
        along.Gauge->setStartAngle(240);
        along.Gauge->setSweepAngle(240);
        SetScale(along.Gauge, 0, 100, 10, 2, "W");
        along.Gauge->setLabelOrientation(VelmorWidget::AlongArc);
        along.Gauge->setTickPlacement(VelmorWidget::Outside);
        along.Value = 62;
    }
    {
        Exhibit& fuel = Add(gallery, "Chosen label texts", "labelTexts E, ½, F on 90°", VelmorWidget::Arc);
        fuel.Gauge->setStartAngle(315);
        fuel.Gauge->setSweepAngle(90);
        SetScale(fuel.Gauge, 0, 1, 0.25, 0.125, "fuel");
        fuel.Gauge->setLabelTexts({ { 0, "E" }, { 0.5, QString::fromUtf8("½") }, { 1, "F" } });
        fuel.Gauge->setZones({ { 0, 0.125, red, 0 } });
        fuel.Value = 0.7;
    }
    {
        Exhibit& words = Add(gallery, "Chosen texts, smooth", "labelTexts on a 270° arc", VelmorWidget::Arc);
        SetScale(words.Gauge, 0, 100, 25, 5, "");
        words.Gauge->setLabelTexts({ { 0, "off" }, { 25, "low" }, { 50, "mid" }, { 75, "high" }, { 100, "max" } });
        words.Gauge->setAntialiased(true);
        words.Value = 40;
    }

    page->addStretch(1);

    // The picture is taken at once: every needle jumps to its value.
    // Live, they sweep there from the scale's start.
    if (screenshot) {
        for (const Exhibit& exhibit : gallery.Exhibits)
            exhibit.Gauge->setAnimated(false);
    }
    for (const Exhibit& exhibit : gallery.Exhibits) {
        if (exhibit.Value)
            exhibit.Gauge->setValue(*exhibit.Value);
    }
    window.show();

    if (screenshot) {
        // As a user would: to the bottom, a page up, three steps up.
        for (Qt::Key key : { Qt::Key_Home, Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up })
            PressKey(interactive, key);
        return SaveScreenshot(window, gallery.Exhibits, parser.value("screenshot"));
    }

    interactive->setFocus();
    QTimer sweep;
    QObject::connect(&sweep, &QTimer::timeout, [&sweeping] {
        for (VelmorWidget* gauge : sweeping)
            gauge->setValue(gauge->value() < 50 ? 100 : 0);
    });
    sweep.start(3000);
    return app.exec();
}
