/*
 * Builds a calendar widget, sets its language, weekday colours and headers, then rearranges its
 * heading and hands it to the date field as its popup. The heading is changed through child
 * widgets looked up by Qt's internal object names, and a step is skipped when the parts it needs
 * are not found.
 */
#include "platform/japanesecalendar.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

namespace tokki::platform {

void UseJapaneseCalendar(QDateEdit* field) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    field->setLocale(japanese);
    // Must come before setCalendarWidget, which has no effect while the popup is off.
    field->setCalendarPopup(true);

    auto* calendar = new QCalendarWidget(field);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setLocale(japanese);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QTextCharFormat sunday = calendar->weekdayTextFormat(Qt::Sunday);
    sunday.setForeground(QColor(0xD0, 0x00, 0x00));
    calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday = calendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(QColor(0x00, 0x40, 0xD0));
    calendar->setWeekdayTextFormat(Qt::Saturday, saturday);

    // The heading reads "2026年 12月": the year, with its unit, before the
    // month. The calendar names its own parts; without them it keeps its
    // heading as it is.
    auto* yearEdit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    auto* yearButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* monthButton =
        calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    if (yearEdit && yearButton) {
        yearEdit->setSuffix(QStringLiteral("年"));
        // The button got its text before the suffix was set, so it is copied again from the spin
        // box.
        yearButton->setText(yearEdit->text());
    }
    QWidget* bar = monthButton ? monthButton->parentWidget() : nullptr;
    auto* row = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (row && yearButton && row->indexOf(yearButton) > row->indexOf(monthButton)) {
        const int year = row->indexOf(yearButton);
        const int month = row->indexOf(monthButton);
        QLayoutItem* monthItem = row->takeAt(month);
        // Taking the month out lowers the year's index by one. With the month at 2 and the year at
        // 4, the year is taken from 3, then put in at 2 and the month at 4.
        QLayoutItem* yearItem = row->takeAt(year - 1);
        row->insertItem(month, yearItem);
        row->insertItem(year, monthItem);
    }
    field->setCalendarWidget(calendar);
}

} // namespace tokki::platform
