/*
 * Each change to the example file goes through a text-file call whose outcome decides whether the
 * list in the program is touched. Functions return an empty string for success and otherwise a
 * message ready to show. The encoding remembered from the last successful read is used for later
 * writes.
 */
#include "entry/userexamples.h"

#include "entry/entryprogram.h"
#include "entry/examples.h"
#include "platform/textfile.h"

namespace tokki::entry {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Neither writing function below calls this, so a caller that wants the message asks for it before
// saving.
QString UnstorableMessage(const EntryProgram& program, const QStringList& lines) {
    const QString chars =
        UnstorableCharacters(lines, program.userExamplesEncoding == platform::TextEncoding::Ansi);
    if (chars.isEmpty())
        return {};
    return QStringLiteral("「") + chars +
           QStringLiteral("」は例文ファイルに保存できない文字です。") + kCrLf +
           QStringLiteral("別の文字に直してください。");
}

QString AppendUserExample(EntryProgram& program, const QString& line) {
    // Works on a copy, so that a failed write leaves the program's list without the new line.
    QStringList lines = program.userExamples;
    lines << line;
    const platform::TextWriteResult written =
        platform::WriteTextFile(program.UserExamplesPath(), lines, program.userExamplesEncoding);
    if (!written.ok()) {
        return QStringLiteral(
                   "例文ファイル「Reibun.txt」に書き込めませんでした。例文は登録されていません。") +
               kCrLf + written.error;
    }
    program.userExamples = lines;
    return {};
}

QString ReplaceUserExampleFile(EntryProgram& program, const QStringList& lines) {
    const platform::TextWriteResult written =
        platform::WriteTextFile(program.UserExamplesPath(), lines, program.userExamplesEncoding);
    if (!written.ok()) {
        return QStringLiteral("例文ファイル「Reibun."
                              "txt」を保存できませんでした。元のファイルはそのまま残っています。") +
               kCrLf + written.error;
    }
    // Reading back makes the list and its encoding come from what the file now holds, not from the
    // lines passed in.
    return ReloadUserExamples(program);
}

QString ReloadUserExamples(EntryProgram& program) {
    const platform::TextReadResult read = platform::ReadTextFile(program.UserExamplesPath());
    if (!read.ok())
        return QStringLiteral("例文ファイル「Reibun.txt」を読み込めませんでした。") + kCrLf +
               read.error;
    // Lines and encoding are replaced together, after the error check, so they describe the same
    // read.
    program.userExamples = read.lines;
    program.userExamplesEncoding = read.encoding;
    return {};
}

} // namespace tokki::entry
