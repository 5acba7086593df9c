// velmor-render as a user runs it: exit codes, messages, the PNG and the
// trace.

#include "classlib/controls/WinControl.h"
#include "classlib/forms/PropertyText.h"
#include "gauge/Velmor.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

#include <QFile>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run leaves behind. Both streams are kept apart, so a test can tell a message sent to
// the error stream from the trace or help on standard output.
struct ToolRun {
    int ExitCode;
    QString Output;
    QString Errors;
};

// Hands each list entry to the program as one argument, with no shell between, so a setting such
// as Zones=((40, 50, clRed)) keeps its spaces and parentheses. The streams are decoded as UTF-8.
ToolRun Render(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VELMOR_RENDER_PATH), arguments);
    // Blocks for up to 60 seconds. The exit code and the complete output exist only once the
    // process has ended, so this must come before they are read.
    process.waitForFinished(60000);
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

}

TEST(RenderTool, WritesThePngOfTheGaugeAtRest)
{
    QTemporaryDir directory;
    QString const file = directory.filePath("gauge.png");
    ToolRun const run = Render({ "--output", file, "Size=141", "BodyType=btCircle", "TypeVelmor=МПа", "Value=25",
        "Font.Height=-13", "ScaleBkColor=0xD9FFFF" });
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    QImage const image(file);
    // A QImage that could not be read is null and has no pixels, so the test stops here rather
    // than sample it.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(141, 141));
    // The needle rests at 135° (straight up): its tip is black.
    EXPECT_EQ(image.pixel(70, 70 - 51 + 1) & 0xFFFFFF, 0u);
    // The colour setting holds blue in its high byte and red in its low one, while a QImage pixel
    // has red highest: 0xD9FFFF is read back as 0xFFFFD9. The mask drops the alpha byte.
    EXPECT_EQ(image.pixel(70, 12) & 0xFFFFFF, 0xFFFFD9u);
}

TEST(RenderTool, TracesTheFaceAndTheFrame)
{
    QTemporaryDir directory;
    ToolRun const run = Render({ "--output", directory.filePath("t.png"), "--trace", "--position", "135" });
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // Empty parts are skipped because the newline that ends the last line would otherwise add an
    // empty entry.
    QStringList const lines = run.Output.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "dial FillRect 0 0 200 200");
    EXPECT_TRUE(lines.contains("dial Pen.Width 3"));
    // The caption is centred on (100, 164) in a box the size of its text,
    // which the installed fonts decide (13 × 22 in DejaVu Sans): measured in
    // the same font here.
    gauge::TVelmor probe(nullptr);
    classlib::TCanvas& dial = probe.DialImage().Canvas();
    int const width = dial.TextWidth("V");
    int const height = dial.TextHeight("V");
    // Halves are rounded down by integer division. With a text of 13 × 22 the corner is 100 - 6 =
    // 94 and 164 - 11 = 153, so the line sought is: dial TextOut 94 153 13 22 "V".
    QString const caption
        = QString("dial TextOut %1 %2 %3 %4 \"V\"").arg(100 - width / 2).arg(164 - height / 2).arg(width).arg(height);
    EXPECT_TRUE(lines.contains(caption)) << caption.toStdString() << " not in\n" << lines.filter("TextOut").join('\n').toStdString();
    // Joining the frame lines into one string fixes their number and order as well as their
    // content. The needle has to come before the hub, whose ellipse is painted over it; an extra
    // or swapped line fails the test.
    EXPECT_EQ(lines.filter("frame ").join('|'),
        "frame Brush.Color 000000|frame Polygon 100 28 96 120 104 120|frame Brush.Color 808080|frame Ellipse 110 110 90 90");
}

TEST(RenderTool, LabelThinningThinsTheLabelsItWrites)
{
    QTemporaryDir directory;
    // Runs one set of settings with the extra ones appended and returns the lines that write text
    // on the dial. The exit code is checked with EXPECT because a gtest ASSERT returns without a
    // value, which a lambda returning a list cannot do.
    auto texts = [&](const QStringList& more) {
        ToolRun const run = Render(QStringList { "--output", directory.filePath("t.png"), "--trace", "Size=240",
                                       "BodyType=btHorizontal", "ScaleMax=10000", "GratingPeriodBasic=1000",
                                       "GratingPeriodSupplementary=200" }
            + more);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
        return run.Output.split('\n').filter("dial TextOut");
    };
    QStringList const every = texts({});
    QStringList const thinned = texts({ "LabelThinning=true" });
    // Labels run from 0 to 10000 in steps of 1000, which makes 10000 / 1000 + 1 = 11.
    EXPECT_EQ(every.size(), 12); // eleven labels and the caption
    // Guards the call of first() below, which needs a list that is not empty, and asks for at
    // least one line besides the caption.
    ASSERT_GE(thinned.size(), 2);
    EXPECT_LT(thinned.size(), every.size());
    // The first label stays where the classic face writes it.
    EXPECT_EQ(thinned.first(), every.first());
}

TEST(RenderTool, TraceShowsOnlyTheLastFaceDrawing)
{
    QTemporaryDir directory;
    ToolRun const run = Render({ "--output", directory.filePath("t.png"), "--trace", "BodyType=btHorizontal", "TypeVelmor=mA" });
    ASSERT_EQ(run.ExitCode, 0);
    // A face drawing opens with a FillRect of the whole dial, so a single one means a single
    // drawing in the trace, although two settings changed the face.
    EXPECT_EQ(run.Output.count("dial FillRect"), 1);
    EXPECT_EQ(run.Output.count("dial Rectangle"), 2); // no middle frame
    // The drawing that is kept must be the one made with the new caption, not an earlier one.
    EXPECT_TRUE(run.Output.contains("\"mA\""));
    EXPECT_FALSE(run.Output.contains("frame Ellipse")); // no hub
}

TEST(RenderTool, ReportsFailuresAndBadUsage)
{
    QTemporaryDir directory;
    QString const file = directory.filePath("x.png");
    struct Case {
        QStringList Arguments;
        int ExitCode;
        const char* Message;
    };
    // Exit code 1 stands for settings that can be read but that the gauge refuses, as a size of
    // 100000. Code 2 stands for a command line that cannot be understood: an unknown name, a
    // malformed value, a missing value or an unusable file kind. Infinity and NaN count as
    // malformed positions.
    for (const Case& c : std::initializer_list<Case> {
             { { "ScaleMax=0" }, 1, "Floating point division by zero." },
             { { "ScaleMax=1E30" }, 1, "Invalid floating point operation." },
             { { "Size=100000" }, 1, "at most 4096 pixels." },
             { { "Sise=10" }, 2, "Unknown property 'Sise'" },
             { { "BodyType=oval" }, 2, "expected one of btRectangle" },
             { { "--position", "x" }, 2, "--position takes a number" },
             { { "--frobnicate" }, 2, "unknown argument '--frobnicate'" },
             { { "--output" }, 2, "--output needs a value" },
             { { "--position", "inf" }, 2, "--position takes a number" },
             { { "--position", "nan" }, 2, "--position takes a number" },
             { { "--output", "x.frob" }, 2, "cannot write images of the kind 'x.frob' names" },
         }) {
        QStringList arguments = { "--output", file };
        // Rows about --output bring their own, so the usual one is left out. The row with --output
        // alone then really ends the command line without a value.
        if (c.Arguments.first() == "--output")
            arguments.clear();
        ToolRun const run = Render(arguments + c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Errors.contains(c.Message)) << run.Errors.toStdString();
    }
    // The command line itself is well formed here and only the writing fails, so the code is 1 and
    // not 2.
    EXPECT_EQ(Render({ "--output", "/nonexistent-dir/x.png" }).ExitCode, 1);
}

TEST(RenderTool, HelpGoesToStandardOutput)
{
    ToolRun const run = Render({ "--help" });
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Output.startsWith("usage: velmor-render")) << run.Output.toStdString();
    EXPECT_TRUE(run.Errors.isEmpty());
}

TEST(RenderTool, OutputTakesTheFormatItsNameAsksFor)
{
    QTemporaryDir directory;
    struct Case {
        const char* Name;
        QByteArray Magic;
    };
    // The suffix is matched without regard to case, and a name with no suffix gives a PNG. In the
    // literals the hex escape ends before the P, which is no hex digit, so the PNG mark is four
    // bytes long.
    for (const Case& c : { Case { "g.bmp", "BM" }, Case { "g.PNG", "\x89PNG" }, Case { "g", "\x89PNG" } }) {
        QString const file = directory.filePath(c.Name);
        ToolRun const run = Render({ "--output", file, "Size=50" });
        ASSERT_EQ(run.ExitCode, 0) << c.Name << run.Errors.toStdString();
        QFile image(file);
        ASSERT_TRUE(image.open(QIODevice::ReadOnly)) << c.Name;
        // Reads just as many bytes as the mark has: two for BMP, four for PNG.
        EXPECT_EQ(image.read(c.Magic.size()), c.Magic) << c.Name;
    }
}

TEST(RenderTool, TinyPositionIsTheScaleStart)
{
    QTemporaryDir directory;
    // 1e-400 lies below the smallest positive double, so it becomes zero on conversion. That
    // underflow must be accepted as a position and not reported as a bad number.
    ToolRun const tiny = Render({ "--output", directory.filePath("a.png"), "--position", "1e-400" });
    ToolRun const zero = Render({ "--output", directory.filePath("b.png"), "--position", "0" });
    ASSERT_EQ(tiny.ExitCode, 0) << tiny.Errors.toStdString();
    ASSERT_EQ(zero.ExitCode, 0);
    EXPECT_EQ(QImage(directory.filePath("a.png")), QImage(directory.filePath("b.png")));
}

TEST(RenderTool, FontSettingsAfterTheLastRebuildStillShow)
{
    QTemporaryDir directory;
    // Font.Height changes the font in place; given last, it still shows.
    ToolRun const late = Render({ "--output", directory.filePath("late.png"), "--trace", "Size=150", "Font.Height=-30" });
    // The same two settings in the other order give the reference: here the font height is already
    // set when the size changes.
    ToolRun const early = Render({ "--output", directory.filePath("early.png"), "--trace", "Font.Height=-30", "Size=150" });
    ASSERT_EQ(late.ExitCode, 0) << late.Errors.toStdString();
    ASSERT_EQ(early.ExitCode, 0);
    // Equal traces show the same drawing calls, text boxes included; the images compared next show
    // the same pixels.
    EXPECT_EQ(late.Output, early.Output);
    EXPECT_EQ(QImage(directory.filePath("late.png")), QImage(directory.filePath("early.png")));
}

TEST(RenderTool, TakesZonesAsText)
{
    QTemporaryDir directory;
    QString const file = directory.filePath("z.png");
    ToolRun const run = Render({ "--output", file, "Zones=((40, 50, clRed))" });
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // On the scale arc at 44.5, between two ticks and outside the needle
    // tip's circle: red.
    double const angle = (135 + 44.5 * 270 / 50) * M_PI / 180;
    // The scale starts at 135° and has 270 / 50 = 5.4° to a unit, measured clockwise from 3
    // o'clock because y grows downwards. 44.5 gives 375.3°, the same as 15.3°, and at radius 78
    // the pixel is (100 + 75, 100 + 21) = (175, 121).
    QPoint const at(100 + static_cast<int>(std::lround(78 * std::cos(angle))), 100 + static_cast<int>(std::lround(78 * std::sin(angle))));
    EXPECT_EQ(QImage(file).pixel(at) & 0xFFFFFF, 0xFF0000u);
    // A record with two fields still reads as a list of zones and is refused later, with code 1.
    // The bare 40 below is no such list and is bad usage, code 2.
    EXPECT_EQ(Render({ "--output", file, "Zones=((40, 50))" }).ExitCode, 1);
    EXPECT_EQ(Render({ "--output", file, "Zones=40" }).ExitCode, 2);
}

TEST(RenderTool, TakesBlendedNamedZonesAndTheirSettings)
{
    QTemporaryDir directory;
    QString const file = directory.filePath("z.png");
    // Blue at 40 to red at 50; the needle, at 45 in the zone, in its colour.
    ToolRun const run = Render({ "--output", file, "Zones=((40, 50, clBlue, 0, clRed, hot))", "ZoneHysteresis=0.5",
        "ZoneColoring=True", "EnableAnimation=False", "Value=45" });
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // Turns a scale value and a distance from the centre into a pixel of the default 200-pixel
    // gauge. The value 45 at radius 40 lies at 378°, or 18°, which is the pixel (138, 112).
    auto const at = [](double value, int radius) {
        double const angle = (135 + value * 270 / 50) * M_PI / 180;
        return QPoint(100 + static_cast<int>(std::lround(radius * std::cos(angle))), 100 + static_cast<int>(std::lround(radius * std::sin(angle))));
    };
    QImage const image(file);
    // Sampled half a unit inside each end of the zone, where the blend has gone 5% of the way: a
    // straight blend gives about 13 red and 242 blue at 40.5. The bounds of 50 and 200 leave room
    // for rounding and smoothing.
    QColor const nearBlue = image.pixelColor(at(40.5, 78)), nearRed = image.pixelColor(at(49.5, 78));
    EXPECT_GT(nearBlue.blue(), 200);
    EXPECT_LT(nearBlue.red(), 50);
    EXPECT_GT(nearRed.red(), 200);
    EXPECT_LT(nearRed.blue(), 50);
    // Radius 40 is on the needle's body, well short of the arc. Halfway through the zone red and
    // blue are each near 127, so both must pass 100; a black needle or one in either end colour
    // fails.
    QColor const needle = image.pixelColor(at(45, 40));
    EXPECT_GT(needle.red(), 100);
    EXPECT_GT(needle.blue(), 100);

    struct Case {
        const char* Setting;
        int ExitCode;
        const char* Message;
    };
    // The two zone rows read as records and are refused for what a field holds, hence code 1.
    // Their messages count zones from 1.
    for (const Case& c : std::initializer_list<Case> {
             { "ZoneHysteresis=-1", 1, "ZoneHysteresis -1 is out of range" },
             { "ZoneHysteresis=wide", 2, "expected a finite number" },
             { "Zones=((0, 10, clRed, 0, clRed, a#b))", 1, "Zone 1: the name 'a#b' cannot be written in a record" },
             { "Zones=((0, 10, clRed, 0, navy))", 1, "Zone 1: 'navy' is not a colour" },
         }) {
        ToolRun const refused = Render({ "--output", directory.filePath("x.png"), c.Setting });
        EXPECT_EQ(refused.ExitCode, c.ExitCode) << c.Setting;
        EXPECT_TRUE(refused.Errors.contains(c.Message)) << refused.Errors.toStdString();
    }
}

TEST(RenderTool, DrawsAnArcWithAContinuousNeedle)
{
    QTemporaryDir directory;
    // Kept in one list so that the tool and the gauge made in this test get exactly the same text.
    QStringList const settings = { "BodyType=btArc", "StartAngle=270", "SweepAngle=180", "NeedleResolution=0",
        "EnableAnimation=false", "Value=13.37" };
    ToolRun const run = Render(QStringList { "--output", directory.filePath("a.png"), "--trace" } + settings);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // The same settings given to a gauge here: its needle, at the value's
    // own angle on the upper half circle, is the one the tool draws.
    classlib::TWinControl window(nullptr);
    // Declared after its window, so it is destroyed first, while its owner and parent still exist.
    gauge::TVelmor probe(&window);
    probe.SetParent(&window);
    for (const QString& setting : settings) {
        // No value in the list contains an equals sign, so this gives exactly a name and a value.
        QStringList const parts = setting.split('=');
        classlib::AssignProperty(probe, parts[0].toStdString(), parts[1].toStdString());
    }
    // The last argument is the needle resolution; at 0 the angle is not rounded to steps. 13.37 of
    // 50 over 180° is 48.132°.
    double const angle = gauge::ValueAngle(13.37, 0, 50, probe.StartAngle(), 180, 0);
    // Checks the expected angle independently before it is used. StartAngle counts from 12 o'clock
    // and the result from 3 o'clock, hence the 90 taken off: 180° + 48.132° = 228.132°, about 3.98
    // radians.
    EXPECT_NEAR(angle, (270 - 90 + 13.37 / 50 * 180) * M_PI / 180, 1e-12); // from 9 o'clock
    gauge::TNeedle const needle = gauge::NeedleAt(gauge::btArc, { probe.CenterX(), probe.CenterY() }, probe.NeedleLength(),
        gauge::HubRadius(200), angle);
    QString const polygon = QString("frame Polygon %1 %2 %3 %4 %5 %6")
                                .arg(needle.Tip.X).arg(needle.Tip.Y).arg(needle.Base1.X).arg(needle.Base1.Y)
                                .arg(needle.Base2.X).arg(needle.Base2.Y);
    // The output is split first so that the polygon must match a whole line and not merely the
    // beginning of a longer one.
    EXPECT_TRUE(run.Output.split('\n').contains(polygon)) << polygon.toStdString() << " not in\n"
                                                          << run.Output.split('\n').filter("frame").join('\n').toStdString();

    struct Case {
        const char* Setting;
        int ExitCode;
        const char* Message;
    };
    // 1.5 is a number but no integer, so StartAngle cannot read it and the code is 2. 400 and -1
    // are read and then refused by range, code 1.
    for (const Case& c : std::initializer_list<Case> {
             { "SweepAngle=400", 1, "SweepAngle 400 is out of range; it is 5 to 360 degrees" },
             { "StartAngle=1.5", 2, "expected a 32-bit integer" },
             { "NeedleResolution=-1", 1, "NeedleResolution -1 is out of range" },
             { "NeedleResolution=fine", 2, "expected a finite number" },
         }) {
        ToolRun const refused = Render({ "--output", directory.filePath("x.png"), c.Setting });
        EXPECT_EQ(refused.ExitCode, c.ExitCode) << c.Setting;
        EXPECT_TRUE(refused.Errors.contains(c.Message)) << refused.Errors.toStdString();
    }
}

TEST(RenderTool, DrawsAMeterNeedleWhereItRests)
{
    // A meter's swing and an eased move, written as text, run out before the
    // frame is written: the needle rests on the value as the fixed rate's
    // does.
    QTemporaryDir directory;
    // The reference picture, made with no motion settings.
    QString const rate = directory.filePath("rate.png");
    ASSERT_EQ(Render({ "--output", rate, "Value=37.5" }).ExitCode, 0);
    // A damping of 0.1 is the lowest allowed and swings longest, and ecOutBack overshoots its
    // target, so a frame taken too early would show the needle elsewhere.
    for (const QStringList& settings : { QStringList { "MeterMotion=true", "MeterFrequency=0.5", "MeterDamping=0.1" },
             QStringList { "AnimationDuration=800", "EasingCurve=ecOutBack" } }) {
        QString const file = directory.filePath("motion.png");
        // Value comes last so that the move to 37.5 runs with the motion settings already in
        // force.
        ToolRun const run = Render(QStringList { "--output", file } + settings + QStringList { "Value=37.5" });
        ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
        EXPECT_EQ(QImage(file), QImage(rate)) << settings.join(' ').toStdString();
    }
    struct Case {
        const char* Setting;
        int ExitCode;
        const char* Message;
    };
    // The message for an unknown curve is checked only for the rejected name.
    for (const Case& c : std::initializer_list<Case> {
             { "MeterDamping=9", 1, "MeterDamping 9 is out of range; it is 0.1 to 3" },
             { "AnimationDuration=-10", 1, "AnimationDuration -10 is out of range" },
             { "EasingCurve=ecBounce", 2, "ecBounce" },
         }) {
        ToolRun const refused = Render({ "--output", directory.filePath("x.png"), c.Setting });
        EXPECT_EQ(refused.ExitCode, c.ExitCode) << c.Setting;
        EXPECT_TRUE(refused.Errors.contains(c.Message)) << refused.Errors.toStdString();
    }
}
