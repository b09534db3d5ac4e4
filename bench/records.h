#pragma once
// Survey records for the benchmarks: a typical one (30 notes, about 2,500
// characters) and a huge one (70 notes of 2,000 characters each).

#include <QString>
#include <QStringList>

namespace tokki::bench {

// The lines of the data file, header first.
QStringList MakeRecord(int notes, int charactersPerNote);
inline QStringList TypicalRecord() {
    return MakeRecord(30, 83);
}
inline QStringList HugeRecord() {
    return MakeRecord(70, 2000);
}

} // namespace tokki::bench
