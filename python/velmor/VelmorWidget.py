"""VelmorWidget under the module name pyuic6 gives the Designer plugin's
header, velmor/VelmorWidget.h: forms that hold the gauge import it from here."""

from velmor import VelmorNeedle, VelmorWidget, VelmorZone

__all__ = ["VelmorNeedle", "VelmorWidget", "VelmorZone"]
