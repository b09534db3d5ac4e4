// Every script the README runs as ./scripts/... carries its run bit in git,
// so that a fresh checkout runs it as written ("Permission denied" is what a
// user meets otherwise: git keeps the bit, not the working copy).
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QString kSource = QStringLiteral(TOKKI_SOURCE_DIR);

// The scripts a text starts as commands: "./scripts/x.sh" at the start of a
// line or after a blank, a "(" or a "`" (not "../scripts/..." inside a path).
QStringList ScriptsRunIn(const QString& text) {
    static const QRegularExpression command(
        QStringLiteral("(?:^|[\\s(`])\\./(scripts/[A-Za-z0-9_.-]+)"),
        QRegularExpression::MultilineOption);
    QStringList scripts;
    for (auto it = command.globalMatch(text); it.hasNext();) {
        const QString path = it.next().captured(1);
        if (!scripts.contains(path))
            scripts << path;
    }
    return scripts;
}

TEST(Scripts, TheCommandsOfATextAreFound) {
    const QString text =
        QStringLiteral("```sh\n./scripts/run.sh    # builds\n./scripts/test.sh\n```\n"
                       "Run `./scripts/bench.sh --pairs 3` or (./scripts/fuzz.sh 600);\n"
                       "LSAN_OPTIONS=suppressions=$PWD/../scripts/lsan.supp ctest\n"
                       "see scripts/setup.sh and ./scripts/run.sh again\n");
    EXPECT_EQ(ScriptsRunIn(text), (QStringList{"scripts/run.sh", "scripts/test.sh",
                                               "scripts/bench.sh", "scripts/fuzz.sh"}));
}

TEST(Scripts, EveryScriptTheReadmeRunsIsExecutableInGit) {
    const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
    if (git.isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QStringList scripts =
        ScriptsRunIn(QString::fromUtf8(ReadBytes(kSource + QStringLiteral("/README.md"))));
    ASSERT_FALSE(scripts.isEmpty());

    QProcess list;
    list.setWorkingDirectory(kSource);
    list.start(git, QStringList{"ls-files", "-s", "--"} + scripts);
    ASSERT_TRUE(list.waitForFinished(30000));
    if (list.exitCode() != 0)
        GTEST_SKIP() << "not a git checkout: " << list.readAllStandardError().toStdString();
    // "100755 <object> 0\tscripts/run.sh"
    QHash<QString, QString> modes;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            modes.insert(line.mid(tab + 1), line.section(' ', 0, 0));
    }
    for (const QString& script : scripts)
        EXPECT_EQ(modes.value(script, QStringLiteral("not in git")), QStringLiteral("100755"))
            << script.toStdString();
}

} // namespace
} // namespace tokki::test
