#pragma once
// The record a survey file, a backup or a recovery file belongs to: the
// insurer's and the insured person's numbers.

#include <QString>

namespace tokki::entry {

struct RecordKey {
    QString insurer;
    QString insured;
    bool operator==(const RecordKey&) const = default;
};

} // namespace tokki::entry
