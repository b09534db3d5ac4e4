// The delivered Data files as the app folder carries them: CP932 with CR LF,
// an item table that covers the catalogue, and example sentences for every
// answer choice.

#include "base/itemcatalogue.h"
#include "base/itemlabels.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace tokki;
using namespace tokki::platform;

namespace {

// Reads a delivered file twice: decoded through ReadTextFile for the lines it returns, and as raw
// bytes, because line endings can only be checked there. The checks are EXPECTs, so a failure is
// recorded and the caller still gets the lines.
QStringList DataLines(const char* name) {
    const QString path = QStringLiteral(TOKKI_APP_DIR "/Data/") + QString::fromLatin1(name);
    const TextReadResult r = ReadTextFile(path);
    EXPECT_TRUE(r.ok()) << path.toStdString();
    EXPECT_EQ(r.encoding, TextEncoding::Ansi) << name;
    const QByteArray bytes = test::ReadBytes(path);
    EXPECT_TRUE(bytes.endsWith("\r\n")) << name;
    // Each "\r\n" also counts as a "\n", so the two counts differ as soon as one line ends in a
    // bare LF.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name;
    return r.lines;
}

} // namespace

TEST(DataFiles, ItemTableCoversEveryItemInOrder) {
    const ItemTable table(DataLines("GunKoumoku.txt"));
    int previous = 0;
    for (const QString& line : table.lines()) {
        const QStringList f = SplitCommaFields(line);
        // Stops the test here, since the fields are indexed next.
        ASSERT_EQ(f.size(), 5) << line.toStdString();
        // Folds the first two fields into one number, so 1,7 gives 107 and 2,1 gives 201. Equal
        // neighbours pass, which lets one item span several lines.
        const int order = f[0].toInt() * 100 + f[1].toInt();
        EXPECT_GE(order, previous) << line.toStdString();
        previous = order;
    }
    for (int g = 1; g <= kGroupCount; ++g) {
        for (int i = 1; i <= HighestItemNumber(g); ++i) {
            const ItemChoices c = table.ListItemChoices(ItemLabel(g, i));
            EXPECT_GE(c.choices.size(), 2) << g << "-" << i;
            // Items are numbered from 1 but itemNames is indexed from 0.
            EXPECT_TRUE(c.heading.contains(Group(g).itemNames[i - 1])) << g << "-" << i;
        }
    }
    EXPECT_EQ(table.ListItemChoices(QStringLiteral("(7-1)")).choices.first(),
              QStringLiteral("自立.障害等による日常生活上の制限はない"));
}

TEST(DataFiles, ExamplesAndCriteriaForEveryChoice) {
    const ItemTable table(DataLines("GunKoumoku.txt"));
    const QStringList examples = DataLines("TextReibun.txt");
    QHash<QString, int> exampleCount;
    QSet<QString> criteria;
    // "●例1-2-3◆" captures "例" and "1-2-3"; the second capture has the same form as the keys built
    // from the table below.
    const QRegularExpression marker(QStringLiteral("●(例|基)(\\d+-\\d+-\\d+)◆"));
    for (qsizetype n = 0; n < examples.size(); ++n) {
        const QRegularExpressionMatch m = marker.match(examples[n]);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == QStringLiteral("例")) {
            // An example's text is on the line after its marker, so a marker on the last line has
            // to stop the test before that line is read.
            ASSERT_LT(n + 1, examples.size());
            EXPECT_FALSE(examples[n + 1].isEmpty());
            // A "●" here would mean another marker follows at once and the example has no text.
            EXPECT_FALSE(examples[n + 1].contains(QStringLiteral("●")));
            ++exampleCount[m.captured(2)];
        } else {
            criteria.insert(m.captured(2));
        }
    }
    int choices = 0;
    for (int g = 1; g <= kGroupCount; ++g) {
        for (int i = 1; i <= HighestItemNumber(g); ++i) {
            // Choices have no number of their own here; their position in the list, counted from
            // 1, is the third part of the key.
            const int n = static_cast<int>(table.ChoicesOf(g, i).choices.size());
            for (int c = 1; c <= n; ++c) {
                const QString key = QStringLiteral("%1-%2-%3").arg(g).arg(i).arg(c);
                ++choices;
                // value() gives 0 for a key never counted, so a choice without examples fails
                // here.
                EXPECT_GE(exampleCount.value(key), 2) << key.toStdString();
                // Criteria are required for groups 1 to 5 only; examples are required for every
                // group.
                if (g <= 5) {
                    EXPECT_TRUE(criteria.contains(key)) << key.toStdString();
                }
            }
        }
    }
    // Without this, a table that yielded no choices would skip the inner loop and pass.
    EXPECT_GT(choices, 200);
}

// Here the text follows the marker on the same line, unlike the examples in TextReibun.txt.
TEST(DataFiles, UserTemplateAndPrintForms) {
    for (const QString& line : DataLines("HPReibun.txt"))
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^●例\\d+-\\d+-\\d+◆.+")).match(line).hasMatch())
            << line.toStdString();
}

// Every line of PrintForm.txt names a form and its program, with "概況" after
// it when the form prints the general situation; the app folder carries the
// file as written here and every program it names.
TEST(DataFiles, EveryPrintFormsProgramIsInTheAppFolder) {
    QFile source(QStringLiteral(TOKKI_SOURCE_DATA_DIR "/PrintForm.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The source is read as UTF-8 with LF, so the comparison is of decoded lines, not bytes.
    // Skipping empty parts drops the piece after the final line break.
    const QStringList written =
        QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList lines = DataLines("PrintForm.txt");
    EXPECT_EQ(lines, written);
    EXPECT_GE(lines.size(), 5);
    // The program name takes ASCII characters only, so it ends before an attached "概況" and the
    // second capture is the bare file name.
    const QRegularExpression form(QStringLiteral("^([^,]+),([A-Za-z0-9_-]+)(概況)?$"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = form.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const QFileInfo program(QStringLiteral(TOKKI_APP_DIR "/") + m.captured(2));
        EXPECT_TRUE(program.isFile() && program.isExecutable()) << line.toStdString();
    }
}
