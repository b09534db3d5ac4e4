#include "platform/translations.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tokki::platform;

namespace {

bool HasJapanese(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

} // namespace

TEST(QtTexts, FontDialogReadsInJapaneseOnceLoaded) {
    ASSERT_TRUE(LoadJapaneseQtTexts());
    EXPECT_TRUE(LoadJapaneseQtTexts()); // a second call changes nothing

    QFontDialog dialog;
    EXPECT_NE(dialog.windowTitle(), QStringLiteral("Select Font"));
    EXPECT_TRUE(HasJapanese(dialog.windowTitle())) << dialog.windowTitle().toStdString();
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_FALSE(labels.contains(QStringLiteral("&Font")));
    EXPECT_FALSE(labels.contains(QStringLiteral("&Size")));
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    const QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(HasJapanese(cancel->text())) << cancel->text().toStdString();
}
