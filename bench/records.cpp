/*
 * Builds survey data lines from one fixed sample text, so that the same arguments give the same
 * lines on every run. The header comes first, then the notes group by group, with numbers counting
 * up inside a group.
 */
#include "records.h"

namespace tokki::bench {

QStringList MakeRecord(int notes, int charactersPerNote) {
    const QString sample = QStringLiteral(
        "右上肢に麻痺があり、日常生活では左手を主に使用している。歩行時は杖を使用し（屋内）、"
        "見守りが必要である。ベッドからの起き上がりは自力でできるが、時間がかかる。"
        "服薬は家族が管理しており、飲み忘れが週に2～3回ある。夜間は1時間おきにトイレに起きる。");
    const QString prefix = QStringLiteral("999995_0000000123-");
    QStringList lines{prefix + QStringLiteral("0000  0020240401<@_*>000000")};
    static const int itemsPerGroup[7] = {13, 12, 9, 15, 6, 13, 2};
    int n = 0;
    for (int group = 1; group <= 7 && n < notes; ++group) {
        // Notes spread over the groups; neighbours never share an item.
        const int share = notes / 7 + (group <= notes % 7 ? 1 : 0);
        // 30 notes are 4 a group with 2 left over, so groups 1 and 2 take 5 and the others 4. With
        // 70, the last group's ten notes alternate between items 1 and 2.
        for (int i = 0; i < share && n < notes; ++i, ++n) {
            const int item = 1 + i % itemsPerGroup[group - 1];
            QString text;
            while (text.size() < charactersPerNote)
                text += sample.mid((n * 17) % sample.size());
            text.truncate(charactersPerNote);
            lines << prefix +
                         QStringLiteral("%1%2  00")
                             .arg(group, 2, 10, QLatin1Char('0'))
                             .arg(item, 2, 10, QLatin1Char('0')) +
                         text;
        }
    }
    return lines;
}

} // namespace tokki::bench
