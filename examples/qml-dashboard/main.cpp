// velmor-qml-dashboard: main.qml's three Velmor gauges of different shapes,
// driven by one slider, with a label that follows the value.
//
//   velmor-qml-dashboard [--screenshot FILE.png]
//
// With --screenshot the needles jump (no sweep) to a known slider value, the
// window is rendered and saved to FILE.png at once and the program exits;
// each gauge's square (in the picture's pixels) and the colours to look for
// are printed, one line each, for a check.

#include <QGuiApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QList>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <cstdio>

#ifdef VELMOR_STATIC_QML
// The static QML module Velmor, linked into the program (Velmor::QuickPlugin).
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(VelmorPlugin)
#endif

namespace {

// The gauges among the item and those beneath it, in the scene's order.
void FindGauges(QQuickItem* item, QList<QQuickItem*>& gauges)
{
    if (item->inherits("VelmorGauge"))
        gauges.append(item);
    for (QQuickItem* child : item->childItems())
        FindGauges(child, gauges);
}

// Prints what a check of the picture needs to know, then saves the window.
int SaveScreenshot(QQuickWindow& window, const QString& file)
{
    QObject const* slider = window.findChild<QObject*>("slider");
    QObject const* label = window.findChild<QObject*>("label");
    if (slider == nullptr || label == nullptr)
        return 1;
    // The picture is in device pixels: the report is too.
    double const ratio = window.effectiveDevicePixelRatio();
    std::printf("window background=%s slider=%d label=%s\n", qPrintable(window.color().name()),
        qRound(slider->property("value").toDouble()), qPrintable(label->property("text").toString()));
    QList<QQuickItem*> gauges;
    FindGauges(window.contentItem(), gauges);
    for (QQuickItem* gauge : gauges) {
        QRectF square;
        QMetaObject::invokeMethod(gauge, "gaugeRect", Q_RETURN_ARG(QRectF, square));
        QPointF const corner = gauge->mapToScene(square.topLeft()) * ratio;
        QMetaProperty const body = gauge->metaObject()->property(gauge->metaObject()->indexOfProperty("bodyType"));
        std::printf("gauge shape=%s x=%ld y=%ld side=%ld min=%g max=%g needle=%s face=%s\n",
            body.enumerator().valueToKey(gauge->property("bodyType").toInt()), std::lround(corner.x()),
            std::lround(corner.y()), std::lround(square.width() * ratio), gauge->property("scaleMin").toDouble(),
            gauge->property("scaleMax").toDouble(), qPrintable(gauge->property("strokeColor").value<QColor>().name()),
            qPrintable(gauge->property("scaleColor").value<QColor>().name()));
    }
    std::fflush(stdout);
    // grabWindow renders the scene as it stands now.
    return window.grabWindow().save(file) ? 0 : 1;
}

}

int main(int argc, char* argv[])
{
    // A QML program needs no widgets, nor does the gauge.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "screenshot", "Save the window to <file> and exit.", "file" });
    parser.process(app);
    bool const screenshot = parser.isSet("screenshot");

    QQmlApplicationEngine engine;
#ifdef VELMOR_QML_IMPORT_DIR
    // The package's QML module, beside any folders QML_IMPORT_PATH names.
    engine.addImportPath(QStringLiteral(VELMOR_QML_IMPORT_DIR));
#endif
    engine.setInitialProperties({ { "screenshot", screenshot } });
    engine.load(QDir(QCoreApplication::applicationDirPath()).filePath("main.qml"));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window == nullptr)
        return 1;

    if (screenshot) {
        QObject* slider = window->findChild<QObject*>("slider");
        if (slider == nullptr)
            return 1;
        slider->setProperty("value", 70);
        QCoreApplication::processEvents(); // lays the scene out
        return SaveScreenshot(*window, parser.value("screenshot"));
    }
    return app.exec();
}
