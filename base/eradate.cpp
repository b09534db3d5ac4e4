/*
 * Finds a date's era in a table of first days and formats it as text.
 */
#include "base/eradate.h"

namespace tokki {

EraYear EraOf(const QDate& date) {
    // Must stay newest first, because the search takes the first era that has begun by the date.
    static const struct {
        const char* name;
        int year, month, day;
    } eras[] = {
        {"令和", 2019, 5, 1},  {"平成", 1989, 1, 8}, {"昭和", 1926, 12, 25},
        {"大正", 1912, 7, 30}, {"明治", 1868, 1, 1},
    };
    if (!date.isValid())
        return {};
    for (const auto& era : eras) {
        const QDate first(era.year, era.month, era.day);
        // 2019-05-01 gives 令和 1; the day before gives 平成 31, from 2019 - 1989 + 1.
        if (date >= first)
            return {QString::fromUtf8(era.name), date.year() - era.year + 1};
    }
    return {};
}

QString FormatEraDate(const QDate& date) {
    const EraYear era = EraOf(date);
    if (era.name.isEmpty())
        return {};
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return era.name + two(era.year) + QStringLiteral("年") + two(date.month()) +
           QStringLiteral("月") + two(date.day()) + QStringLiteral("日");
}

} // namespace tokki
