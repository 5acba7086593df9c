// Both front ends write numbers with their locale's decimal point and take
// their own font for the labels: the widget's locale() (QLocale::setDefault
// included) and font (setFont, a style sheet), the QML item's locale and
// font properties; a label font or a label formatter that is set decides
// instead.

#include "QuickGaugeTest.h"

#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLocale>
#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>

#include <memory>

namespace {

using quicktest::Contains;
using quicktest::QuickGauge;
using quicktest::TextsWritten;

QLocale const German(QLocale::German, QLocale::Germany);

// A widget that shows its value with two decimals and its labels with one.
std::unique_ptr<VelmorWidget> DecimalWidget()
{
    auto widget = std::make_unique<VelmorWidget>();
    widget->setAnimated(false);
    widget->setShowValue(true);
    widget->setValueDecimals(2);
    widget->setLabelDecimals(1);
    widget->setValue(12.5);
    widget->show();
    return widget;
}

// Restores the default locale as a test leaves.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
};

TEST(WidgetLocale, LabelsReadoutAndAccessibleValueFollowIt)
{
    auto widget = DecimalWidget();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_TRUE(Contains(TextsWritten(gauge), "12.50"));
    widget->setLocale(German);
    EXPECT_TRUE(Contains(TextsWritten(gauge), "12,50"));
    EXPECT_TRUE(Contains(TextsWritten(gauge), "0,0")); // the first label, which thinning keeps
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget.get())->text(QAccessible::Value), QStringLiteral("12,5"));
    // A formatter decides for itself.
    widget->setLabelFormatter([](double value) { return QString::number(value, 'f', 3); });
    EXPECT_TRUE(Contains(TextsWritten(gauge), "12.500"));
}

TEST(WidgetLocale, ANewDefaultShowsAtTheNextPaint)
{
    auto widget = DecimalWidget();
    DefaultLocale const german(German);
    widget->grab();
    EXPECT_TRUE(Contains(TextsWritten(VelmorWidgetTestAccess::Gauge(*widget)), "12,50"));
}

TEST(WidgetFont, TheWidgetsFontSetsTheLabelsUnlessALabelFontIsSet)
{
    auto widget = DecimalWidget();
    // Nothing set: the size grows with the side.
    EXPECT_EQ(widget->labelFont().pixelSize(), 19);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(25);
    widget->setFont(font);
    EXPECT_EQ(widget->labelFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(widget->labelFont().pixelSize(), 25);
    widget->setFont(QFont());
    widget->setStyleSheet(QStringLiteral("font-size: 22px"));
    EXPECT_EQ(widget->labelFont().pixelSize(), 22);
    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(11);
    widget->setLabelFont(label);
    EXPECT_EQ(widget->labelFont().pixelSize(), 11);
    EXPECT_EQ(VelmorWidgetTestAccess::Gauge(*widget).Font().Height(), -11);
}

TEST_F(QuickGauge, TheItemsLocaleAndFontSetTheLabels)
{
    Make("animated: false; showValue: true; valueDecimals: 2; labelDecimals: 1; value: 12.5");
    EXPECT_TRUE(Contains(TextsWritten(Gauge()), "12.50"));
    EXPECT_EQ(item->labelFont().pixelSize(), 19);
    QSignalSpy localeChanged(item.get(), &VelmorGauge::localeChanged);
    QSignalSpy labelFontChanged(item.get(), &VelmorGauge::labelFontChanged);
    ASSERT_TRUE(item->setProperty("locale", German));
    EXPECT_EQ(localeChanged.count(), 1);
    EXPECT_TRUE(Contains(TextsWritten(Gauge()), "12,50"));
    EXPECT_EQ(QQmlProperty::read(item.get(), "Accessible.description", qmlContext(item.get())).toString(),
        QStringLiteral("12,5 V"));
    ASSERT_TRUE(QQmlProperty::write(item.get(), "font.pixelSize", 23, qmlContext(item.get())));
    EXPECT_EQ(item->labelFont().pixelSize(), 23);
    EXPECT_EQ(labelFontChanged.count(), 1);
    item->resetFont();
    EXPECT_EQ(item->labelFont().pixelSize(), 19);
    item->resetLocale();
    EXPECT_TRUE(Contains(TextsWritten(Gauge()), "12.50"));
}

}
