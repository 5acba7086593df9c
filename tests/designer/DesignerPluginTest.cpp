// The Designer plugin, loaded as Qt Designer loads it: what the widget box
// shows, the form XML of a new gauge, and the widget the property editor
// edits.

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The plugin stays loaded to the end of the process, as in Designer: the
// widget's accessibility factory, installed by the first gauge, lives in it.
QPluginLoader& Loader()
{
    static QPluginLoader loader(QStringLiteral(VELMOR_DESIGNER_PLUGIN_PATH));
    return loader;
}

struct DefaultWidget {
    QString className;
    QString objectName;
    int width = 0;
    int height = 0;
};

// The first <widget> of a domXml() and its geometry's size; fails the test
// on malformed XML.
DefaultWidget ReadDomXml(const QString& xml)
{
    DefaultWidget widget;
    QXmlStreamReader reader(xml);
    QString property;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"widget" && widget.className.isEmpty()) {
            widget.className = reader.attributes().value(QLatin1String("class")).toString();
            widget.objectName = reader.attributes().value(QLatin1String("name")).toString();
        } else if (reader.name() == u"property") {
            property = reader.attributes().value(QLatin1String("name")).toString();
        } else if (property == u"geometry" && reader.name() == u"width") {
            widget.width = reader.readElementText().toInt();
        } else if (property == u"geometry" && reader.name() == u"height") {
            widget.height = reader.readElementText().toInt();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return widget;
}

// Loads the plugin; a test whose plugin does not load or is no custom
// widget stops here.
class DesignerPlugin : public testing::Test {
protected:
    void SetUp() override
    {
        QObject* instance = Loader().instance();
        ASSERT_NE(instance, nullptr) << Loader().errorString().toStdString();
        plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
        ASSERT_NE(plugin, nullptr) << instance->metaObject()->className()
                                   << " is no QDesignerCustomWidgetInterface";
    }

    QDesignerCustomWidgetInterface* plugin = nullptr;
};

}

TEST_F(DesignerPlugin, DescribesTheGaugeToTheWidgetBox)
{
    EXPECT_EQ(plugin->name(), QStringLiteral("VelmorWidget"));
    EXPECT_EQ(plugin->group(), QStringLiteral("Display Widgets"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("velmor/VelmorWidget.h"));
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->toolTip().isEmpty());
    EXPECT_FALSE(plugin->whatsThis().isEmpty());
    EXPECT_FALSE(plugin->icon().isNull());

    // Designer makes a gauge dropped on a form from domXml(): its class, its
    // first object name and its size.
    DefaultWidget const widget = ReadDomXml(plugin->domXml());
    EXPECT_EQ(widget.className, QStringLiteral("VelmorWidget"));
    EXPECT_FALSE(widget.objectName.isEmpty());
    EXPECT_EQ(widget.width, 200);
    EXPECT_EQ(widget.height, 200);
}

TEST_F(DesignerPlugin, CreatesTheGaugeWithItsProperties)
{
    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), "VelmorWidget");

    // The property editor lists the designable properties of the meta-object.
    int const index = widget->metaObject()->indexOfProperty("value");
    ASSERT_GE(index, 0);
    EXPECT_TRUE(widget->metaObject()->property(index).isDesignable());

    // setProperty() on an unknown name would add a dynamic property and
    // return false; the gauge's own setter clamps 80 to its default scale
    // end of 50.
    EXPECT_TRUE(widget->setProperty("value", 80.0));
    EXPECT_EQ(widget->property("value").toDouble(), 50.0);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
