// velmor-dashboard: three Velmor gauges of different shapes, driven by one
// slider, with a label that follows the value.
//
//   velmor-dashboard [--screenshot FILE.png]
//
// With --screenshot the needles jump (no sweep) to a known slider value, the
// window is saved to FILE.png at once and the program exits; each gauge's
// square and the colours to look for are printed, one line each, for a check.

#include <velmor/VelmorWidget.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMetaEnum>
#include <QSlider>

#include <algorithm>
#include <cstdio>

namespace {

// Prints what a check of the picture needs to know, then saves the window.
int SaveScreenshot(QMainWindow& window, const QSlider& slider, const QLabel& label,
    const QList<VelmorWidget*>& gauges, const QString& file)
{
    QApplication::processEvents(); // lays the window out and paints it once
    std::printf("window background=%s slider=%d label=%s\n", qPrintable(window.palette().color(QPalette::Window).name()),
        slider.value(), qPrintable(label.text()));
    for (VelmorWidget* gauge : gauges) {
        // The gauge is the largest square the widget holds, centred in it.
        int const side = std::min({ gauge->width(), gauge->height(), VelmorWidget::maximumSide() });
        QPoint const corner = gauge->mapTo(&window, QPoint((gauge->width() - side) / 2, (gauge->height() - side) / 2));
        std::printf("gauge shape=%s x=%d y=%d side=%d min=%g max=%g needle=%s face=%s\n",
            QMetaEnum::fromType<VelmorWidget::BodyType>().valueToKey(gauge->bodyType()), corner.x(), corner.y(), side,
            gauge->scaleMin(), gauge->scaleMax(), qPrintable(gauge->strokeColor().name()),
            qPrintable(gauge->scaleColor().name()));
    }
    std::fflush(stdout);
    return window.grab().save(file) ? 0 : 1;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "screenshot", "Save the window to <file> and exit.", "file" });
    parser.process(app);

    QMainWindow window;
    window.setWindowTitle("Velmor dashboard");
    auto* panel = new QWidget(&window);
    auto* grid = new QGridLayout(panel);
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->setRange(0, 100);
    auto* label = new QLabel("0 %", panel);

    QList<VelmorWidget*> gauges;
    for (auto shape : { VelmorWidget::Circle, VelmorWidget::Rectangle, VelmorWidget::Horizontal }) {
        auto* gauge = new VelmorWidget(panel);
        gauge->setBodyType(shape);
        gauge->setRange(0, 100);
        gauge->setMajorStep(20);
        gauge->setMinorStep(5);
        gauge->setUnit("%");
        // A screenshot is taken at once, so there the needles jump rather than sweep.
        gauge->setAnimated(!parser.isSet("screenshot"));
        QObject::connect(slider, &QSlider::valueChanged, gauge, &VelmorWidget::setValue);
        grid->addWidget(gauge, 0, gauges.size());
        gauges.append(gauge);
    }
    QObject::connect(gauges.first(), &VelmorWidget::valueChanged, label,
        [label](double value) { label->setText(QString::number(value) + " %"); });
    grid->addWidget(slider, 1, 0, 1, 3);
    grid->addWidget(label, 2, 0, 1, 3, Qt::AlignCenter);
    window.setCentralWidget(panel);
    window.resize(900, 320);
    window.show();

    if (parser.isSet("screenshot")) {
        slider->setValue(70);
        return SaveScreenshot(window, *slider, *label, gauges, parser.value("screenshot"));
    }
    return app.exec();
}
