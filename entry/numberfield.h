#pragma once
// What the insurer and insured number fields do, without the widgets: the
// list offered when the focus comes in, the completion or check when it
// leaves, and the same rules applied before a workflow button acts on what
// stands in the fields.

#include "entry/numberlists.h"
#include "entry/numbers.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tokki::entry {

class NumberField {
  public:
    // Which field: also where a refusal sends the focus.
    enum Id { None, Insurer, Insured };

    NumberField(Id id, NumberLists& lists);

    Id id() const { return id_; }
    // The text the field shows at start.
    QString DefaultText() const;

    // The focus comes in: the list to show, or nothing when the list stays as
    // it is (no record in the folder, the same numbers as last time, or the
    // folder still being read: see ReadingUnderWay). The insured list holds
    // the numbers of the insurer number given.
    SharedNumberList Enter(const QString& insurerNumber = {});
    // The first reading of the folder is not finished: the field shows what
    // it has and enters again once it is, never waiting for it.
    bool ReadingUnderWay() const;
    // The focus leaves: completion, padding or refusal.
    NumberExit Exit(const QString& typed) const;
    // Before a workflow button: the insurer field's rules unless it holds
    // nothing or the default number, the insured field's padding. A refusal
    // has refocus set and its message to show.
    NumberExit Commit(const QString& typed) const;

  private:
    Id id_;
    NumberLists& lists_;
    SharedNumberList shown_;
};

} // namespace tokki::entry
