"""What every test of the module velmor shares: one QApplication for the
session (on Qt's offscreen platform, which CTest sets), a record of the
warnings Qt prints, and in the sanitizer build a leak check as the session
ends."""

import ctypes
import gc

import pytest
from PyQt6.QtCore import qInstallMessageHandler
from PyQt6.QtWidgets import QApplication


# Kept to the end of the process, as a PyQt program keeps its application.
_application = None


@pytest.fixture(scope="session")
def app():
    global _application
    _application = QApplication.instance() or QApplication(["velmor-tests"])
    return _application


def pytest_sessionfinish(session, exitstatus):
    """In the sanitizer build (AddressSanitizer's run-time preloaded), checks
    for leaks now, while the interpreter still holds what it will hold to its
    end: a block that nothing reaches now is lost by our code (or Qt's), where
    at exit everything Python never frees would read as lost too."""
    try:
        check = ctypes.CDLL(None).__lsan_do_recoverable_leak_check
    except AttributeError:
        return
    gc.collect()
    if check() != 0:
        session.exitstatus = pytest.ExitCode.TESTS_FAILED


@pytest.fixture
def qt_warnings(app):
    """The messages Qt prints while the test runs (qWarning and the like)."""
    seen = []

    def handler(kind, context, message):
        seen.append(message)

    previous = qInstallMessageHandler(handler)
    yield seen
    qInstallMessageHandler(previous)


class Spy:
    """The arguments of each emission of a bound signal, as a Python slot
    receives them."""

    def __init__(self, signal):
        self.calls = []
        signal.connect(self._record)

    def _record(self, *arguments):
        self.calls.append(arguments)


@pytest.fixture
def spy():
    return Spy
