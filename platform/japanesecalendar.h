#pragma once
// The calendar that drops down from a date field, as a Japanese desktop
// shows it: the year before the month ("2026年 12月"), Japanese day names
// with Sunday first, Sundays red and Saturdays blue, no week numbers.

class QDateEdit;

namespace tokki::platform {

// Gives the field such a calendar and switches its popup on.
void UseJapaneseCalendar(QDateEdit* field);

} // namespace tokki::platform
