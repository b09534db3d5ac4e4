#include "print/common/previewwindow.h"

#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/widgetplacement.h"
#include "print/common/pdfsave.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tokki::print {
namespace {

QToolButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setGeometry(place);
    return button;
}

// Room kept right of the last control of the tool bar.
constexpr int kToolBarEndMargin = 8;
// The least height of the scroll box under the tool bar.
constexpr int kLeastScrollHeight = 120;
constexpr int kPanelHeight = 49;

} // namespace

TForm1::TForm1(PrintShell& shell, QWidget* parent) : QWidget(parent), shell_(shell) {
    setObjectName(QStringLiteral("TForm1"));
    setFont(platform::MakeFont(QStringLiteral("Tahoma"), 8));
    setWindowTitle(shell_.form().CreationCaption());
    const QSize clientSize = shell_.form().ClientSize();
    resize(clientSize);
    // A position stored for a screen that is no longer there (or typed in
    // by hand) would open the window out of reach.
    move(platform::KeepOnScreen(shell_.windowPos(), clientSize));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(0, 0, clientSize.width(), kPanelHeight);

    SpeedButton1 =
        MakeButton(Panel1, "SpeedButton1", QStringLiteral("全ページ印刷"), {8, 4, 89, 33});
    SpeedButton2 =
        MakeButton(Panel1, "SpeedButton2", QStringLiteral("現ページ印刷"), {112, 4, 89, 33});
    // In the free room right of the print buttons, which no form uses.
    PdfButton = MakeButton(Panel1, "PdfButton", QStringLiteral("PDF保存"), {208, 4, 81, 33});
    SpeedButton3 =
        MakeButton(Panel1, "SpeedButton3", QStringLiteral("前のページ"), {296, 4, 73, 33});
    Label1 = platform::PlaceLabel(Panel1, "Label1", QStringLiteral("1"), {376, 10});
    Label1->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 15));
    Label1->adjustSize();
    SpeedButton4 =
        MakeButton(Panel1, "SpeedButton4", QStringLiteral("次のページ"), {392, 4, 73, 33});
    Label4 = platform::PlaceLabel(Panel1, "Label4", QStringLiteral("プリンタ："), {504, 32});
    Label5 = platform::PlaceLabel(Panel1, "Label5", QString(), {552, 32});
    SpeedButton6 = MakeButton(Panel1, "SpeedButton6", QStringLiteral("印刷設定"), {680, 4, 89, 33});
    SpeedButton7 = MakeButton(Panel1, "SpeedButton7", QStringLiteral("閉じる"), {800, 4, 57, 33});

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(0, kPanelHeight, clientSize.width(),
                            clientSize.height() - kPanelHeight);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->viewport()->installEventFilter(this);
    ScrollContents = new QWidget;
    Image1 = new QLabel(ScrollContents);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(32, 35);
    Label2 = platform::PlaceLabel(ScrollContents, "Label2", QStringLiteral(" "), {0, 0});
    Label3 = platform::PlaceLabel(ScrollContents, "Label3", QString(), {72, 48});
    Label3->hide();
    ScrollBox1->setWidget(ScrollContents);

    // The panel across the top, the scroll box filling the rest.
    Panel1->setFixedHeight(kPanelHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(PdfButton, &QToolButton::clicked, this, &TForm1::PdfButtonClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);

    if (!shell_.form().ShowsPrinterLabel()) {
        Label4->hide();
        Label5->hide();
    }

    choosePdfPath = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("PDFファイルに保存"),
                                            QStringLiteral("Tokki.pdf"),
                                            QStringLiteral("PDF (*.pdf)"));
    };
    chooseSavePdfPath = [this](const QString& suggested) {
        // Qt's own dialog, so that it speaks Japanese on every desktop; the
        // question before replacing a file is the program's own.
        return QFileDialog::getSaveFileName(this, QStringLiteral("PDFファイルに保存"), suggested,
                                            QStringLiteral("PDFファイル (*.pdf)"), nullptr,
                                            QFileDialog::DontUseNativeDialog |
                                                QFileDialog::DontConfirmOverwrite);
    };
    shell_.form().CustomizeWindow(*this);
    UpdateMinimumSize();
}

void TForm1::UpdateMinimumSize() {
    int right = 0;
    for (QWidget* child : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The printer name is cut to its room instead.
        if (child == Label5 || child->isHidden())
            continue;
        right = std::max(right, child->geometry().right() + 1);
    }
    setMinimumSize(std::min(right + kToolBarEndMargin, shell_.form().ClientSize().width()),
                   kPanelHeight + kLeastScrollHeight);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    const bool first = !shell_.prepared();
    setWindowTitle(shell_.form().Caption());
    shell_.Prepare();

    Image1->resize(shell_.PageImageSize());
    // 4 mm of scrollable space under the page.
    Label2->move(0, qRound(4 * shell_.ScreenPxPerMmY + Image1->y() + Image1->height()));
    CentrePage();
    UpdatePrinterLabel();
    RenderCurrentPage();
    shell_.form().PageCountChanged(*this, shell_.PageCount);
    if (first)
        shell_.form().WindowPrepared(*this);
}

void TForm1::CentrePage() {
    if (!shell_.prepared())
        return;
    const int clientWidth = width();
    const int left = Image1->width() < clientWidth ? (clientWidth - Image1->width()) / 2 : 0;
    const int dx = left - Image1->x();
    if (!pagePlaced_) {
        // The first placement moves the page alone; the form places its own
        // controls over the page from there.
        Image1->move(left, Image1->y());
        pagePlaced_ = true;
    } else if (dx != 0) {
        for (QWidget* child : ScrollContents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != Label2)
                child->move(child->x() + dx, child->y());
    }
    // As wide as the page and its left space: a vertical scroll bar must not
    // bring a horizontal one with it.
    ScrollContents->resize(Image1->x() + Image1->width(), Label2->y() + Label2->height());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CentrePage();
    UpdatePrinterLabel();
}

void TForm1::UpdatePrinterLabel() {
    const QString name = shell_.printerName();
    const QString text = name.isEmpty() ? QStringLiteral("なし（PDFファイルに保存します）") : name;
    // Up to the next control on its right, or to the window's edge.
    int room = Panel1->width() - Label5->x() - kToolBarEndMargin;
    for (QWidget* child : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = child->geometry();
        if (child != Label5 && !child->isHidden() && g.x() > Label5->x() &&
            g.bottom() >= Label5->y())
            room = std::min(room, g.x() - Label5->x() - 4);
    }
    const QString shown = Label5->fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0));
    Label5->setText(shown);
    Label5->setToolTip(shown == text ? QString() : text);
    Label5->adjustSize();
}

void TForm1::RenderCurrentPage() {
    SpeedButton3->setEnabled(shell_.previousEnabled);
    SpeedButton4->setEnabled(shell_.nextEnabled);
    Label1->setText(QString::number(shell_.CurrentPage));
    Label1->adjustSize();
    image_ = shell_.RenderPreviewPage(shell_.CurrentPage);
    Image1->setPixmap(QPixmap::fromImage(image_));
}

void TForm1::PaintOnPreview(
    const std::function<void(platform::Canvas&, double pxPerMmX, double pxPerMmY)>& paint) {
    if (image_.isNull())
        return;
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing);
        platform::PainterCanvas canvas(painter, shell_.ScreenPxPerMmX * 25.4,
                                       shell_.ScreenPxPerMmY * 25.4);
        paint(canvas, shell_.ScreenPxPerMmX, shell_.ScreenPxPerMmY);
    }
    Image1->setPixmap(QPixmap::fromImage(image_));
}

void TForm1::PrintRange(int first, int last) {
    QString pdfPath;
    if (shell_.printerName().isEmpty()) {
        pdfPath = choosePdfPath ? choosePdfPath() : QString();
        if (pdfPath.isEmpty())
            return;
    }
    shell_.PrintPages(first, last, pdfPath);
}

void TForm1::SpeedButton1Click() {
    PrintRange(1, shell_.PageCount);
}

void TForm1::SpeedButton2Click() {
    PrintRange(shell_.CurrentPage, shell_.CurrentPage);
}

void TForm1::PdfButtonClick() {
    const QString iniPath = shell_.iniPath();
    const QString suggested =
        QDir(PdfSaveFolder(iniPath))
            .filePath(SuggestedPdfFileName(shell_.dataPath(), shell_.form().FormName()));
    QString path = chooseSavePdfPath ? chooseSavePdfPath(suggested) : QString();
    if (path.isEmpty())
        return;
    path = WithPdfSuffix(path);
    if (QFileInfo::exists(path) &&
        !platform::AskYesNo(ReplacePdfQuestion(path), platform::DefaultAnswer::No))
        return;
    const QString error = shell_.ExportPdf(path);
    if (!error.isEmpty()) {
        platform::ShowMessage(error, platform::MessageKind::Error);
        return;
    }
    RememberPdfSaveFolder(iniPath, QFileInfo(path).absolutePath());
    platform::ShowMessage(PdfSavedMessage(path));
}

void TForm1::ShowTurnedPage() {
    SpeedButton3->setEnabled(shell_.previousEnabled);
    SpeedButton4->setEnabled(shell_.nextEnabled);
    RenderCurrentPage();
    // Every page is read from its top.
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TForm1::SpeedButton3Click() {
    shell_.PreviousPage();
    ShowTurnedPage();
}

void TForm1::SpeedButton4Click() {
    shell_.NextPage();
    ShowTurnedPage();
}

void TForm1::SpeedButton6Click() {
    switch (shell_.form().ShowSettings(*this, shell_)) {
    case AfterSettings::PrepareAgain:
        FormShow();
        return;
    case AfterSettings::LayOutAgain:
        shell_.RelayOut();
        shell_.form().PageCountChanged(*this, shell_.PageCount);
        break;
    case AfterSettings::Keep:
        break;
    }
    UpdatePrinterLabel();
    RenderCurrentPage();
}

void TForm1::SpeedButton7Click() {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (shown_ && !closed_) {
        closed_ = true;
        shell_.form().WindowClosing(*this);
        shell_.SaveSettings(pos());
    }
    QWidget::closeEvent(event);
}

void TForm1::ScrollByWheel(int steps) {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() - 16 * steps);
}

void TForm1::wheelEvent(QWheelEvent* event) {
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    ScrollByWheel(steps);
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tokki::print
