// The page list of the 月影市 form: grouping the note lines under their
// headings, the heights, and the cutting into pages with its walk back.
#include "print/common/printdata.h"
#include "print/tsukikage/pagelist.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace tokki::test::tsukikage {
namespace {

using print::kLabelMark;

const QString T = QString(kLabelMark);

QString Note(int group, int item, const QString& text = QStringLiteral("x")) {
    return QStringLiteral("(%1-%2)").arg(group).arg(item) + T + text;
}

// Entries as (page, content), NewPage entries left out.
struct Entry {
    int page;
    QString content;
    bool operator==(const Entry&) const = default;
};
struct Paged {
    int pages = 0;
    std::vector<Entry> entries;
    int PageOf(const QString& content) const {
        for (const Entry& e : entries)
            if (e.content == content)
                return e.page;
        return -1;
    }
};
Paged Paginate(QStringList list, const std::vector<double>& rooms) {
    print::tsukikage::PutHeights(list);
    Paged paged;
    paged.pages = print::tsukikage::PaginateList(list, rooms);
    for (const QString& entry : list)
        if (print::tsukikage::EntryContent(entry) != print::tsukikage::NewPageText())
            paged.entries.push_back(
                {print::tsukikage::EntryPage(entry), print::tsukikage::EntryContent(entry)});
    return paged;
}

// The seven headings, each with "特記事項なし" unless lines are given.
QStringList Groups(const std::map<int, QStringList>& lines) {
    QStringList list;
    for (int g = 1; g <= 7; ++g) {
        list << QStringLiteral("Komoku%1").arg(g);
        const auto it = lines.find(g);
        list << (it == lines.end() ? QStringList{print::tsukikage::NoSpecialNoteText()}
                                   : it->second);
    }
    return list;
}

QStringList OneLineNotes(int group, int count) {
    QStringList notes;
    for (int i = 1; i <= count; ++i)
        notes << Note(group, i);
    return notes;
}

TEST(TsukikageGroupListTest, EachNoteUnderItsGroupsHeading) {
    const struct {
        const char* what;
        QStringList lines;
        QStringList expected;
    } cases[] = {
        {"no notes", {}, Groups({})},
        {"notes with their continuation lines",
         {Note(1, 1, "a"), T + "b", Note(1, 3, "c"), Note(3, 2, "d"), T + "e"},
         Groups(
             {{1, {Note(1, 1, "a"), T + "b", Note(1, 3, "c")}}, {3, {Note(3, 2, "d"), T + "e"}}})},
        {"groups out of order still go under their own headings",
         {Note(3, 1, "a"), T + "b", Note(1, 1, "c")},
         Groups({{1, {Note(1, 1, "c")}}, {3, {Note(3, 1, "a"), T + "b"}}})},
        {"two lines of one item stay two notes",
         {Note(4, 12, "a"), Note(4, 12, "b")},
         Groups({{4, {Note(4, 12, "a"), Note(4, 12, "b")}}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print::tsukikage::BuildGroupList(c.lines), c.expected) << c.what;

    // A label of no group of the survey loses nothing: its lines follow
    // group 7's heading.
    const QStringList stray = print::tsukikage::BuildGroupList({Note(8, 1, "a"), T + "b"});
    EXPECT_EQ(stray.mid(stray.indexOf("Komoku7")),
              (QStringList{"Komoku7", Note(8, 1, "a"), T + "b"}));
}

TEST(TsukikageGroupListTest, HeightsInFrontOfEveryEntry) {
    QStringList list{"Komoku1",  "Komoku4", "Komoku7",
                     Note(4, 1), T + "abc", print::tsukikage::NoSpecialNoteText()};
    print::tsukikage::PutHeights(list);
    EXPECT_EQ(list, (QStringList{"8.0Komoku1", "9.9Komoku4", "8.0Komoku7", "5.3" + Note(4, 1),
                                 "5.3" + T + "abc", "5.3特記事項なし"}));
}

TEST(TsukikagePaginateTest, OnePageWhenEverythingFits) {
    QStringList list = Groups({});
    print::tsukikage::PutHeights(list);
    EXPECT_EQ(print::tsukikage::PaginateList(list, {240.5}), 1);
    EXPECT_EQ(list.first(), "018.0Komoku1");
    EXPECT_EQ(list[1], "015.3特記事項なし");
    EXPECT_EQ(list.last(), "020.0NewPage");
    EXPECT_EQ(list.size(), 15);
}

TEST(TsukikagePaginateTest, NotesAndHeadingsAreNeverSplitAtAPageEnd) {
    // Page 1 has 240.5 mm: the heading (8.0) and 40 one-line notes take
    // 220.0, the next heading 228.0, a three-line note would end at 243.9.
    const Paged note = Paginate(
        Groups({{1, OneLineNotes(1, 40)}, {2, {Note(2, 1, "a"), T + "b", T + "c"}}}), {240.5});
    EXPECT_EQ(note.PageOf(Note(2, 1, "a")), 2) << "the note moves whole, label line first";
    EXPECT_EQ(note.PageOf(T + "c"), 2);
    EXPECT_EQ(note.PageOf("Komoku2"), 2) << "the heading is not left alone at the foot";
    EXPECT_EQ(note.PageOf(Note(1, 40)), 1);
    EXPECT_EQ(note.pages, 2);

    // A later note of the group moves alone: its heading has notes with it.
    const Paged later = Paginate(
        Groups({{1, OneLineNotes(1, 41) << Note(1, 42, "a") << T + "b" << T + "c"}}), {240.5});
    EXPECT_EQ(later.PageOf("Komoku1"), 1);
    EXPECT_EQ(later.PageOf(Note(1, 41)), 1);
    EXPECT_EQ(later.PageOf(Note(1, 42, "a")), 2);

    // With 42 notes the next heading still fits (238.6), its "特記事項なし"
    // does not: both go.
    const Paged empty = Paginate(Groups({{1, OneLineNotes(1, 42)}}), {240.5});
    EXPECT_EQ(empty.PageOf(Note(1, 42)), 1);
    EXPECT_EQ(empty.PageOf("Komoku2"), 2);
    EXPECT_EQ(empty.entries[43].content, "Komoku2");
    EXPECT_EQ(empty.entries[44], (Entry{2, print::tsukikage::NoSpecialNoteText()}));
}

TEST(TsukikagePaginateTest, PagesAfterTheFirstHold251Millimetres) {
    // 47 lines of 5.3 mm take 249.1 mm; the 48th reaches 254.4.
    const Paged paged = Paginate(Groups({{1, OneLineNotes(1, 120)}}), {0});
    // Page 1 has no room at all; page 2 the heading and 45 notes (246.5).
    ASSERT_EQ(paged.PageOf("Komoku1"), 2);
    EXPECT_EQ(paged.PageOf(Note(1, 45)), 2);
    EXPECT_EQ(paged.PageOf(Note(1, 46)), 3);
    EXPECT_EQ(paged.PageOf(Note(1, 92)), 3);
    EXPECT_EQ(paged.PageOf(Note(1, 93)), 4);
}

// A note that would leave more than half of its page empty by moving
// starts where it is and goes on at the top of the next page; so does one
// taller than a page.
TEST(TsukikagePaginateTest, ALongNoteStartsWhereItIsAndGoesOn) {
    QStringList note{Note(1, 1, "0")};
    for (int i = 1; i < 60; ++i)
        note << T + QString::number(i);
    QStringList list = Groups({{1, note}});
    const Paged paged = Paginate(list, {240.5});

    // Nothing lost, nothing twice, in order.
    QStringList contents;
    for (const Entry& e : paged.entries)
        contents << e.content;
    EXPECT_EQ(contents, list);
    // Page 1 holds the heading and 43 lines (8.0 + 227.9 mm); the 44th
    // line starts page 2.
    EXPECT_EQ(paged.PageOf("Komoku1"), 1);
    EXPECT_EQ(paged.PageOf(Note(1, 1, "0")), 1);
    EXPECT_EQ(paged.PageOf(T + "42"), 1);
    EXPECT_EQ(paged.PageOf(T + "43"), 2);
    EXPECT_EQ(paged.PageOf("Komoku2"), 2);
    EXPECT_EQ(paged.pages, 2);

    // A note of 200 lines: every page full.
    QStringList longer{Note(1, 1, "0")};
    for (int i = 1; i < 200; ++i)
        longer << T + QString::number(i);
    const Paged many = Paginate(Groups({{1, longer}}), {240.5});
    EXPECT_EQ(many.PageOf(T + "42"), 1);
    EXPECT_EQ(many.PageOf(T + "43"), 2);
    EXPECT_EQ(many.PageOf(T + "89"), 2);
    EXPECT_EQ(many.PageOf(T + "90"), 3);
    EXPECT_EQ(many.PageOf(T + "199"), 5);

    // Below a page more than half full, a note of 30 lines (159 mm) that
    // does not fit moves whole; on a page less than half full it starts
    // there.
    QStringList thirty{Note(2, 1, "0")};
    for (int i = 1; i < 30; ++i)
        thirty << T + QString::number(i);
    const Paged below = Paginate(Groups({{1, OneLineNotes(1, 25)}, {2, thirty}}), {240.5});
    EXPECT_EQ(below.PageOf(Note(2, 1, "0")), 2);
    EXPECT_EQ(below.PageOf("Komoku2"), 2);
    const Paged alongside = Paginate(Groups({{1, OneLineNotes(1, 15)}, {2, thirty}}), {240.5});
    EXPECT_EQ(alongside.PageOf("Komoku2"), 1);
    EXPECT_EQ(alongside.PageOf(Note(2, 1, "0")), 1);
    EXPECT_EQ(alongside.PageOf(T + "29"), 2);

    // The notes' lines taller for a larger font: the same rules.
    QStringList tall = Groups({{1, note}});
    print::tsukikage::PutHeights(tall);
    // Page 1: the heading and 31 lines of 7.4 mm (237.4 mm).
    EXPECT_EQ(print::tsukikage::PaginateList(tall, {240.5}, 7.4), 3);
    EXPECT_EQ(print::tsukikage::EntryPage(tall[1]), 1) << "the note starts under its heading";
    const auto pageOf = [&tall](const QString& content) {
        for (const QString& entry : tall)
            if (print::tsukikage::EntryContent(entry) == content)
                return print::tsukikage::EntryPage(entry);
        return -1;
    };
    EXPECT_EQ(pageOf(T + "30"), 1);
    EXPECT_EQ(pageOf(T + "31"), 2);
}

TEST(TsukikagePaginateTest, TheLastLineCrossingThePageEndGoesToANewPage) {
    // Six empty groups (81.7 mm) and group 7's heading (89.7 mm): the 29th
    // one-line note, the last entry, would end at 243.4 mm on a page of 240.5.
    const Paged paged = Paginate(Groups({{7, OneLineNotes(7, 29)}}), {240.5});
    EXPECT_EQ(paged.PageOf(Note(7, 28)), 1);
    EXPECT_EQ(paged.PageOf(Note(7, 29)), 2);
    EXPECT_EQ(paged.pages, 2);
}

TEST(TsukikagePaginateTest, PagesWithoutRoomStayEmpty) {
    const struct {
        const char* what;
        std::vector<double> rooms;
        int firstListPage;
        int pages;
    } cases[] = {
        // The general situation took the whole of page 1 and its room is
        // negative: the page ends before the first entry.
        {"negative room on page 1", {-5.0}, 2, 2},
        {"less room than a heading", {7.9}, 2, 2},
        {"two pages of general situation only",
         {print::tsukikage::kNoRoom, print::tsukikage::kNoRoom},
         3,
         3},
        {"general situation, then a little room", {print::tsukikage::kNoRoom, 20.0}, 2, 3},
    };
    for (const auto& c : cases) {
        const Paged paged = Paginate(Groups({}), c.rooms);
        EXPECT_EQ(paged.PageOf("Komoku1"), c.firstListPage) << c.what;
        EXPECT_EQ(paged.pages, c.pages) << c.what;
        EXPECT_EQ(paged.entries.size(), 14u) << c.what;
    }
}

TEST(TsukikagePaginateTest, PageNumbersBeyondNinetyNine) {
    const Paged paged = Paginate(Groups({{1, OneLineNotes(1, 47 * 105)}}), {0});
    EXPECT_EQ(paged.pages, 107);
    EXPECT_EQ(paged.PageOf(Note(1, 47 * 105)), 107);
    EXPECT_EQ(paged.PageOf("Komoku7"), 107);
    EXPECT_EQ(paged.entries.size(), static_cast<size_t>(14 + 47 * 105 - 1));
}

} // namespace
} // namespace tokki::test::tsukikage
