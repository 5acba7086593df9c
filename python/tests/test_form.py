"""A Designer form holding the gauge, compiled by pyuic6 to Python: the code
imports the gauge from velmor (the header velmor/VelmorWidget.h becomes the
module velmor.VelmorWidget) and sets its properties and connections in the
form's order, which gives 55 on 50 ... 60 as in C++."""

import io
import os

from PyQt6 import uic
from PyQt6.QtGui import QColor
from PyQt6.QtWidgets import QWidget

from velmor import VelmorWidget

FORM = os.path.join(os.path.dirname(__file__), "forms", "gauge_form.ui")


def compiled_form():
    code = io.StringIO()
    uic.compileUi(FORM, code)
    return code.getvalue()


def test_pyuic6_code_imports_the_gauge_from_velmor():
    assert "from velmor.VelmorWidget import VelmorWidget" in compiled_form()


def test_the_compiled_form_builds_the_gauge(app):
    scope = {}
    exec(compile(compiled_form(), "ui_gauge_form.py", "exec"), scope)
    form = scope["Ui_GaugeForm"]()
    window = QWidget()
    form.setupUi(window)
    gauge = form.speed
    assert type(gauge) is VelmorWidget
    assert (gauge.scaleMin(), gauge.scaleMax(), gauge.value()) == (50, 60, 55)
    assert gauge.bodyType() is VelmorWidget.BodyType.Circle
    assert (gauge.unit(), gauge.scaleColor()) == ("km/h", QColor(255, 255, 224))
    form.slider.setRange(0, 99)
    form.slider.setValue(58)
    assert gauge.value() == 58


def test_uic_loads_the_form_at_run_time(app):
    window = uic.loadUi(FORM)
    assert type(window.speed) is VelmorWidget and window.speed.value() == 55
