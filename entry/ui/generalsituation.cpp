/*
 * Lets the user edit one insured person's free text in a modal window and stores it after closing
 * if it was changed. EditRecord() loads the text, waits in exec() and then writes; meanwhile
 * EditedLines() can be asked for what has been typed. Both tell typed text from loaded text by the
 * modified flag of the editor's document.
 */
#include "entry/ui/generalsituation.h"

#include "entry/ui/windowlayout.h"
#include "platform/editingkeys.h"
#include "platform/fonts.h"
#include "platform/generalsituationfile.h"
#include "platform/textfile.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace tokki::entry {

GeneralSituationDialog::GeneralSituationDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("概況入力"));
    setFont(ui::WindowFont());

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("Button1"));
    closeButton_->setGeometry(345, 8, 75, 25);
    closeButton_->setAutoDefault(false);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Memo1"));
    text_->setGeometry(8, 40, 412, 234);
    text_->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::UseDesktopEditingKeys(text_);
    connect(text_, &QPlainTextEdit::textChanged, this, &GeneralSituationDialog::textChanged);

    ui::FixClientSize(this, QSize(428, 293));
}

void GeneralSituationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::CentreWindow(this, parentWidget() ? parentWidget()->frameGeometry() : ui::WorkArea(this));
    text_->setFocus();
}

// The flag stays set after the window has closed, until the next record is filled in, so
// visibility is tested as well. Otherwise the text of a finished record would still count as being
// edited.
std::optional<QStringList> GeneralSituationDialog::EditedLines() const {
    if (!isVisible() || !text_->document()->isModified())
        return std::nullopt;
    return platform::SplitLines(text_->toPlainText());
}

bool GeneralSituationDialog::EditRecord(const QString& programFolder, const QString& insurer,
                                        const QString& insured) {
    platform::GeneralSituationText text;
    if (!platform::OpenGeneralSituation(programFolder, insurer, insured, &text))
        return false;
    // setPlainText() also clears the modified flag, so the filling itself does not count as a
    // change. It does emit textChanged().
    text_->setPlainText(text.lines.join(QLatin1Char('\n')));
    exec();
    // Only a text the user changed is written: an unchanged one leaves the
    // file, its time and its mode as they were, and makes no file at all.
    if (!text_->document()->isModified())
        return false;
    // Takes the text object that the opening filled, together with the new lines. A result other
    // than Written counts as nothing written.
    return platform::StoreChangedGeneralSituation(text,
                                                  platform::SplitLines(text_->toPlainText())) ==
           platform::GeneralSituationStore::Written;
}

} // namespace tokki::entry
