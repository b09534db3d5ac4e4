#pragma once
// The insurer and insured number fields of the main window: the check digit,
// what happens when the focus leaves a field, and the drop-down lists of the
// numbers already used.

#include <QString>
#include <QStringList>

#include <optional>

namespace tokki::entry {

// The code followed by its check digit (weights 2, 1, 2, ... from the left,
// digits of the products summed, ten's complement of the last digit).
// Empty for a code of more than 128 characters or with a non-digit (*ok false
// only for the non-digit).
QString AppendCheckDigit(const QString& code, bool* ok = nullptr);

// What leaving a number field does.
struct NumberExit {
    QString text;    // the field's new text
    QString message; // shown when not empty
    bool refocus = false;
};

// The insurer field: five digits get their check digit, six are checked,
// anything else is refused.
NumberExit InsurerNumberExit(const QString& typed);
// The insured field: padded or cut to ten characters; a number that no file
// name may hold is refused.
NumberExit InsuredNumberExit(const QString& typed);
// The padding alone: "123" -> "0000000123", "12-3" -> "1200000003".
QString PadInsuredNumber(const QString& typed);

// Full-width digits (０ to ９, as a paste or an input method may bring them)
// as the half-width digits they are; every other character as it is.
QString FoldFullWidthDigits(const QString& text);

// The names of the files directly in the folder. Hidden files (a name
// beginning with ".") are left out: the atomic writer's temporary files.
QStringList ListDataFiles(const QString& folder);

// The drop-down lists, newest file first, each number once. Nothing when the
// folder holds no file: the list is then left as it was.
std::optional<QStringList> InsurerNumberChoices(const QString& dataFolder);
std::optional<QStringList> InsuredNumberChoices(const QString& dataFolder,
                                                const QString& insurerNumber);

} // namespace tokki::entry
