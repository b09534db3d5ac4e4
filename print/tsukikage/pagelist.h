#pragma once
// The page list of the 月影市 form: every note line, group heading and page
// end of the document in order, each entry as text:
//
//   page (two digits, from 01) + height in mm ("5.3", "8.0", "9.9", "0.0")
//   + content
//
// content: "(g-i)" + label mark + text (a note's first line), label mark +
// text (a continuation line), "特記事項なし" (a group without notes),
// "Komoku" + g (heading of group g) or "NewPage" (end of a page; it carries
// the number of the page after it).

#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

namespace tokki::print::tsukikage {

QString NoSpecialNoteText(); // "特記事項なし"
QString NewPageText();       // "NewPage"
QString KomokuText();        // "Komoku"

// The laid-out note lines grouped under the seven headings: "Komoku" + g,
// then the lines of the notes labelled with group g in file order, or
// "特記事項なし". Notes labelled with a group outside 1 to 7 follow group 7's.
QStringList BuildGroupList(const QStringList& noteLines);

// Puts the height in front of every entry: "9.9" for group 4's heading,
// "8.0" for the other headings, "5.3" for every line.
void PutHeights(QStringList& list);

// No room for the list on a page: the page holds only a part of the
// general-situation block.
inline constexpr double kNoRoom = -std::numeric_limits<double>::infinity();

// Cuts the list (entries with their heights) into pages and numbers them.
// roomsMm: the list's room on the first pages (page 1's room first; a page
// is full when its entries pass the room, and on later pages when they
// reach it); every later page has 251 mm. A page ends in front of the note
// or heading that would cross its end, so that a note moves whole with its
// label line, a heading with "特記事項なし" or with its first note's label
// line: a heading never stays alone at the foot of a page. A note that
// would leave more than half of the page empty by moving (a note taller
// than the rest of a page that is mostly empty, or than a whole page) starts
// where it is and goes on at the top of the next page.
// lineHeightMm: the height of the entries marked "5.3" (the note lines),
// which follows the notes' font.
// Returns the page count (the number of "NewPage" entries).
int PaginateList(QStringList& list, const std::vector<double>& roomsMm, double lineHeightMm = 5.3);

// The parts of a numbered entry.
int EntryPage(const QString& entry);
double EntryHeightMm(const QString& entry);
QString EntryContent(const QString& entry);

} // namespace tokki::print::tsukikage
