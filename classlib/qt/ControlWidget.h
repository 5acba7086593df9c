// Glue: the Qt widget of a control that draws itself. Qt's paint events are
// handed to the control, inside the error guard.
#pragma once

#include <QWidget>

namespace classlib {

class TControl;

class ControlWidget final : public QWidget {
public:
    explicit ControlWidget(TControl& control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TControl& m_control;
};

}
