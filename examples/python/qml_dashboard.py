"""The QML dashboard from Python: examples/qml-dashboard/main.qml's three
Velmor gauges on a slider, loaded by a PyQt6 QQmlApplicationEngine that
finds the QML module through velmor.qml_import_path().

    python3 qml_dashboard.py [--screenshot FILE.png]

With --screenshot the needles jump (no sweep) to a known slider value, the
window is rendered and saved to FILE.png at once and the program exits;
each gauge's square (in the picture's pixels) and the colours to look for
are printed, one line each, for a check.
"""

import os
import sys

from PyQt6.QtCore import QCoreApplication, QMetaObject, QObject, QRectF, Q_RETURN_ARG, Qt, QUrl
from PyQt6.QtGui import QGuiApplication
from PyQt6.QtQml import QQmlApplicationEngine, QQmlEngine, QQmlExpression
# Imported so that PyQt6 gives the root object its class, QQuickWindow.
from PyQt6.QtQuick import QQuickWindow

import velmor

QML = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "qml-dashboard", "main.qml")


def find_gauges(item, gauges):
    """The gauges among the item and those beneath it, in the scene's order."""
    if item.inherits("VelmorGauge"):
        gauges.append(item)
    for child in item.childItems():
        find_gauges(child, gauges)
    return gauges


def save_screenshot(window, file):
    """Prints what a check of the picture needs to know, then saves the window."""
    slider = window.findChild(QObject, "slider")
    label = window.findChild(QObject, "label")
    # The picture is in device pixels: the report is too.
    ratio = window.effectiveDevicePixelRatio()
    print(f"window background={window.color().name()} slider={round(slider.property('value'))} "
          f"label={label.property('text')}")
    for gauge in find_gauges(window.contentItem(), []):
        square = QMetaObject.invokeMethod(gauge, "gaugeRect", Qt.ConnectionType.DirectConnection,
                                          Q_RETURN_ARG(QRectF))
        corner = gauge.mapToScene(square.topLeft()) * ratio
        body = gauge.metaObject().property(gauge.metaObject().indexOfProperty("bodyType")).enumerator()
        # PyQt6 knows no Python type of VelmorGauge's enum: QML reads it as a number.
        shape, _ = QQmlExpression(QQmlEngine.contextForObject(gauge), gauge, "bodyType + 0").evaluate()
        print(f"gauge shape={body.valueToKey(int(shape))} x={round(corner.x())} "
              f"y={round(corner.y())} side={round(square.width() * ratio)} min={gauge.property('scaleMin'):g} "
              f"max={gauge.property('scaleMax'):g} needle={gauge.property('strokeColor').name()} "
              f"face={gauge.property('scaleColor').name()}", flush=True)
    # grabWindow renders the scene as it stands now.
    return 0 if window.grabWindow().save(file) else 1


def main():
    # A QML program needs no widgets, nor does the gauge.
    app = QGuiApplication(sys.argv)
    screenshot = sys.argv[sys.argv.index("--screenshot") + 1] if "--screenshot" in sys.argv else None

    engine = QQmlApplicationEngine()
    engine.addImportPath(velmor.qml_import_path())
    engine.setInitialProperties({"screenshot": screenshot is not None})
    engine.load(QUrl.fromLocalFile(QML))
    if not engine.rootObjects():
        return 1
    window = engine.rootObjects()[0]
    if not isinstance(window, QQuickWindow):
        return 1

    if screenshot:
        window.findChild(QObject, "slider").setProperty("value", 70)
        QCoreApplication.processEvents()  # lays the scene out
        return save_screenshot(window, screenshot)
    return app.exec()


if __name__ == "__main__":
    sys.exit(main())
