// What the installation gives a desktop and a Debian system beside the
// programs, as the build makes it: the software centre's description valid
// for appstreamcli and in both languages, manual pages that render without
// a warning and name every option the programs take, and a changelog of the
// project's version compressed as Debian's tools compress it.
#include "base/commandline.h"
#include "print/common/printprogram.h"
#include "testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tokki::test {
namespace {

const QString kBuilt = QStringLiteral(TOKKI_PACKAGING_BUILD_DIR "/");

struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString out;
    QString err;
};
ToolRun RunTool(const QString& tool, const QStringList& arguments) {
    ToolRun run;
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return run;
    QProcess process;
    process.start(path, arguments);
    run.ran = process.waitForFinished(60000);
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(DesktopFiles, TheSoftwareCentreDescriptionIsValidInEnglishAndJapanese) {
    const QString metainfo = kBuilt + QStringLiteral("jp.tokki.noteentry.metainfo.xml");
    const QString xml = QString::fromUtf8(ReadBytes(metainfo));
    for (const char* part : {"<summary>", "<summary xml:lang=\"ja\">", "<p>", "<p xml:lang=\"ja\">",
                             "<launchable type=\"desktop-id\">tokki-noteentry.desktop<"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(xml.contains(QStringLiteral("<release version=\"") + ProjectVersion() + "\""));

    const ToolRun check = RunTool("appstreamcli", {"validate", "--pedantic", "--no-net", metainfo});
    if (!check.ran)
        GTEST_SKIP() << "appstreamcli is not installed (scripts/setup.sh test)";
    EXPECT_EQ(check.exitCode, 0) << (check.out + check.err).toStdString();
    // --pedantic: not even a pedantic hint.
    EXPECT_FALSE(check.out.contains(QLatin1String("P:")) || check.out.contains(QLatin1String("I:")))
        << check.out.toStdString();
}

// Every option the programs answer is on their manual page.
TEST(DesktopFiles, ManualPagesRenderCleanAndNameEveryOption) {
    const CommandLineSpec print =
        print::PrintCommandLine({"stdprint", "標準様式", "the standard form"});
    struct Page {
        const char* file;
        QStringList options;
    };
    QStringList printOptions{"--help", "--version"};
    for (const CommandLineOption& option : print.options)
        printOptions << option.name;
    const std::vector<Page> pages = {
        {"tokki-noteentry.1.gz", {"--help", "--version"}},
        {"tokki-print.1.gz", printOptions},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        const ToolRun man = RunTool("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8",
                                            kBuilt + QString::fromUtf8(page.file)});
        if (!man.ran)
            GTEST_SKIP() << "man is not installed (scripts/setup.sh test)";
        EXPECT_EQ(man.exitCode, 0);
        EXPECT_TRUE(man.err.isEmpty()) << man.err.toStdString();
        // Rendered text: hyphens may come out as U+2010, bold as overstrikes.
        QString text = man.out;
        text.remove(QRegularExpression(QStringLiteral(".\b")));
        text.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2212), QLatin1Char('-'));
        for (const QString& option : page.options)
            EXPECT_TRUE(text.contains(option)) << option.toStdString();
    }
}

TEST(DesktopFiles, ChangelogIsOfTheProjectsVersionAndCompressedWithoutATimeStamp) {
    const QByteArray gz = ReadBytes(kBuilt + QStringLiteral("changelog.gz"));
    ASSERT_GE(gz.size(), 10);
    // gzip's header: no file name (flag 0x08) and a zero time stamp (bytes
    // 4 to 7), so that the same sources give the same package.
    EXPECT_EQ(static_cast<unsigned char>(gz[3]) & 0x08, 0);
    EXPECT_EQ(gz.mid(4, 4), QByteArray(4, '\0'));
    const QString changelog = QString::fromUtf8(ReadBytes(kBuilt + QStringLiteral("changelog")));
    EXPECT_TRUE(changelog.startsWith(QStringLiteral("tokki (") + ProjectVersion() + ") "))
        << changelog.toStdString();
    // The signature line: " -- Name <address>  date", by the maintainer
    // setting (empty where the build has none: package.sh then refuses).
    const QString maintainer = QStringLiteral(TOKKI_PACKAGE_MAINTAINER);
    if (maintainer.isEmpty())
        GTEST_SKIP() << "TOKKI_PACKAGE_MAINTAINER is not set for this build";
    const QRegularExpression signature(
        QStringLiteral("\n -- ") + QRegularExpression::escape(maintainer) +
        QStringLiteral("  \\w{3}, \\d\\d \\w{3} \\d{4} \\d\\d:\\d\\d:\\d\\d \\+0000\n"));
    EXPECT_TRUE(changelog.contains(signature)) << changelog.toStdString();
}

} // namespace
} // namespace tokki::test
