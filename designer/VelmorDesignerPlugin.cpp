#include "VelmorDesignerPlugin.h"

#include <velmor/VelmorWidget.h>

#include <QIcon>
#include <QPixmap>

namespace {

// Large enough for the labels to read as labels; Designer scales it down.
constexpr int IconSide = 64;

}

VelmorDesignerPlugin::VelmorDesignerPlugin(QObject* parent) : QObject(parent) {}

QString VelmorDesignerPlugin::name() const { return QStringLiteral("VelmorWidget"); }

QString VelmorDesignerPlugin::group() const { return QStringLiteral("Display Widgets"); }

QString VelmorDesignerPlugin::toolTip() const { return QStringLiteral("Velmor needle gauge"); }

QString VelmorDesignerPlugin::whatsThis() const
{
    return QStringLiteral("An analogue needle gauge: a body in one of four shapes, a scale with major "
                          "and minor ticks, numeric labels, a unit caption and a needle that sweeps "
                          "to its value.");
}

QString VelmorDesignerPlugin::includeFile() const { return QStringLiteral("velmor/VelmorWidget.h"); }

QIcon VelmorDesignerPlugin::icon() const
{
    // Drawn from the widget itself rather than shipped as an image, so the
    // icon shows the gauge as it is built.
    VelmorWidget gauge;
    gauge.resize(IconSide, IconSide);
    return QIcon(gauge.grab());
}

bool VelmorDesignerPlugin::isContainer() const { return false; }

QWidget* VelmorDesignerPlugin::createWidget(QWidget* parent) { return new VelmorWidget(parent); }

bool VelmorDesignerPlugin::isInitialized() const { return Initialized; }

void VelmorDesignerPlugin::initialize(QDesignerFormEditorInterface*)
{
    // The gauge needs no property sheet or extension of its own.
    Initialized = true;
}

QString VelmorDesignerPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++">
 <widget class="VelmorWidget" name="velmorWidget">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>200</width>
    <height>200</height>
   </rect>
  </property>
 </widget>
</ui>
)");
}
