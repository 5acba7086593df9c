"""A block lost in a Python slot that a gauge's signal calls through PyQt,
for the sanitizer build's check that such a leak is still reported with the
suppressions in force (CMakeLists.txt); not part of the suite."""

import ctypes

from velmor import VelmorWidget


def test_plant_a_leak_under_a_pyqt_slot(app):
    malloc = ctypes.CDLL(None).malloc
    malloc.restype = ctypes.c_void_p
    gauge = VelmorWidget()
    gauge.valueChanged.connect(lambda value: malloc(4000))
    gauge.setValue(10)
