// Glue: the Qt widget of a control that draws itself. Qt's paint and resize
// events are handed to the widget's client inside the error guard, so no
// exception of the client's reaches Qt.
#pragma once

#include "classlib/qt/WidgetClient.h"

#include <QWidget>

namespace classlib {

class TControlWidget final : public QWidget {
public:
    explicit TControlWidget(TWidgetClient& client);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TWidgetClient& m_client;
};

}
