// The way tests and fuzz targets reach into a VelmorGauge: its gauge, and
// the part of the frame the last scene graph update took.
#pragma once

#include "VelmorGauge.h"

#include "gauge/Velmor.h"

#include <QRect>

class VelmorGaugeTestAccess {
public:
    static gauge::TVelmor& Gauge(VelmorGauge& item) { return item.HostedGauge(); }
    static QRect LastChangeTaken(const VelmorGauge& item) { return item.m_lastChangeTaken; }
};
