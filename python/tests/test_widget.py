"""VelmorWidget from Python as a PyQt6 user meets it: its defaults and enums,
keyword arguments, signals into Python slots, extra needles, a slider
driving three gauges,
refusals, a label formatter that raises, an animation of its value, and the
garbage collector freeing a window of gauges."""

import gc
import math
import weakref

import pytest
from PyQt6.QtCore import QCoreApplication, QObject, QPropertyAnimation, Qt, pyqtSignal
from PyQt6.QtGui import QColor, QFont
from PyQt6.QtWidgets import QGridLayout, QSlider, QWidget

from velmor import VelmorNeedle, VelmorWidget, VelmorZone


def test_defaults_as_the_header_gives_them(app):
    gauge = VelmorWidget()
    assert (gauge.value(), gauge.scaleMin(), gauge.scaleMax()) == (0, 0, 50)
    assert (gauge.majorStep(), gauge.minorStep(), gauge.unit()) == (10, 1, "V")
    assert gauge.bodyType() is VelmorWidget.BodyType.Rectangle
    assert (gauge.isAnimated(), gauge.isAntialiased(), gauge.isReadOnly()) == (True, True, True)
    assert (gauge.valueDecimals(), gauge.labelDecimals(), gauge.animationStep()) == (-1, -1, 1)
    assert gauge.zones() == []
    assert gauge.scaleColor() == gauge.palette().color(gauge.palette().ColorRole.Base)


def test_keyword_arguments_set_properties_and_connect_signals(app):
    seen = []
    gauge = VelmorWidget(scaleMax=200.0, unit="km/h", bodyType=VelmorWidget.Circle, valueChanged=seen.append)
    gauge.setValue(120)
    assert (gauge.scaleMax(), gauge.unit(), gauge.bodyType()) == (200, "km/h", VelmorWidget.BodyType.Circle)
    assert seen == [120.0]


def test_values_are_clamped_to_the_scale(app, spy):
    gauge = VelmorWidget()
    values = spy(gauge.valueChanged)
    gauge.setValue(80)
    gauge.setValue(-3)
    assert values.calls == [(50.0,), (0.0,)]


def test_signals_reach_python_slots_with_their_types(app, spy):
    gauge = VelmorWidget(animated=False)
    value, scale, body, zones, font, colours = (spy(gauge.valueChanged), spy(gauge.rangeChanged),
                                                spy(gauge.bodyTypeChanged), spy(gauge.zonesChanged),
                                                spy(gauge.labelFontChanged), spy(gauge.colorsChanged))
    gauge.setValue(30)
    gauge.setValue(30)  # the same value again: no signal
    gauge.setRange(-10, 90)
    gauge.setBodyType(VelmorWidget.BodyType.Horizontal)
    band = VelmorZone(60, 90, QColor("orange"), 4)
    gauge.setZones([band])
    gauge.setLabelFont(QFont("DejaVu Serif", 11))
    gauge.setScaleColor(QColor("ivory"))
    gauge.resetScaleColor()
    assert value.calls == [(30.0,)]
    assert scale.calls == [(-10.0, 90.0)]
    assert body.calls == [(VelmorWidget.BodyType.Horizontal,)]
    assert zones.calls == [([band],)] and zones.calls[0][0][0].from_ == 60
    assert font.calls[0][0].family() == "DejaVu Serif"
    assert len(colours.calls) == 2


def test_extra_needles_tell_their_index_and_hold_to_the_scale(app, spy, qt_warnings):
    gauge = VelmorWidget(animated=False)
    needles, moved, errors = spy(gauge.needlesChanged), spy(gauge.needleValueChanged), spy(gauge.errorOccurred)
    gauge.setNeedles([VelmorNeedle(10, QColor("red")), VelmorNeedle(80, style=VelmorWidget.NeedleStyle.Arrow.value)])
    gauge.setNeedleValue(0, 25)
    gauge.setNeedleValue(2, 25)  # no such needle: refused
    assert moved.calls == [(0, 25.0)]
    assert len(needles.calls) == 2
    assert [(n.value, n.style) for n in gauge.needles()] == [(25, 0), (50, VelmorWidget.NeedleStyle.Arrow.value)]
    assert errors.calls == [("Needle index 2 is out of range; the gauge has 2 extra needles",)]
    assert qt_warnings == ["VelmorWidget: " + errors.calls[0][0]]


def test_a_needles_style_is_given_as_the_enum_or_its_number():
    needle = VelmorNeedle(10, style=VelmorWidget.NeedleStyle.Line)
    assert needle.style == VelmorWidget.NeedleStyle.Line.value
    needle.style = VelmorWidget.NeedleStyle.Tapered
    assert needle.style == VelmorWidget.NeedleStyle.Tapered.value
    needle.style = 3
    assert needle.style == 3
    for wrong in ("Arrow", 1.5, None):
        with pytest.raises(TypeError):
            needle.style = wrong
        with pytest.raises(TypeError):
            VelmorNeedle(10, style=wrong)
    assert needle.style == 3


def test_a_slider_drives_three_gauges(app, spy):
    window = QWidget()
    grid = QGridLayout(window)
    slider = QSlider(Qt.Orientation.Horizontal)
    slider.setRange(0, 100)
    gauges = []
    for column, shape in enumerate((VelmorWidget.Circle, VelmorWidget.Rectangle, VelmorWidget.Horizontal)):
        gauge = VelmorWidget(bodyType=shape, animated=False)
        gauge.setRange(0, 100)
        slider.valueChanged.connect(gauge.setValue)
        grid.addWidget(gauge, 0, column)
        gauges.append(gauge)
    grid.addWidget(slider, 1, 0, 1, 3)
    window.resize(600, 240)
    moved = [spy(gauge.needleMoved) for gauge in gauges]
    slider.setValue(70)
    assert [gauge.value() for gauge in gauges] == [70, 70, 70]
    # Each needle stands at 70 % of its shape's sweep, which differs by shape.
    positions = [gauge.needlePosition() for gauge in gauges]
    assert all(spied.calls[-1] == (position,) for spied, position in zip(moved, positions))
    assert len(set(positions)) > 1 and all(position > 0 for position in positions)


class Source(QObject):
    moved = pyqtSignal(float)


class Counting(VelmorWidget):
    """Overrides a protected virtual and hands the paint to the widget."""
    painted = 0

    def paintEvent(self, event):
        Counting.painted += 1
        super().paintEvent(event)


def test_a_python_signal_drives_the_slot_and_a_subclass_paints_through_the_widget(app):
    source, gauge = Source(), Counting(animated=False)
    source.moved.connect(gauge.setValue)
    source.moved.emit(25.0)
    gauge.resize(120, 120)
    picture = gauge.grab().toImage()
    assert gauge.value() == 25 and Counting.painted == 1
    # The widget drew its face: a good part of the square is the face colour.
    face = gauge.scaleColor().rgb()
    share = sum(picture.pixel(x, y) == face for x in range(0, 120, 4) for y in range(0, 120, 4)) / 900
    assert share > 0.3


def test_a_style_sheet_gives_the_label_font(app):
    window = QWidget()
    window.setStyleSheet("VelmorWidget { font: 13px 'DejaVu Serif'; }")
    gauge = VelmorWidget(window)
    gauge.ensurePolished()
    assert (gauge.labelFont().family(), gauge.labelFont().pixelSize()) == ("DejaVu Serif", 13)


def test_an_animation_drives_the_value_property(app):
    gauge = VelmorWidget(animated=False)
    animation = QPropertyAnimation(gauge, b"value")
    animation.setStartValue(0.0)
    animation.setEndValue(40.0)
    animation.setDuration(1000)
    # Driven by hand, not by the clock: the animation writes the property
    # only while it runs.
    animation.start()
    animation.setCurrentTime(500)
    animation.stop()
    assert gauge.value() == pytest.approx(20)


# Refused at once: nothing changes, a warning and errorOccurred, no exception.
REFUSALS = [
    ("setValue", (math.nan,), "value", "finite"),
    ("setMajorStep", (0.0,), "majorStep", "step"),
    ("setValueDecimals", (16,), "valueDecimals", "decimals"),
]


@pytest.mark.parametrize("setter, arguments, getter, words", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_a_refused_setting_changes_nothing_and_is_reported(app, spy, qt_warnings, setter, arguments, getter, words):
    gauge = VelmorWidget()
    before = gauge.property(getter)
    errors = spy(gauge.errorOccurred)
    getattr(gauge, setter)(*arguments)
    assert gauge.property(getter) == before
    assert len(errors.calls) == 1 and words in errors.calls[0][0].lower()
    assert qt_warnings == ["VelmorWidget: " + errors.calls[0][0]]


def test_an_undrawable_scale_is_held_until_the_event_loop(app, spy, qt_warnings):
    gauge = VelmorWidget()
    errors = spy(gauge.errorOccurred)
    gauge.setRange(5, 5)
    assert errors.calls == [] and (gauge.scaleMin(), gauge.scaleMax()) == (5, 5)
    QCoreApplication.processEvents()
    assert len(errors.calls) == 1 and "differ" in errors.calls[0][0]


class Failing(Exception):
    pass


def test_a_formatter_that_raises_is_reported_not_raised(app, spy, qt_warnings):
    gauge = VelmorWidget()
    errors = spy(gauge.errorOccurred)

    def formatter(value):
        raise Failing(f"no text for {value:g}")

    gauge.setLabelFormatter(formatter)
    gauge.resize(160, 160)
    gauge.grab()
    assert len(errors.calls) == 1
    assert "Failing: no text for 0" in errors.calls[0][0]
    assert qt_warnings == ["VelmorWidget: " + errors.calls[0][0]]


def test_a_formatter_failing_on_a_later_value_is_dropped_once(app, spy):
    gauge = VelmorWidget(animated=False, showValue=True)
    errors = spy(gauge.errorOccurred)
    texts = []

    def formatter(value):
        if value == 42:
            raise ValueError("not 42")
        texts.append(value)
        return f"{value:g} V"

    gauge.setLabelFormatter(formatter)
    assert texts, "the formatter was not asked for the labels"
    gauge.resize(160, 160)
    gauge.setValue(42)
    gauge.grab()
    gauge.setValue(43)
    gauge.grab()
    assert len(errors.calls) == 1 and "ValueError: not 42" in errors.calls[0][0]


def test_a_formatter_returning_no_text_is_reported(app, spy):
    gauge = VelmorWidget()
    errors = spy(gauge.errorOccurred)
    gauge.setLabelFormatter(lambda value: value * 2)
    assert len(errors.calls) == 1 and "TypeError" in errors.calls[0][0] and "float" in errors.calls[0][0]
    gauge.setLabelFormatter(None)
    gauge.grab()
    assert len(errors.calls) == 1


def test_the_collector_frees_a_window_of_gauges_that_refer_to_it(app, spy):
    # The spies live on, outside the garbage: a slot that is garbage itself
    # would be cleared by the collector before the window's destruction calls it.
    gauges_destroyed = []
    window = QWidget()
    grid = QGridLayout(window)
    for column in range(3):
        gauge = VelmorWidget(window)
        grid.addWidget(gauge, 0, column)
        # Cycles through C++: a formatter and a slot that hold the window.
        gauge.setLabelFormatter(lambda value, window=window: f"{value:g}{window.objectName()}")
        gauge.valueChanged.connect(lambda value, window=window: window.setWindowTitle(str(value)))
        gauges_destroyed.append(spy(gauge.destroyed))
    window_destroyed = spy(window.destroyed)
    window.resize(480, 160)
    window.grab()
    alive = weakref.ref(window)
    del window, grid, gauge
    gc.collect()
    assert alive() is None
    assert len(window_destroyed.calls) == 1
    assert [len(spied.calls) for spied in gauges_destroyed] == [1, 1, 1]
