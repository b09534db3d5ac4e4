/*
 * Builds the test contents from nothing but a flag, so two calls with the same flag give equal
 * values and a saved file can be compared with either whole content. The recovery state is derived
 * from the survey record, and the ini lines take their city from the same function that supplies
 * the changing value. Nothing here touches the disk.
 */
#pragma once
// The two contents that the kill test's child switches between.

#include "base/surveydata.h"
#include "entry/recoveryfile.h"

#include <QStringList>

namespace tokki::test {

inline SurveyRecord SaveRecord(bool second) {
    SurveyRecord r;
    r.insurerNumber = QStringLiteral("999995");
    r.insuredNumber = QStringLiteral("0000000123");
    r.surveyDate = second ? QDate(2025, 1, 2) : QDate(2024, 4, 1);
    r.memo = second ? QStringLiteral("二番目") : QStringLiteral("一番目");
    // The tail of 80 equal characters is joined to its line before <<, since + binds tighter.
    // Every line differs between the two contents, so a mixture of both cannot equal either.
    for (int g = 0; g < 7; ++g) {
        for (int i = 0; i < 60; ++i)
            r.groups[g] << QStringLiteral("(%1-1)%2の特記事項、%3行目。")
                                   .arg(g + 1)
                                   .arg(second ? "後" : "前")
                                   .arg(i) +
                               QString(80, second ? QChar(0x3044) : QChar(0x3042));
    }
    return r;
}

// The editing state of the record above, as the recovery file keeps it.
inline entry::RecoveryState RecoveryContent(bool second) {
    const SurveyRecord r = SaveRecord(second);
    entry::RecoveryState s;
    s.record = {r.insurerNumber, r.insuredNumber};
    s.surveyDate = r.surveyDate;
    s.memo = r.memo;
    s.groups = r.groups;
    return s;
}

inline QString IniCity(bool second) {
    return second ? QStringLiteral("222222") : QStringLiteral("111111");
}

// control.ini of a long-used installation: many sections around the key.
inline QStringList IniLines() {
    QStringList lines;
    // Section 3, key 5 gives "Key5=値305の設定"; with k below 100 no value occurs twice.
    for (int s = 0; s < 40; ++s) {
        lines << QStringLiteral("[Section%1]").arg(s);
        for (int k = 0; k < 20; ++k)
            lines << QStringLiteral("Key%1=値%2の設定").arg(k).arg(s * 100 + k);
    }
    lines << QStringLiteral("[Data]") << QStringLiteral("City=") + IniCity(false);
    return lines;
}

inline QStringList ReibunLines(bool second) {
    QStringList lines;
    // The numbers repeat after 21 lines: i = 7 gives 1-1-2, i = 21 gives 1-1-1 again.
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("●例%1-1-%2◆%3の例文です。")
                     .arg(1 + i % 7)
                     .arg(1 + i % 3)
                     .arg(second ? "後" : "前");
    return lines;
}

} // namespace tokki::test
