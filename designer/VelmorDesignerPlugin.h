// VelmorDesignerPlugin: VelmorWidget in Qt Designer's widget box.
//
// Designer loads this plugin from its plugins/designer folder, shows the
// widget under "Display Widgets", creates it on a form from domXml()'s
// default (200 x 200) and lists its Q_PROPERTYs in the property editor.
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

class VelmorDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit VelmorDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    // A picture of the default gauge, drawn when Designer asks.
    QIcon icon() const override;
    bool isContainer() const override;
    // The widget belongs to parent, as Designer expects.
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    bool Initialized = false;
};
