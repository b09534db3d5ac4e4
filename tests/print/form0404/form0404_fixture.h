#pragma once
// Records of form 0404 for the tests: data file lines as the entry program
// writes them, read, joined and laid out with the real IPA fonts at the
// screen resolution of the offscreen platform.

#include "platform/textmeasurer.h"
#include "print/form0404/form0404layout.h"

#include <QString>
#include <QStringList>

namespace tokki::test {

inline constexpr double kDpi0404 = 96;
inline constexpr double kScreenPxPerMm0404 = kDpi0404 / 25.4;

// The header of insurer 999995 (municipal code 99999).
inline QString Header0404(const QString& insured = QStringLiteral("0000000123"),
                          const QString& date = QStringLiteral("20240401")) {
    return QStringLiteral("999995_") + insured + QStringLiteral("-0000  00") + date +
           QStringLiteral("<@_*>000000");
}

// An item line: code "0412" and its note text.
inline QString Item0404(const QString& code, const QString& text) {
    return QStringLiteral("999995_0000000123-") + code + QStringLiteral("  00") + text;
}

struct Sheet0404 {
    platform::TextMeasurer measurer{kDpi0404};
    print::form0404::Form0404Layout layout;

    Sheet0404() : layout(measurer, kScreenPxPerMm0404) {}
    Sheet0404(const Sheet0404&) = delete;
    // Reads, joins and lays out; false when a line could not be read.
    bool Load(const QStringList& lines) {
        const bool read = layout.ReadDataLines(lines);
        layout.JoinRepeatedItems();
        layout.LayOutBoxes();
        return read;
    }
    const QStringList& Lines(int group) const { return layout.BoxAry_[group].LineData; }
};

} // namespace tokki::test
