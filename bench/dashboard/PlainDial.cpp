/*
 * Animates and draws a round gauge whose needle bounces between the ends of its scale. The timer
 * drives step(), which moves the needle, counts the step and requests a repaint; paintEvent()
 * later redraws everything from the current position. Qt may merge several requests into one
 * paint, so steps and paints can differ in number.
 */
#include "PlainDial.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The gauge's default scale, 0 to 50 with a major tick every 10 and a minor
// tick every 1, so that both dials draw as many marks and labels.
constexpr int ScaleEnd = 50;
constexpr int MajorEvery = 10;
constexpr int TickInterval = 10;

}

PlainDial::PlainDial(int side, int sweep, int position, bool antialiased, QWidget* parent)
    : QWidget(parent), m_sweep(sweep), m_position(std::clamp(position, 0, sweep)), m_antialiased(antialiased)
{
    setFixedSize(side, side);
    QFont labels = font();
    // Label size follows the side: 200 pixels gives 19, 141 gives 13. The floor of 1 keeps it
    // valid, since Qt rejects a pixel size of zero.
    labels.setPixelSize(std::max(1, static_cast<int>(std::lround(side * 19.0 / 200.0))));
    setFont(labels);
    connect(&m_timer, &QTimer::timeout, this, &PlainDial::step);
}

void PlainDial::start() { m_timer.start(TickInterval); }

void PlainDial::step()
{
    m_position += m_direction;
    // Reaching an end reverses the next step; with a sweep of 90 the needle goes 89, 90, 89.
    if (m_position >= m_sweep) {
        m_position = m_sweep;
        m_direction = -1;
    } else if (m_position <= 0) {
        m_position = 0;
        m_direction = 1;
    }
    ++m_steps;
    update();
}

void PlainDial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_antialiased);
    QColor const ink = palette().color(QPalette::Text);
    QPointF const centre(width() / 2.0, height() / 2.0);
    // The inset leaves room for the outline, half of whose width falls outside the radius.
    double const radius = std::min(width(), height()) / 2.0 - 2;
    // The scale is centred on twelve o'clock; Qt's angles run anticlockwise
    // from three o'clock.
    double const startAngle = 90 + m_sweep / 2.0;
    // Gives a unit vector, with y negated because widget y grows downwards. For a sweep of 270, 0
    // points to the lower left and 135 straight up.
    auto direction = [&](double degreesAlong) {
        double const angle = qDegreesToRadians(startAngle - degreesAlong);
        return QPointF(std::cos(angle), -std::sin(angle));
    };

    painter.setPen(QPen(palette().color(QPalette::Shadow), 2));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(centre, radius, radius);

    for (int tick = 0; tick <= ScaleEnd; ++tick) {
        bool const major = tick % MajorEvery == 0;
        QPointF const along = direction(m_sweep * tick / double(ScaleEnd));
        painter.setPen(QPen(ink, major ? 2 : 1));
        painter.drawLine(centre + along * radius * (major ? 0.74 : 0.82), centre + along * radius * 0.9);
        if (major) {
            QPointF const at = centre + along * radius * 0.58;
            painter.drawText(QRectF(at - QPointF(radius * 0.3, radius * 0.15), QSizeF(radius * 0.6, radius * 0.3)),
                Qt::AlignCenter, QString::number(tick));
        }
    }
    painter.setPen(ink);
    painter.drawText(QRectF(centre + QPointF(-radius * 0.3, radius * 0.3), QSizeF(radius * 0.6, radius * 0.3)),
        Qt::AlignCenter, QStringLiteral("V"));

    QPointF const along = direction(m_position);
    // A quarter turn of the needle's direction, used to set its base corners one hub radius either
    // side of the centre.
    QPointF const across(-along.y(), along.x());
    double const hub = radius * 0.08;
    QPolygonF const needle { centre + along * radius * 0.8, centre + across * hub, centre - across * hub };
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ink);
    painter.drawPolygon(needle);
    // Drawn last so that the hub covers the needle's base.
    painter.setBrush(palette().color(QPalette::Dark));
    painter.drawEllipse(centre, hub, hub);
}
