#pragma once
// Records of form 0404 for the tests: data file lines as the entry program
// writes them, read, joined and laid out with the real IPA fonts at the
// screen resolution of the offscreen platform.

#include "platform/textmeasurer.h"
#include "print/form0404/form0404sheet.h"
#include "printfixtures.h"

#include <QString>
#include <QStringList>

namespace tokki::test {

inline constexpr double kDpi0404 = 96;
inline constexpr double kScreenPxPerMm0404 = kDpi0404 / 25.4;

// The record of insurer 999995 (municipal code 99999) surveyed on 1 April
// 2024.
inline const SurveyFileLines kRecord0404{.date = QStringLiteral("20240401")};

struct Sheet0404 {
    platform::TextMeasurer measurer{kDpi0404};
    print::form0404::Form0404Sheet layout;

    Sheet0404() : layout(measurer, kScreenPxPerMm0404) {}
    Sheet0404(const Sheet0404&) = delete;
    // Reads and lays out; false when a line could not be read.
    bool Load(const QStringList& lines) {
        const bool read = layout.ReadRecord(ParseSurveyFile(lines));
        layout.LayOutBoxes();
        return read;
    }
    const QStringList& Lines(int group) const { return layout.Boxes[group].LineData; }
};

} // namespace tokki::test
