/*
 * Checks that Qt's own dialogs show Japanese texts after LoadJapaneseQtTexts has run. The texts
 * are loaded before a dialog is built, because a dialog fetches its texts while it is constructed.
 * Each test loads them itself, so either can run alone or first.
 */
#include "platform/translations.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tokki::platform;

namespace {

// One character from U+3040 to U+9FFF is enough; the range takes in hiragana, katakana and the
// common kanji, but not half-width katakana.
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
    // Asserted because the next line goes through the pointer.
    ASSERT_NE(box, nullptr);
    const QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(HasJapanese(cancel->text())) << cancel->text().toStdString();
}

// The messages name the buttons 「はい」 and 「いいえ」 (「いいえ」で入力を復元します):
// the buttons must say so. Qt's translations are a dependency of the package
// and in setup.sh's list for this reason.
TEST(QtTexts, QuestionButtonsReadHaiAndIie) {
    ASSERT_TRUE(LoadJapaneseQtTexts()) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    ASSERT_NE(box.button(QMessageBox::Yes), nullptr);
    ASSERT_NE(box.button(QMessageBox::No), nullptr);
    // Only the start is compared, so a shortcut such as "(&Y)" may follow the word.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")))
        << box.button(QMessageBox::No)->text().toStdString();
}
