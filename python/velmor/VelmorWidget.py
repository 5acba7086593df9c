"""VelmorWidget under the module name pyuic6 gives the Designer plugin's
header, velmor/VelmorWidget.h: forms that hold the gauge import it from here."""

from velmor import VelmorWidget, VelmorZone

__all__ = ["VelmorWidget", "VelmorZone"]
