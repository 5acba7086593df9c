// velmor-render: draws one gauge to a PNG.
//
//   velmor-render [--output FILE.png] [--position DEGREES] [--trace] [Name=Value ...]
//
// Each Name=Value assigns a published property of the gauge (or a font
// attribute such as Font.Height=-13) through its setter, in command-line
// order. An animation an assignment starts is run to its end at once. With
// --trace the operations of the last face drawing and of the frame shown are
// printed, one per line, prefixed "dial " and "frame ".
//
// Exit status: 0 done; 1 an assignment failed (its message on standard
// error); 2 bad usage.

#include "classlib/forms/PropertyText.h"
#include "classlib/controls/WinControl.h"
#include "classlib/graphics/CanvasRecord.h"
#include "classlib/runtime/ErrorReport.h"
#include "classlib/runtime/NumberText.h"
#include "gauge/Velmor.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

void PrintUsage(std::FILE* stream)
{
    std::fputs("usage: velmor-render [--output FILE.png] [--position DEGREES] [--trace] [Name=Value ...]\n"
               "  FILE's extension names the image format (png, bmp, jpg, ppm ...); without one it is PNG.\n"
               "  Name is a published property of TVelmor (EnableAnimation, TypeVelmor, ScaleMin, ScaleMax,\n"
               "  GratingPeriodBasic, GratingPeriodSupplementary, Size, Value, BodyType, BorderInColor,\n"
               "  BorderOutColor, LineInColor, LineMedColor, LineOutColor, ScaleBkColor, ScaleStrokeColor,\n"
               "  Antialiased, Zones, ShowValue, ValueDecimals, LabelDecimals, ShowOverRange, AnimationStep,\n"
               "  StartAngle, SweepAngle, NeedleResolution, LabelThinning, ZoneHysteresis, ZoneColoring,\n"
               "  AnimationDuration, EasingCurve, MeterMotion, MeterFrequency, MeterDamping, NeedleStyle,\n"
               "  NeedleColor, HubColor, Needles, TargetValue, TargetColor, PeakHold, PeakHoldTime,\n"
               "  HistorySeconds, ProgressArc, ProgressOrigin, ProgressColor, ProgressWidth, ScaleType,\n"
               "  LabelStep, LabelTexts, LabelOrientation, TickPlacement, LabelPlacement)\n"
               "  or a font attribute (Font.Name, Font.Height, Font.Size, Font.Color, Font.Style, Font.Charset).\n"
               "  Zones take records of from, to, colour and optionally a width, a second colour to blend to\n"
               "  and a name: \"Zones=((40, 45, clYellow), (45, 50, clYellow, 6, clRed, warning))\".\n"
               "  EasingCurve takes a curve's name: ecLinear, ecInQuad, ecOutQuad, ecInOutQuad, ecInCubic, ecOutCubic,\n"
               "  ecInOutCubic, ecInSine, ecOutSine, ecInOutSine, ecOutBack.\n"
               "  Needles take records of a value and optionally a colour, a length, a width (pixels, 0 for the\n"
               "  main needle's) and a style: \"Needles=((20, clBlue), (35, clRed, 0, 3, nsLine))\".\n"
               "  NeedleStyle takes nsTriangle, nsLine, nsTapered, nsArrow or nsImage (without a picture, a triangle).\n"
               "  ScaleType is stLinear or stLogarithmic; a logarithmic scale needs limits above 0, so give\n"
               "  them first: \"ScaleMin=1 ScaleMax=1000 ScaleType=stLogarithmic\". LabelTexts take records of a\n"
               "  value and the text written there: \"LabelTexts=((0, empty), (50, full))\".\n",
        stream);
}

struct Options {
    std::string Output = "velmor.png";
    bool HasPosition = false;
    double Position = 0;
    bool Trace = false;
    std::vector<std::pair<std::string, std::string>> Assignments;
};

// Reads a --position value: a finite number of degrees in C notation,
// whatever the user's locale, nothing before or after it. A value too small
// for a double is taken as the nearest one (0 at the last).
bool ParsePosition(const char* text, double& position)
{
    std::optional<double> const number = classlib::ParseCNumber(text);
    if (!number || !std::isfinite(*number))
        return false;
    position = *number;
    return true;
}

// The image format an output name asks for, by its extension ("png" when it
// has none); empty when Qt cannot write that format.
QByteArray OutputFormat(const std::string& output)
{
    QString const suffix = QFileInfo(QString::fromLocal8Bit(output.c_str())).suffix().toLower();
    if (suffix.isEmpty())
        return "png";
    QByteArray const format = suffix.toLatin1();
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}

// Parses the command line; returns false after printing what is wrong.
bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view const argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            std::exit(0);
        } else if (argument == "--output" || argument == "--position") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velmor-render: %s needs a value\n", argv[i]);
                return false;
            }
            char const* value = argv[++i];
            if (argument == "--output") {
                options.Output = value;
                if (OutputFormat(options.Output).isEmpty()) {
                    std::fprintf(stderr, "velmor-render: cannot write images of the kind '%s' names\n", value);
                    return false;
                }
                continue;
            }
            if (!ParsePosition(value, options.Position)) {
                std::fprintf(stderr, "velmor-render: --position takes a number of degrees, not '%s'\n", value);
                return false;
            }
            options.HasPosition = true;
        } else if (argument == "--trace") {
            options.Trace = true;
        } else if (auto const equals = argument.find('='); equals != std::string_view::npos && equals > 0
                   && argument.substr(0, 2) != "--") {
            options.Assignments.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
        } else {
            std::fprintf(stderr, "velmor-render: unknown argument '%s'\n", argv[i]);
            PrintUsage(stderr);
            return false;
        }
    }
    return true;
}

// Records what is drawn on a canvas while it lives.
class ScopedRecord {
public:
    ScopedRecord(classlib::TCanvas& canvas, classlib::TCanvasRecord& record) : m_canvas(canvas) { canvas.SetRecord(&record); }
    ~ScopedRecord() { m_canvas.SetRecord(nullptr); }
    ScopedRecord(const ScopedRecord&) = delete;
    ScopedRecord& operator=(const ScopedRecord&) = delete;

private:
    classlib::TCanvas& m_canvas;
};

// What --trace prints: the operations of the last face drawing and of the
// frame shown.
struct Traces {
    classlib::TCanvasRecord Dial;
    classlib::TCanvasRecord Frame;
};

// Assigns the properties in command-line order, keeping in face the record
// of the last assignment that redrew the face. A font attribute changes the
// font in place, which shows at the next face drawing; those given after the
// last one get a face drawing of their own at the end. Raises what the
// setters raise.
void AssignProperties(gauge::TVelmor& gauge, const Options& options, classlib::TCanvasRecord& face)
{
    bool fontChangedSinceFace = false;
    for (const auto& [name, value] : options.Assignments) {
        // The dial is drawn on only by face drawings, so what an assignment
        // leaves in the record is a face drawing of its own.
        classlib::TCanvasRecord drawn;
        {
            ScopedRecord const recording(gauge.DialImage().Canvas(), drawn);
            classlib::AssignProperty(gauge, name, value);
        }
        if (!drawn.Lines.empty()) {
            face = std::move(drawn);
            fontChangedSinceFace = false;
        } else if (name.starts_with("Font.")) {
            fontChangedSinceFace = true;
        }
    }
    if (fontChangedSinceFace) {
        classlib::TCanvasRecord drawn;
        {
            ScopedRecord const recording(gauge.DialImage().Canvas(), drawn);
            gauge.Rebuild();
        }
        face = std::move(drawn);
    }
}

// Shows the frame to be written: at --position, or where the needle rests.
// Raises what drawing raises.
void ShowFrame(gauge::TVelmor& gauge, const Options& options, Traces& traces)
{
    // No assignment redrew the face: draw the constructor's face again,
    // which gives the same picture, to record it.
    if (options.Trace && traces.Dial.Lines.empty()) {
        ScopedRecord const recording(gauge.DialImage().Canvas(), traces.Dial);
        gauge.Rebuild();
    }
    ScopedRecord const recording(gauge.FrameImage().Canvas(), traces.Frame);
    if (options.HasPosition)
        gauge.DrawFrame(options.Position);
    else
        gauge.Paint();
}

void PrintRecord(const char* prefix, const classlib::TCanvasRecord& record)
{
    for (const std::string& line : record.Lines)
        std::printf("%s %s\n", prefix, line.c_str());
}

// Writes the frame shown to the PNG file; returns the exit status.
int WritePng(const gauge::TVelmor& gauge, const Options& options)
{
    if (!gauge.FrameImage().Image().save(QString::fromLocal8Bit(options.Output.c_str()), OutputFormat(options.Output))) {
        std::fprintf(stderr, "velmor-render: cannot write '%s'\n", options.Output.c_str());
        return ExitFailed;
    }
    if (!options.Trace)
        std::printf("%s\n", options.Output.c_str());
    return 0;
}

// Reports a failure of the gauge in the error report's words; returns the
// exit status.
int ReportFailure(const classlib::Exception& error)
{
    std::fprintf(stderr, "velmor-render: %s\n", classlib::ErrorReportText(error.Message()).c_str());
    return ExitFailed;
}

// Draws the gauge the options describe and writes it; returns the exit
// status.
int Render(const Options& options)
{
    classlib::TWinControl window(nullptr);
    window.SetColor(classlib::clBtnFace);
    auto* gauge = new gauge::TVelmor(&window);
    gauge->SetParent(&window);

    Traces traces;
    try {
        AssignProperties(*gauge, options, traces.Dial);
    } catch (const classlib::EPropertyError& error) {
        std::fprintf(stderr, "velmor-render: %s\n", error.Message().c_str());
        return ExitUsage;
    } catch (const classlib::Exception& error) {
        return ReportFailure(error);
    }
    try {
        // Only the frame at rest is shown, so the steps on the way are not
        // drawn.
        gauge->FinishAnimation();
        ShowFrame(*gauge, options, traces);
    } catch (const classlib::Exception& error) {
        return ReportFailure(error);
    }
    if (options.Trace) {
        PrintRecord("dial", traces.Dial);
        PrintRecord("frame", traces.Frame);
    }
    return WritePng(*gauge, options);
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
        return ExitUsage;

    // The gauge is drawn off-screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    classlib::SetProgramPath(argv[0]);
    return Render(options);
}
