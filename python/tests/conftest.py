"""What every test of the module velmor shares: one QApplication for the
session (on Qt's offscreen platform, which CTest sets), and a record of the
warnings Qt prints."""

import pytest
from PyQt6.QtCore import qInstallMessageHandler
from PyQt6.QtWidgets import QApplication


@pytest.fixture(scope="session")
def app():
    application = QApplication.instance() or QApplication(["velmor-tests"])
    yield application


@pytest.fixture
def warnings(app):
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
