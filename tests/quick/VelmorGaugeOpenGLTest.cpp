// VelmorGauge on Qt Quick's OpenGL scene graph: each needle step uploads
// only the part of the frame it changed into the gauge's texture, and the
// window shows the frame; the whole-frame texture kept for other back ends
// shows the same picture. Skipped where no OpenGL context can be made.

#include "VelmorGaugeTestAccess.h"
#include "VelmorGaugeNode.h"

#include "gauge/Velmor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <memory>

#ifdef VELMOR_QUICK_STATIC
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(VelmorPlugin)
#endif


namespace {

// Why OpenGL cannot be tested here, or nothing where it can.
QString OpenGLMissing()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create())
        return QStringLiteral("no OpenGL context on the %1 platform (offscreen reaches OpenGL only through an X "
                              "display with GLX)")
            .arg(QGuiApplication::platformName());
    if (!context.makeCurrent(&surface))
        return QStringLiteral("an OpenGL context that cannot be made current");
    return {};
}

QRect ToQRect(const classlib::TRect& rect) { return { rect.Left, rect.Top, rect.Width(), rect.Height() }; }

// A window with one gauge made from QML, on the OpenGL scene graph.
class OpenGLGauge : public testing::Test {
protected:
    void SetUp() override
    {
        QString const missing = OpenGLMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
    }
    void TearDown() override { VelmorGaugeNode::SetTextureUpdates(VelmorGaugeNode::TTextureUpdates::Partial); }

    void Make(const QByteArray& settings)
    {
        engine.addImportPath(QStringLiteral(VELMOR_QML_DIR));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Velmor\nVelmorGauge { " + settings + " }", QUrl());
        item.reset(qobject_cast<VelmorGauge*>(component.create()));
        ASSERT_NE(item, nullptr) << qPrintable(component.errorString());
        window.resize(200, 200);
        item->setParentItem(window.contentItem());
        item->setSize({ 200, 200 });
        window.show();
        // The window is exposed once its expose event is handled; until then
        // each grab would draw a scene graph of its own, made anew.
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.isExposed());
    }
    // The window as the scene graph draws it now.
    QImage Shot() { return window.grabWindow().convertToFormat(QImage::Format_RGB32); }
    gauge::TVelmor& Gauge() { return VelmorGaugeTestAccess::Gauge(*item); }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<VelmorGauge> item;
};

TEST_F(OpenGLGauge, EachStepUploadsTheChangedPartOrAWholeFrame)
{
    using TUpdates = VelmorGaugeNode::TTextureUpdates;
    struct Row {
        TUpdates Updates;
        bool Partial;
    } const rows[] = {
        { TUpdates::Partial, true },
        // What a back end without partial updates does, on OpenGL.
        { TUpdates::WholeFrame, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Partial ? "partial" : "whole frame");
        VelmorGaugeNode::SetTextureUpdates(row.Updates);
        window.hide();
        item.reset();
        Make("value: 0");
        Shot();
        ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        item->setValue(25);
        unsigned long long const whole = 4ULL * 200 * 200;
        for (int step = 1; step <= 5; ++step) {
            SCOPED_TRACE(step);
            Gauge().AnimationTimer().Tick();
            QRect const change = ToQRect(Gauge().LastFrameChange());
            unsigned long long const before = VelmorGaugeNode::UploadedBytes();
            QImage const shot = Shot();
            unsigned long long const uploaded = VelmorGaugeNode::UploadedBytes() - before;
            EXPECT_EQ(VelmorGaugeTestAccess::LastChangeTaken(*item), change);
            // A one-degree step changes a small part of the face; that part
            // alone goes to the texture, and the window shows the frame.
            EXPECT_LT(4ULL * change.width() * change.height(), whole / 4);
            EXPECT_EQ(uploaded, row.Partial ? 4ULL * change.width() * change.height() : whole);
            EXPECT_EQ(shot, Gauge().FrameImage().Image());
        }
        // A new size takes a texture of the new frame, whole.
        item->setSize({ 120, 120 });
        unsigned long long const before = VelmorGaugeNode::UploadedBytes();
        QImage const shot = Shot();
        EXPECT_EQ(VelmorGaugeNode::UploadedBytes() - before, 4ULL * 120 * 120);
        EXPECT_EQ(shot.copy(0, 0, 120, 120), Gauge().FrameImage().Image());
    }
}

}
