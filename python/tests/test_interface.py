"""The Python class exposes what the C++ meta-object has: each property's
getter, setter, reset and notify signal, each signal with its C++ signature,
each slot, each enum with its members; and the version is the CMake
project's. A property, slot or signal added to
VelmorWidget.h without its line in velmor.sip fails here."""

import os
import re

import pytest
from PyQt6.QtCore import QEasingCurve, QMetaMethod, QPointF, pyqtSignal
from PyQt6.QtGui import QColor, QFont, QImage

import velmor
from velmor import VelmorLabel, VelmorNeedle, VelmorWidget, VelmorZone

META = VelmorWidget.staticMetaObject
OWN = VelmorWidget.__dict__


def capitalized(name):
    return name[0].upper() + name[1:]


def own_properties():
    return [META.property(i) for i in range(META.propertyOffset(), META.propertyCount())]


def own_methods(kind):
    methods = [META.method(i) for i in range(META.methodOffset(), META.methodCount())]
    return [m for m in methods if m.methodType() == kind]


def test_the_meta_object_is_the_widgets():
    assert META.className() == "VelmorWidget"
    assert len(own_properties()) >= 25


@pytest.mark.parametrize("prop", own_properties(), ids=lambda p: p.name())
def test_each_property_has_its_python_methods(app, prop):
    gauge = VelmorWidget()
    name = prop.name()
    getters = [g for g in (name, "is" + capitalized(name)) if g in OWN]
    assert getters, f"no getter of the property {name}"
    # The getter reads what the meta-object reads (a colour from the palette,
    # the defaults of the header).
    assert getattr(gauge, getters[0])() == prop.read(gauge)
    if prop.isWritable():
        assert "set" + capitalized(name) in OWN, f"no setter of the property {name}"
    if prop.isResettable():
        assert "reset" + capitalized(name) in OWN, f"no reset of the property {name}"
    if prop.hasNotifySignal():
        notify = prop.notifySignal()
        assert isinstance(OWN.get(notify.name().data().decode()), pyqtSignal), f"no notify signal of {name}"


@pytest.mark.parametrize("signal", own_methods(QMetaMethod.MethodType.Signal), ids=lambda m: m.name().data().decode())
def test_each_signal_has_its_cpp_signature(signal):
    name = signal.name().data().decode()
    assert isinstance(OWN.get(name), pyqtSignal), f"no signal {name}"
    assert OWN[name].signatures == (signal.methodSignature().data().decode(),)


# An argument of each C++ parameter type a slot takes: 2.5 lies within every
# double setting's range, a meter's damping ratio (at most 3) among them.
ARGUMENTS = {
    "double": 2.5,
    "int": 6,
    "bool": False,
    "QString": "rpm",
    "QColor": QColor("teal"),
    "QFont": QFont("DejaVu Sans", 9),
    "QEasingCurve": QEasingCurve(QEasingCurve.Type.OutQuad),
    "VelmorWidget::BodyType": VelmorWidget.BodyType.Angle,
    "VelmorWidget::ScaleType": VelmorWidget.ScaleType.Linear,
    "VelmorWidget::LabelOrientation": VelmorWidget.LabelOrientation.AlongArc,
    "VelmorWidget::Placement": VelmorWidget.Placement.Outside,
    "QList<VelmorZone>": [VelmorZone(0, 5, QColor("green"), 2)],
    "VelmorWidget::NeedleStyle": VelmorWidget.NeedleStyle.Arrow,
    "QList<VelmorNeedle>": [VelmorNeedle(5, QColor("red"), 0, 3, 1)],
    "QImage": QImage(4, 8, QImage.Format.Format_ARGB32),
    "QPointF": QPointF(2, 6),
    "QList<VelmorLabel>": [VelmorLabel(25, "half")],
}

# What a slot needs on the gauge first: a needle to move.
PREPARE = {
    "setNeedleValue": lambda gauge: gauge.setNeedles([VelmorNeedle(1)] * 7),
}


@pytest.mark.parametrize("slot", own_methods(QMetaMethod.MethodType.Slot), ids=lambda m: m.name().data().decode())
def test_each_slot_takes_its_cpp_arguments(app, slot, qt_warnings):
    name = slot.name().data().decode()
    assert name in OWN, f"no slot {name}"
    types = [t.data().decode() for t in slot.parameterTypes()]
    assert all(t in ARGUMENTS for t in types), f"add an argument for the types of {name}{types}"
    gauge = VelmorWidget()
    PREPARE.get(name, lambda gauge: None)(gauge)
    getattr(gauge, name)(*(ARGUMENTS[t] for t in types))
    assert qt_warnings == [], f"{name} refused its arguments"


@pytest.mark.parametrize("index", range(META.enumeratorOffset(), META.enumeratorCount()))
def test_each_enum_has_its_members(index):
    enum = META.enumerator(index)
    python_enum = getattr(VelmorWidget, enum.name())
    expected = {enum.key(k): enum.value(k) for k in range(enum.keyCount())}
    assert {member.name: member.value for member in python_enum} == expected
    # C++ names the members in the class's scope too (VelmorWidget::Circle),
    # as forms and pyuic6's code do.
    for key, value in expected.items():
        assert getattr(VelmorWidget, key) is python_enum(value)


def test_the_functions_outside_the_meta_object(app):
    for name in ("setLabelFormatter", "maximumSide", "sizeHint", "minimumSizeHint", "hasHeightForWidth",
                 "heightForWidth"):
        assert name in OWN, f"no {name}"
    assert VelmorWidget.maximumSide() > 0
    assert VelmorWidget().hasHeightForWidth()


def test_the_version_is_the_projects():
    top = os.path.join(os.path.dirname(__file__), os.pardir, os.pardir, "CMakeLists.txt")
    with open(top, encoding="utf-8") as cmake:
        version = re.search(r"project\(Velmor VERSION ([0-9.]+)", cmake.read()).group(1)
    assert velmor.__version__ == version
