"""The QML module Velmor from PyQt6: a QQmlApplicationEngine given
velmor.qml_import_path() imports Velmor and makes VelmorGauge items whose
properties and signals Python reaches."""

import os

import pytest
from PyQt6.QtCore import QUrl
from PyQt6.QtQml import QQmlApplicationEngine

import velmor

WINDOW = b"""
import QtQuick
import QtQuick.Window
import Velmor

Window {
    width: 420; height: 220
    VelmorGauge {
        objectName: "gauge"
        anchors.fill: parent
        bodyType: VelmorGauge.Circle
        scaleMax: 200
        animated: false
        value: 150
    }
}
"""


@pytest.fixture
def engine(app):
    engine = QQmlApplicationEngine()
    engine.addImportPath(velmor.qml_import_path())
    yield engine
    engine.deleteLater()


def test_the_engine_imports_velmor_from_the_path_given(engine, spy, tmp_path):
    # A local file loads at once; another scheme would load later.
    source = tmp_path / "Dashboard.qml"
    source.write_bytes(WINDOW)
    engine.load(QUrl.fromLocalFile(str(source)))
    assert engine.rootObjects(), "the QML did not load"
    gauge = engine.rootObjects()[0].findChild(object, "gauge")
    assert gauge.metaObject().className() == "VelmorGauge"
    assert (gauge.property("scaleMax"), gauge.property("value")) == (200, 150)
    values, errors = spy(gauge.valueChanged), spy(gauge.errorOccurred)
    gauge.setProperty("value", 250)
    gauge.setProperty("majorStep", 0)
    assert values.calls == [(200.0,)]
    assert len(errors.calls) == 1 and gauge.property("majorStep") == 10


def test_the_import_path_holds_the_module():
    assert os.path.isfile(os.path.join(velmor.qml_import_path(), "Velmor", "qmldir"))
