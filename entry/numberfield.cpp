#include "entry/numberfield.h"

#include "entry/numberlists.h"

namespace tokki::entry {

NumberField::NumberField(Id id, NumberLists& lists) : id_(id), lists_(lists) {}

QString NumberField::DefaultText() const {
    return id_ == Insurer ? QStringLiteral("000000") : QStringLiteral("0000000000");
}

SharedNumberList NumberField::Enter(const QString& insurerNumber) {
    if (lists_.ReadingUnderWay())
        return nullptr;
    SharedNumberList choices =
        id_ == Insurer ? lists_.InsurerList() : lists_.InsuredList(insurerNumber);
    if (!choices || (shown_ && (choices == shown_ || *choices == *shown_)))
        return nullptr;
    shown_ = choices;
    return choices;
}

bool NumberField::ReadingUnderWay() const {
    return lists_.ReadingUnderWay();
}

NumberExit NumberField::Exit(const QString& typed) const {
    return id_ == Insurer ? InsurerNumberExit(typed) : InsuredNumberExit(typed);
}

NumberExit NumberField::Commit(const QString& typed) const {
    if (id_ == Insured)
        return NumberExit{PadInsuredNumber(typed), {}, false};
    // A click that reached the button without the focus leaving the field (a
    // shortcut, a test) still gets the field's exit rules; the empty field
    // and the default number are left to the workflow's own refusal.
    if (typed.isEmpty() || typed == DefaultText())
        return NumberExit{typed, {}, false};
    NumberExit exit = InsurerNumberExit(typed);
    if (!exit.refocus)
        exit.message.clear();
    return exit;
}

} // namespace tokki::entry
