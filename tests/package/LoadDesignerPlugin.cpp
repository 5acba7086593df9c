// Finds and loads the installed Designer plugin as Qt Designer does, in a
// process of its own with nothing but QT_PLUGIN_PATH pointing into the
// prefix: a designer/ folder under one of the plugin paths, a plugin there
// whose interface is a custom widget's, and the gauge it creates. With shared
// libraries, the widget's library must come from the prefix, found through
// the plugin's own run path.
//   load-designer-plugin PREFIX [FILE-NAME]
// With FILE-NAME only a plugin of that name counts: a prefix such as /usr
// holds Designer's own plugins too.
// Exit status 0 and one line "designer <class> <library>" on success; 1 and
// the reason on standard error otherwise.

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPluginLoader>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "load-designer-plugin: %s\n", qPrintable(message));
    return 1;
}

// The custom widgets a plugin offers, one or a collection, as Designer takes them.
QList<QDesignerCustomWidgetInterface*> CustomWidgets(QObject* instance)
{
    if (auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance))
        return collection->customWidgets();
    if (auto* widget = qobject_cast<QDesignerCustomWidgetInterface*>(instance))
        return { widget };
    return {};
}

// The files of the process's mappings whose name starts with `name`.
QStringList MappedFiles(const QString& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (QByteArray const& line : maps.readAll().split('\n')) {
        qsizetype const slash = line.indexOf('/');
        if (slash < 0)
            continue;
        QString const file = QString::fromLocal8Bit(line.mid(slash));
        if (QFileInfo(file).fileName().startsWith(name) && !files.contains(file))
            files.append(file);
    }
    return files;
}

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3)
        return Fail(QStringLiteral("usage: load-designer-plugin PREFIX [FILE-NAME]"));
    QString const fileName = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QString const prefix = QDir(QString::fromLocal8Bit(argv[1])).canonicalPath() + QLatin1Char('/');
    if (prefix.size() == 1)
        return Fail(QStringLiteral("no prefix %1").arg(QString::fromLocal8Bit(argv[1])));

    // Designer looks in the designer/ folder of each plugin path.
    QStringList plugins;
    for (QString const& path : QCoreApplication::libraryPaths()) {
        QDir const folder(path + QStringLiteral("/designer"));
        for (QFileInfo const& file : folder.entryInfoList({ QStringLiteral("*.so") }, QDir::Files)) {
            if (!fileName.isEmpty() && file.fileName() != fileName)
                continue;
            if (file.canonicalFilePath().startsWith(prefix) && !plugins.contains(file.canonicalFilePath()))
                plugins.append(file.canonicalFilePath());
        }
    }
    if (plugins.size() != 1)
        return Fail(QStringLiteral("expected one Designer plugin in the prefix's plugin paths, found [%1] in [%2]")
                        .arg(plugins.join(QStringLiteral(", ")), QCoreApplication::libraryPaths().join(QStringLiteral(", "))));

    QPluginLoader loader(plugins.first());
    QObject* const instance = loader.instance();
    if (instance == nullptr)
        return Fail(QStringLiteral("%1 does not load: %2").arg(plugins.first(), loader.errorString()));
    QList<QDesignerCustomWidgetInterface*> const widgets = CustomWidgets(instance);
    if (widgets.size() != 1)
        return Fail(QStringLiteral("%1 offers %2 custom widgets, not one").arg(plugins.first()).arg(widgets.size()));
    std::unique_ptr<QWidget> const widget(widgets.first()->createWidget(nullptr));
    if (widget == nullptr || widgets.first()->name() != QLatin1String(widget->metaObject()->className()))
        return Fail(QStringLiteral("%1 does not create the %2 it names").arg(plugins.first(), widgets.first()->name()));

    // A shared build's widget library is the prefix's, not one in the build
    // tree or on the loader's paths.
    QStringList const libraries = MappedFiles(QStringLiteral("libvelmorwidget.so"));
    for (QString const& library : libraries) {
        if (!QFileInfo(library).canonicalFilePath().startsWith(prefix))
            return Fail(QStringLiteral("the widget's library %1 is not the prefix's").arg(library));
    }
    std::printf("designer %s %s\n", widget->metaObject()->className(),
        libraries.isEmpty() ? "linked-in" : qPrintable(libraries.join(QLatin1Char(' '))));
    return 0;
}
