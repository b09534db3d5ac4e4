#include "print/tsukikage/tsukikagedata.h"

#include "platform/generalsituationfile.h"

#include <QDir>
#include <QFileInfo>

namespace tokki::print::tsukikage {

QString GeneralSituationPathFor(const QString& dataPath) {
    return platform::GeneralSituationPathOf(dataPath);
}

GeneralSituation ReadGeneralSituationFor(const QString& dataPath) {
    const platform::GeneralSituationText text =
        platform::ReadGeneralSituation(GeneralSituationPathFor(dataPath));
    GeneralSituation result;
    result.exists = text.exists;
    result.failed = !text.ok();
    result.error = text.error;
    if (text.ok())
        result.lines = text.lines;
    return result;
}

} // namespace tokki::print::tsukikage
