#pragma once
// Dates in the Japanese era calendar.

#include <QDate>
#include <QString>

namespace tokki {

// The era name of a date ("令和", ...) and the year within that era (1 for
// the era's first year); an empty name for a date before 明治 or invalid.
struct EraYear {
    QString name;
    int year = 0;
};
EraYear EraOf(const QDate& date);

// The date in the pattern "ggee年mm月dd日": era name, era year, month and day
// with two digits each ("令和01年05月01日"). Empty for a date without an era.
QString FormatEraDate(const QDate& date);

} // namespace tokki
