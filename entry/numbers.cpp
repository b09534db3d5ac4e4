/*
 * Turns what is typed in the insurer and insured number fields into the text to keep, with a
 * message and a refocus flag when it is refused. The insurer number is completed or checked
 * through its check digit, the insured number is padded to ten characters before its check as part
 * of a file name. The rest lists the data folder's files and the numbers their names hold, each
 * call reading the folder afresh.
 */
#include "entry/numbers.h"

#include "base/surveydata.h"
#include "entry/numberlists.h"

#include <QDir>
#include <QFileInfo>

namespace tokki::entry {

namespace {

const QString kInsuredWhat = QStringLiteral("被保険者番号");

} // namespace

QString AppendCheckDigit(const QString& code, bool* ok) {
    if (ok)
        *ok = true;
    if (code.size() > 128)
        return {};
    QString digits;
    for (int k = 0; k < code.size(); ++k) {
        const QChar c = code.at(k);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            if (ok)
                *ok = false;
            return {};
        }
        // A doubled value may have two digits, and the sum below takes them one by one: 12345
        // gives "226410", sum 15, so the check digit is 5 and the result 123455.
        const int value = c.unicode() - '0';
        // Positions counted from 1: odd ones are doubled.
        digits += QString::number(k % 2 == 0 ? value * 2 : value);
    }
    int sum = 0;
    for (const QChar d : digits)
        sum += d.unicode() - '0';
    const int r = sum % 10;
    // A remainder of 0 must give 0, since 10 - 0 would append two digits.
    return code + QString::number(r == 0 ? 0 : 10 - r);
}

NumberExit InsurerNumberExit(const QString& typed) {
    NumberExit out;
    out.text = typed;
    const QString t = typed.trimmed();
    const auto refuse = [&out](const QString& message) {
        out.message = message;
        out.refocus = true;
        return out;
    };
    if (t.size() == 5 || t.size() == 6) {
        bool ok = true;
        const QString completed = AppendCheckDigit(t.left(5), &ok);
        if (!ok)
            return refuse(QStringLiteral("保険者番号には数字（半角）のみを入力してください。"));
        if (t.size() == 5) {
            // The completed number goes into the field although the exit is refused, so that
            // leaving it again passes with six digits.
            out.text = completed;
            return refuse(QStringLiteral(
                "保険者番号は「市区町村コード」５桁＋「チェックデジット」１桁から構成されます。\r\n"
                "入力された保険者番号が５桁です。末尾に１桁（チェックデジット）を追加します。"));
        }
        // Only the first five characters were checked as digits; a sixth that is no digit fails
        // here.
        if (completed != t)
            return refuse(QStringLiteral("チェックデジットが一致しません。頭から５桁「市区町村コー"
                                         "ド」のみを正確に入力してください。"));
        out.text = t; // surrounding spaces would end up in the file name
        return out;
    }
    return refuse(QStringLiteral("保険者番号が正しくありません。桁数は５または６桁です。"));
}

QString FoldFullWidthDigits(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    }
    return folded;
}

QString PadInsuredNumber(const QString& typed) {
    QString t = typed;
    if (t.isEmpty())
        return t;
    if (t.size() >= 10)
        return t.left(10);
    const int dash = t.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return QString(10 - t.size(), QLatin1Char('0')) + t;
    // The zeros take the place of the first dash, hence 11: "12-345" has 6 characters, gets 5
    // zeros and becomes 1200000345.
    return t.left(dash) + QString(11 - t.size(), QLatin1Char('0')) + t.mid(dash + 1);
}

NumberExit InsuredNumberExit(const QString& typed) {
    NumberExit out;
    out.text = PadInsuredNumber(typed);
    // An empty field may be left without a message.
    if (out.text.isEmpty())
        return out;
    const QString problem = FileNameNumberProblem(out.text, kInsuredWhat);
    if (!problem.isEmpty()) {
        out.message = problem;
        out.refocus = true;
    }
    return out;
}

QStringList ListDataFiles(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    // Hidden files are left out on purpose: only the atomic writer leaves one
    // behind, after a crash, and it is no record.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::System, QDir::Unsorted))
        names << info.fileName();
    return names;
}

std::optional<QStringList> InsurerNumberChoices(const QString& dataFolder) {
    // The lists object lives for this call only; the texts returned are copies that outlast it.
    return NumberLists(dataFolder).InsurerChoices();
}

std::optional<QStringList> InsuredNumberChoices(const QString& dataFolder,
                                                const QString& insurerNumber) {
    return NumberLists(dataFolder).InsuredChoices(insurerNumber);
}

} // namespace tokki::entry
