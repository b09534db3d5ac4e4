#include "print/tsukikage/pagelist.h"

#include "print/common/marks.h"

#include <array>
#include <cmath>

namespace tokki::print::tsukikage {
namespace {

constexpr double kPageRoomMm = 251.0;

// Heights in tenths of a millimetre, so that sums are exact.
int HeightTenths(QStringView heightText) {
    if (heightText == u"9.9")
        return 99;
    if (heightText == u"8.0")
        return 80;
    if (heightText == u"5.3")
        return 53;
    return 0;
}

// The group of a note's first line "(g-i)" + label mark + text, 0 for none.
int LabelGroup(const QString& line) {
    if (!line.startsWith(QLatin1Char('(')))
        return 0;
    const qsizetype dash = line.indexOf(QLatin1Char('-'), 1);
    if (dash < 2)
        return 0;
    bool ok = false;
    const int group = QStringView(line).mid(1, dash - 1).toInt(&ok);
    return ok ? group : 0;
}

// The page number's length: the digits in front of the height's point,
// less the height's own first digit.
qsizetype PageDigits(const QString& entry) {
    qsizetype n = 0;
    while (n < entry.size() && entry[n].isDigit())
        ++n;
    return n > 0 ? n - 1 : 0;
}

// Entries before numbering: height (3 characters) + content.
bool StartsNote(const QString& entry) {
    return QStringView(entry).mid(3).startsWith(u'(');
}
bool IsHeading(const QString& entry) {
    return QStringView(entry).mid(3).startsWith(QStringLiteral("Komoku"));
}
bool StartsUnit(const QString& entry) {
    return StartsNote(entry) || IsHeading(entry);
}

} // namespace

QString NoSpecialNoteText() {
    return QStringLiteral("特記事項なし");
}
QString NewPageText() {
    return QStringLiteral("NewPage");
}
QString KomokuText() {
    return QStringLiteral("Komoku");
}

QStringList BuildGroupList(const QStringList& noteLines) {
    // Each note's lines (its first line and the continuation lines after
    // it) belong to the group of its label.
    std::array<QStringList, 8> lines; // 1 to 7; 0 for a label outside them
    int current = 0;
    for (const QString& line : noteLines) {
        if (!line.startsWith(kLabelMark)) {
            const int group = LabelGroup(line);
            current = group >= 1 && group <= 7 ? group : 0;
        }
        lines[static_cast<size_t>(current)] << line;
    }
    QStringList list;
    for (int g = 1; g <= 7; ++g) {
        list << KomokuText() + QString::number(g);
        if (lines[static_cast<size_t>(g)].isEmpty() && !(g == 7 && !lines[0].isEmpty()))
            list << NoSpecialNoteText();
        else
            list << lines[static_cast<size_t>(g)];
    }
    list << lines[0];
    return list;
}

void PutHeights(QStringList& list) {
    for (QString& entry : list) {
        if (entry.startsWith(KomokuText()))
            entry.prepend(entry.size() > 6 && entry[6] == QLatin1Char('4') ? QStringLiteral("9.9")
                                                                           : QStringLiteral("8.0"));
        else
            entry.prepend(QStringLiteral("5.3"));
    }
}

int PaginateList(QStringList& list, const std::vector<double>& roomsMm, double lineHeightMm) {
    const qsizetype n = list.size();
    const int lineTenths = static_cast<int>(std::lround(lineHeightMm * 10));
    std::vector<int> heights(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const int tenths = HeightTenths(QStringView(list[i]).left(3));
        heights[static_cast<size_t>(i)] = tenths == 53 ? lineTenths : tenths;
    }

    // breaks: the entries in front of which a page ends, in order; several
    // at one place make empty pages (pages of the general situation only).
    std::vector<qsizetype> breaks;
    qsizetype start = 0;
    for (size_t page = 1;; ++page) {
        const double room = page <= roomsMm.size() ? roomsMm[page - 1] : kPageRoomMm;
        const double roomTenths = room * 10;
        int sum = 0;
        qsizetype overflow = -1;
        for (qsizetype i = start; i < n; ++i) {
            sum += heights[static_cast<size_t>(i)];
            if (page == 1 ? sum > roomTenths : sum >= roomTenths) {
                overflow = i;
                break;
            }
        }
        if (overflow < 0)
            break; // the rest fits: the last page ends with the list
        // Back to the first line of the note, or the heading, that overflowed.
        qsizetype j = overflow;
        while (j > start && !StartsUnit(list[j]))
            --j;
        // A heading goes with its group's first line.
        if (j > start && StartsNote(list[j]) && IsHeading(list[j - 1]))
            --j;
        // Moving a note (with its heading) that would leave more than half
        // of the page empty: it starts here and continues on the next page.
        if (room > 0 && !IsHeading(list[overflow])) {
            int used = 0;
            for (qsizetype i = start; i < j; ++i)
                used += heights[static_cast<size_t>(i)];
            const bool movesANote = StartsNote(list[j]) || (j + 1 < n && StartsNote(list[j + 1]));
            if (movesANote && used * 2 < roomTenths && overflow > j + 1)
                j = overflow;
        }
        if (page > 1 && j == start) {
            // What overflowed began at the top of this page: taller than a
            // page, it is cut here and goes on on the next.
            j = overflow;
            if (j == start && page > roomsMm.size())
                ++j; // nothing is taller than a page; never loop
        }
        breaks.push_back(j);
        start = j;
    }

    QStringList numbered;
    numbered.reserve(n + static_cast<qsizetype>(breaks.size()) + 1);
    int page = 1;
    const auto number = [&page] { return QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0')); };
    size_t b = 0;
    for (qsizetype i = 0; i < n; ++i) {
        for (; b < breaks.size() && breaks[b] == i; ++b) {
            ++page;
            numbered << number() + QStringLiteral("0.0") + NewPageText();
        }
        numbered << number() + list[i];
    }
    for (; b < breaks.size(); ++b) {
        ++page;
        numbered << number() + QStringLiteral("0.0") + NewPageText();
    }
    ++page;
    numbered << number() + QStringLiteral("0.0") + NewPageText();
    list = numbered;
    return page - 1;
}

int EntryPage(const QString& entry) {
    return QStringView(entry).left(PageDigits(entry)).toInt();
}

double EntryHeightMm(const QString& entry) {
    return HeightTenths(QStringView(entry).mid(PageDigits(entry), 3)) / 10.0;
}

QString EntryContent(const QString& entry) {
    return entry.mid(PageDigits(entry) + 3);
}

} // namespace tokki::print::tsukikage
