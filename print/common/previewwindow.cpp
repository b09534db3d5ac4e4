/*
 * Shows a form's pages in a window with a tool bar, and prints them or saves them as PDF on
 * request. The PrintShell holds the page number, page count and printer; the window calls it and
 * then copies its state into the controls. The constructor only builds the controls: the first
 * show event prepares the shell and renders page one, and the first paint of that page queues the
 * choice of the printer. The form is called at fixed points so that it can adapt the window.
 * Closing hands the window position to the shell to be saved.
 */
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

PreviewWindow::PreviewWindow(PrintShell& shell, QWidget* parent) : QWidget(parent), shell_(shell) {
    setObjectName(QStringLiteral("TForm1"));
    setFont(platform::MakeFont(QStringLiteral("Tahoma"), 8));
    setWindowTitle(shell_.form().CreationCaption());
    const QSize clientSize = shell_.form().ClientSize();
    resize(clientSize);
    // A position stored for a screen that is no longer there (or typed in
    // by hand) would open the window out of reach.
    move(platform::KeepOnScreen(shell_.windowPos(), clientSize));

    toolBar = new QFrame(this);
    toolBar->setObjectName(QStringLiteral("Panel1"));
    toolBar->setFrameShape(QFrame::StyledPanel);
    toolBar->setGeometry(0, 0, clientSize.width(), kPanelHeight);

    printAllButton =
        MakeButton(toolBar, "SpeedButton1", QStringLiteral("全ページ印刷"), {8, 4, 89, 33});
    printPageButton =
        MakeButton(toolBar, "SpeedButton2", QStringLiteral("現ページ印刷"), {112, 4, 89, 33});
    // In the free room right of the print buttons, which no form uses.
    savePdfButton = MakeButton(toolBar, "PdfButton", QStringLiteral("PDF保存"), {208, 4, 81, 33});
    previousPageButton =
        MakeButton(toolBar, "SpeedButton3", QStringLiteral("前のページ"), {296, 4, 73, 33});
    pageNumberLabel = platform::PlaceLabel(toolBar, "Label1", QStringLiteral("1"), {376, 10});
    pageNumberLabel->setFont(platform::MakePixelFont(QStringLiteral("Tahoma"), 15));
    pageNumberLabel->adjustSize();
    nextPageButton =
        MakeButton(toolBar, "SpeedButton4", QStringLiteral("次のページ"), {392, 4, 73, 33});
    printerCaptionLabel =
        platform::PlaceLabel(toolBar, "Label4", QStringLiteral("プリンタ："), {504, 32});
    printerNameLabel = platform::PlaceLabel(toolBar, "Label5", QString(), {552, 32});
    settingsButton =
        MakeButton(toolBar, "SpeedButton6", QStringLiteral("印刷設定"), {680, 4, 89, 33});
    closeButton = MakeButton(toolBar, "SpeedButton7", QStringLiteral("閉じる"), {800, 4, 57, 33});

    pageScrollBox = new QScrollArea(this);
    pageScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    pageScrollBox->setGeometry(0, kPanelHeight, clientSize.width(),
                               clientSize.height() - kPanelHeight);
    // The scroll area must leave the page area's size alone, because CentrePage sets it.
    pageScrollBox->setWidgetResizable(false);
    // Wheel events over the page arrive at the viewport, and eventFilter takes them from there.
    pageScrollBox->viewport()->installEventFilter(this);
    pageArea = new QWidget;
    pageImageLabel = new QLabel(pageArea);
    pageImageLabel->setObjectName(QStringLiteral("Image1"));
    // Only the y of 35 lasts; CentrePage replaces the x once the page's width is known.
    pageImageLabel->move(32, 35);
    pageImageLabel->installEventFilter(this); // its first paint
    // The bottom of this label sets the height of the page area, and so how far the page can be
    // scrolled.
    pageEndSpacer = platform::PlaceLabel(pageArea, "Label2", QStringLiteral(" "), {0, 0});
    pageCountLabel = platform::PlaceLabel(pageArea, "Label3", QString(), {72, 48});
    pageCountLabel->hide();
    pageScrollBox->setWidget(pageArea);

    // The panel across the top, the scroll box filling the rest.
    toolBar->setFixedHeight(kPanelHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(pageScrollBox, 1);

    connect(printAllButton, &QToolButton::clicked, this, &PreviewWindow::PrintAllPages);
    connect(printPageButton, &QToolButton::clicked, this, &PreviewWindow::PrintCurrentPage);
    connect(savePdfButton, &QToolButton::clicked, this, &PreviewWindow::SavePdf);
    connect(previousPageButton, &QToolButton::clicked, this, &PreviewWindow::ShowPreviousPage);
    connect(nextPageButton, &QToolButton::clicked, this, &PreviewWindow::ShowNextPage);
    connect(settingsButton, &QToolButton::clicked, this, &PreviewWindow::ShowPrintSettings);
    connect(closeButton, &QToolButton::clicked, this, &PreviewWindow::ClosePreview);

    if (!shell_.form().ShowsPrinterLabel()) {
        printerCaptionLabel->hide();
        printerNameLabel->hide();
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
    // The form comes after every control and both path choosers exist, so it can change any of
    // them. The minimum size follows, because it depends on which controls the form left visible
    // and where.
    shell_.form().CustomizeWindow(*this);
    UpdateMinimumSize();
}

void PreviewWindow::UpdateMinimumSize() {
    int right = 0;
    // isHidden tells what was hidden on purpose, so this works before the window is on the screen,
    // when isVisible would be false for every control.
    for (QWidget* child : toolBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The printer name is cut to its room instead.
        if (child == printerNameLabel || child->isHidden())
            continue;
        // QRect::right() is the last pixel inside, hence the 1: a close button at 800 with a width
        // of 57 ends at 857, and the margin makes that 865.
        right = std::max(right, child->geometry().right() + 1);
    }
    // The form's own client width is the upper limit, so the minimum never forces the window wider
    // than the form asked for.
    setMinimumSize(std::min(right + kToolBarEndMargin, shell_.form().ClientSize().width()),
                   kPanelHeight + kLeastScrollHeight);
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window hidden and shown again keeps its page and is not prepared a second time.
    if (!shown_) {
        shown_ = true;
        PrepareWindow();
    }
}

void PreviewWindow::PrepareWindow() {
    // Read before Prepare runs, because WindowPrepared is meant for the first preparation alone,
    // and this method runs again when the settings ask for it.
    const bool first = !shell_.prepared();
    setWindowTitle(shell_.form().Caption());
    // The first time, the page comes before the printer (see eventFilter).
    shell_.Prepare(shell_.printerChosen());

    // The page's size and then the spacer's place must be set before CentrePage, which computes
    // from both.
    pageImageLabel->resize(shell_.PageImageSize());
    // 4 mm of scrollable space under the page.
    pageEndSpacer->move(
        0, qRound(4 * shell_.ScreenPxPerMmY + pageImageLabel->y() + pageImageLabel->height()));
    CentrePage();
    UpdatePrinterLabel();
    RenderCurrentPage();
    shell_.form().PageCountChanged(*this, shell_.PageCount);
    if (first)
        shell_.form().WindowPrepared(*this);
}

void PreviewWindow::CentrePage() {
    // Resize events can arrive before the shell is prepared, when the page has no size yet.
    if (!shell_.prepared())
        return;
    const int clientWidth = width();
    // A page 800 wide in a window 900 wide starts at 50; one wider than the window starts at 0, so
    // that its left edge can be reached.
    const int left =
        pageImageLabel->width() < clientWidth ? (clientWidth - pageImageLabel->width()) / 2 : 0;
    const int dx = left - pageImageLabel->x();
    if (!pagePlaced_) {
        // The first placement moves the page alone; the form places its own
        // controls over the page from there.
        pageImageLabel->move(left, pageImageLabel->y());
        pagePlaced_ = true;
    } else if (dx != 0) {
        // Later moves take everything along by the same distance, which keeps the form's controls
        // on their spots over the page. The spacer stays at the left, as only its height counts.
        for (QWidget* child : pageArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != pageEndSpacer)
                child->move(child->x() + dx, child->y());
    }
    // As wide as the page and its left space: a vertical scroll bar must not
    // bring a horizontal one with it.
    pageArea->resize(pageImageLabel->x() + pageImageLabel->width(),
                     pageEndSpacer->y() + pageEndSpacer->height());
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CentrePage();
    UpdatePrinterLabel();
}

void PreviewWindow::UpdatePrinterLabel() {
    // Until a printer has been looked for, the label stays empty and does not claim that there is
    // none.
    if (!shell_.printerChosen())
        return;
    const QString name = shell_.printerName();
    const QString text = name.isEmpty() ? QStringLiteral("なし（PDFファイルに保存します）") : name;
    // Up to the next control on its right, or to the window's edge.
    int room = toolBar->width() - printerNameLabel->x() - kToolBarEndMargin;
    // Only visible controls that start further right and reach down to the label's row limit it.
    // With the settings button at 680 and the label at 552, the room is 680 - 552 - 4 = 124
    // pixels.
    for (QWidget* child : toolBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = child->geometry();
        if (child != printerNameLabel && !child->isHidden() && g.x() > printerNameLabel->x() &&
            g.bottom() >= printerNameLabel->y())
            room = std::min(room, g.x() - printerNameLabel->x() - 4);
    }
    // The room can come out negative in a narrow window, so it is held at 0 or more.
    const QString shown =
        printerNameLabel->fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0));
    printerNameLabel->setText(shown);
    // The full name goes into the tool tip only when the label had to cut it.
    printerNameLabel->setToolTip(shown == text ? QString() : text);
    printerNameLabel->adjustSize();
}

void PreviewWindow::RenderCurrentPage() {
    previousPageButton->setEnabled(shell_.previousEnabled);
    nextPageButton->setEnabled(shell_.nextEnabled);
    pageNumberLabel->setText(QString::number(shell_.CurrentPage));
    pageNumberLabel->adjustSize();
    // The image is kept as a member so that PaintOnPreview can add to it. Each rendering replaces
    // it, and whatever was painted on it is gone.
    image_ = shell_.RenderPreviewPage(shell_.CurrentPage);
    pageImageLabel->setPixmap(QPixmap::fromImage(image_));
}

void PreviewWindow::PaintOnPreview(
    const std::function<void(platform::Canvas&, double pxPerMmX, double pxPerMmY)>& paint) {
    if (image_.isNull())
        return;
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The canvas takes dots per inch, hence pixels per mm times 25.4.
        platform::PainterCanvas canvas(painter, shell_.ScreenPxPerMmX * 25.4,
                                       shell_.ScreenPxPerMmY * 25.4);
        paint(canvas, shell_.ScreenPxPerMmX, shell_.ScreenPxPerMmY);
    }
    pageImageLabel->setPixmap(QPixmap::fromImage(image_));
}

void PreviewWindow::ShowDefaultPrinter() {
    shell_.ChooseDefaultPrinter();
    UpdatePrinterLabel();
}

void PreviewWindow::PrintRange(int first, int last) {
    // The default printer is looked up again for every print, so a change made while the window is
    // open takes effect.
    ShowDefaultPrinter();
    QString pdfPath;
    // Without a printer the pages go to a PDF file. A cancelled dialog, or no chooser at all,
    // gives an empty path and ends the print here.
    if (shell_.printerName().isEmpty()) {
        pdfPath = choosePdfPath ? choosePdfPath() : QString();
        if (pdfPath.isEmpty())
            return;
    }
    shell_.PrintPages(first, last, pdfPath);
}

void PreviewWindow::PrintAllPages() {
    // Pages count from 1, and the last one is included.
    PrintRange(1, shell_.PageCount);
}

void PreviewWindow::PrintCurrentPage() {
    PrintRange(shell_.CurrentPage, shell_.CurrentPage);
}

void PreviewWindow::SavePdf() {
    const QString iniPath = shell_.iniPath();
    const QString suggested =
        QDir(PdfSaveFolder(iniPath))
            .filePath(SuggestedPdfFileName(shell_.record(), shell_.form().FormName()));
    QString path = chooseSavePdfPath ? chooseSavePdfPath(suggested) : QString();
    if (path.isEmpty())
        return;
    // The suffix must be added before the check for an existing file: typing "report" writes
    // "report.pdf", so that is the name to ask about. The dialog itself does not ask.
    path = WithPdfSuffix(path);
    if (QFileInfo::exists(path) &&
        !platform::AskYesNo(ReplacePdfQuestion(path), platform::DefaultAnswer::No))
        return;
    // An empty text means success; any other text is shown as the error.
    const QString error = shell_.ExportPdf(path);
    if (!error.isEmpty()) {
        platform::ShowMessage(error, platform::MessageKind::Error);
        return;
    }
    // The folder is remembered only after a successful save, so a folder that could not be written
    // to is not offered next time.
    RememberPdfSaveFolder(iniPath, QFileInfo(path).absolutePath());
    platform::ShowMessage(PdfSavedMessage(path));
}

void PreviewWindow::ShowTurnedPage() {
    previousPageButton->setEnabled(shell_.previousEnabled);
    nextPageButton->setEnabled(shell_.nextEnabled);
    RenderCurrentPage();
    // Every page is read from its top.
    pageScrollBox->verticalScrollBar()->setValue(0);
}

void PreviewWindow::ShowPreviousPage() {
    // The shell turns first, because ShowTurnedPage reads the new page number and button states
    // from it.
    shell_.PreviousPage();
    ShowTurnedPage();
}

void PreviewWindow::ShowNextPage() {
    shell_.NextPage();
    ShowTurnedPage();
}

void PreviewWindow::ShowPrintSettings() {
    ShowDefaultPrinter(); // the dialog shows it
    switch (shell_.form().ShowSettings(*this, shell_)) {
    case AfterSettings::PrepareAgain:
        // PrepareWindow already renders the page and updates the printer label, so the steps after
        // the switch are not needed.
        PrepareWindow();
        return;
    case AfterSettings::LayOutAgain:
        // A new layout can change the number of pages, so the form is told the count before the
        // page is drawn again.
        shell_.RelayOut();
        shell_.form().PageCountChanged(*this, shell_.PageCount);
        break;
    case AfterSettings::Keep:
        break;
    }
    UpdatePrinterLabel();
    RenderCurrentPage();
}

void PreviewWindow::ClosePreview() {
    close();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    // A window that was never shown saves nothing, and a second close event does not save again.
    if (shown_ && !closed_) {
        closed_ = true;
        // The form has its turn before the settings are saved, while the window and its controls
        // still exist.
        shell_.form().WindowClosing(*this);
        shell_.SaveSettings(pos());
    }
    QWidget::closeEvent(event);
}

void PreviewWindow::ScrollByWheel(int steps) {
    QScrollBar* bar = pageScrollBox->verticalScrollBar();
    // Turning the wheel away from the user gives positive steps and moves towards the top, 16
    // pixels a step. The scroll bar itself stops at its ends.
    bar->setValue(bar->value() - 16 * steps);
}

void PreviewWindow::wheelEvent(QWheelEvent* event) {
    // One notch of a usual wheel is 120, but touchpads and fine wheels send less, so the remainder
    // is carried over: three events of 50 give one step and leave 30. Division towards zero makes
    // it work the same way downwards.
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    ScrollByWheel(steps);
    event->accept();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Paints before the shell is prepared do not count. The flag is set at once, so that further
    // paints queue nothing more.
    if (watched == pageImageLabel && event->type() == QEvent::Paint && shell_.prepared() &&
        !printerAsked_) {
        // The first page is being painted: the printer is asked for after
        // this paint has reached the window.
        printerAsked_ = true;
        // A queued call runs from the event loop after this paint event is finished, so a slow
        // printer lookup does not hold back the first page.
        QMetaObject::invokeMethod(this, &PreviewWindow::ShowDefaultPrinter, Qt::QueuedConnection);
    }
    if (watched == pageScrollBox->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Returning true keeps the scroll area from scrolling a second time by its own step.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tokki::print
