#pragma once
// What the record held when it was opened or last saved, so that ending the
// editing without saving asks first when it would lose anything: a note, the
// survey date, the memo, or the general situation written meanwhile.

#include "base/surveydata.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tokki::entry {

class EditingBaseline {
  public:
    // Remembers the record as the editors hold it now and the general
    // situation file as it is now (it may not exist).
    void Take(const SurveyRecord& record, const QString& generalSituationPath);
    // The record holds typing that was never saved (recovered after the
    // program ended while editing): any ending without saving loses it.
    void TakeUnsaved(const QString& generalSituationPath);
    // True when ending without saving would lose something of `now`. Blank
    // lines are no notes, so adding or removing them is no change.
    bool Changed(const SurveyRecord& now) const;

  private:
    SurveyRecord record_;
    bool unsaved_ = false;
    QString generalPath_;
    std::optional<QByteArray> general_; // nothing: there was no such file
};

} // namespace tokki::entry
