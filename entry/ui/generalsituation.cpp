#include "entry/ui/generalsituation.h"

#include "entry/ui/windowlayout.h"
#include "platform/fonts.h"
#include "platform/generalsituationfile.h"
#include "platform/textfile.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace tokki::entry {

TForm5::TForm5(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("概況入力"));
    setFont(ui::WindowFont());

    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(345, 8, 75, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 40, 412, 234);
    Memo1->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(false);

    ui::FixClientSize(this, QSize(428, 293));
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::CentreWindow(this, parentWidget() ? parentWidget()->frameGeometry() : ui::WorkArea(this));
    Memo1->setFocus();
}

bool TForm5::EditRecord(const QString& programFolder, const QString& insurer,
                        const QString& insured) {
    platform::GeneralSituationText text;
    if (!platform::OpenGeneralSituation(programFolder, insurer, insured, &text))
        return false;
    Memo1->setPlainText(text.lines.join(QLatin1Char('\n')));
    exec();
    // Unchanged, the file's own lines go back, trailing empty lines included.
    const QStringList lines =
        Memo1->document()->isModified() ? platform::SplitLines(Memo1->toPlainText()) : text.lines;
    return platform::StoreGeneralSituation(text, lines);
}

} // namespace tokki::entry
