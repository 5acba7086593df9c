"""Three Velmor gauges of different shapes, driven by one slider, with a
label that follows the value: the C++ dashboard example in Python.

    python3 dashboard.py [--screenshot FILE.png]

With --screenshot the needles jump (no sweep) to a known slider value, the
window is saved to FILE.png at once and the program exits; each gauge's
square and the colours to look for are printed, one line each, for a check.
"""

import sys

from PyQt6.QtCore import QPoint, Qt
from PyQt6.QtGui import QPalette
from PyQt6.QtWidgets import QApplication, QGridLayout, QLabel, QMainWindow, QSlider, QWidget

from velmor import VelmorWidget


def save_screenshot(window, slider, label, gauges, file):
    """Prints what a check of the picture needs to know, then saves the window."""
    QApplication.processEvents()  # lays the window out and paints it once
    print(f"window background={window.palette().color(QPalette.ColorRole.Window).name()} "
          f"slider={slider.value()} label={label.text()}")
    for gauge in gauges:
        # The gauge is the largest square the widget holds, centred in it.
        side = min(gauge.width(), gauge.height(), VelmorWidget.maximumSide())
        corner = gauge.mapTo(window, QPoint((gauge.width() - side) // 2, (gauge.height() - side) // 2))
        print(f"gauge shape={gauge.bodyType().name} x={corner.x()} y={corner.y()} side={side} "
              f"min={gauge.scaleMin():g} max={gauge.scaleMax():g} "
              f"needle={gauge.strokeColor().name()} face={gauge.scaleColor().name()}", flush=True)
    return 0 if window.grab().save(file) else 1


def main():
    app = QApplication(sys.argv)
    screenshot = sys.argv[sys.argv.index("--screenshot") + 1] if "--screenshot" in sys.argv else None

    window = QMainWindow()
    window.setWindowTitle("Velmor dashboard")
    panel = QWidget(window)
    grid = QGridLayout(panel)
    slider = QSlider(Qt.Orientation.Horizontal, panel)
    slider.setRange(0, 100)
    label = QLabel("0 %", panel)

    gauges = []
    for shape in (VelmorWidget.BodyType.Circle, VelmorWidget.BodyType.Rectangle, VelmorWidget.BodyType.Horizontal):
        gauge = VelmorWidget(panel)
        gauge.setBodyType(shape)
        gauge.setRange(0, 100)
        gauge.setMajorStep(20)
        gauge.setMinorStep(5)
        gauge.setUnit("%")
        # A screenshot is taken at once, so there the needles jump rather than sweep.
        gauge.setAnimated(screenshot is None)
        slider.valueChanged.connect(gauge.setValue)
        grid.addWidget(gauge, 0, len(gauges))
        gauges.append(gauge)
    gauges[0].valueChanged.connect(lambda value: label.setText(f"{value:g} %"))
    grid.addWidget(slider, 1, 0, 1, 3)
    grid.addWidget(label, 2, 0, 1, 3, Qt.AlignmentFlag.AlignCenter)
    window.setCentralWidget(panel)
    window.resize(900, 320)
    window.show()

    if screenshot:
        slider.setValue(70)
        return save_screenshot(window, slider, label, gauges, screenshot)
    return app.exec()


if __name__ == "__main__":
    sys.exit(main())
