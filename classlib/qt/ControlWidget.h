// Glue: the Qt widget of a control that draws itself. Qt's paint, resize and
// move events are handed to the widget's client inside the error guard, so no
// exception of the client's reaches Qt.
#pragma once

#include "classlib/qt/WidgetClient.h"

#include <QWidget>

#include <memory>

namespace classlib {

// Whether event may bring its widget another device pixel ratio: the widget
// was shown, moved to another parent or screen, or its screen's ratio
// changed. A widget that knows its ratio asks Qt again only then.
bool MayChangeRatio(const QEvent& event);

// While one lives, the controls made on its thread are windowless, as
// they are where no QApplication runs: for controls that a front end of
// their own shows, whose widgets would never be shown and only hold memory.
class TWindowlessControls {
public:
    TWindowlessControls();
    ~TWindowlessControls();
    TWindowlessControls(const TWindowlessControls&) = delete;
    TWindowlessControls& operator=(const TWindowlessControls&) = delete;

private:
    bool m_outer;
};

class TControlWidget final : public QWidget {
public:
    explicit TControlWidget(TWidgetClient& client);

    // The widget for client, or nullptr where no QApplication runs (a
    // QGuiApplication alone, or no application yet): Qt makes widgets only
    // in a QApplication, and the control is then windowless; nullptr too
    // while a TWindowlessControls lives.
    static std::unique_ptr<TControlWidget> Create(TWidgetClient& client);

    // devicePixelRatioF(), asked of Qt only after the widget was shown,
    // moved to another parent or screen, or its screen's ratio changed: a
    // widget not shown finds its ratio by looking up the screen under it,
    // which is too dear for every frame.
    double Ratio() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    TWidgetClient& m_client;
    mutable double m_ratio = 1;
    mutable bool m_ratioKnown = false;
};

}
