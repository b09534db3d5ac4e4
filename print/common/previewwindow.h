#pragma once
// The preview window of every print program: the tool bar with the print,
// page and settings buttons, the printer label, and the page image in a
// scroll box. The rules live in PrintShell; the form draws the pages and
// says the window's size, caption and any control it places differently.
// The tool bar runs across the top and the scroll box fills the rest at any
// window size; the window does not become narrower than its tool bar.

#include "print/common/printshell.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;

namespace tokki::print {

class PreviewWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewWindow(PrintShell& shell, QWidget* parent = nullptr);

    PrintShell& shell() { return shell_; }

    // Where to write the pages when the system has no printer; an empty
    // text cancels. A save-file dialog unless a test replaces it.
    std::function<QString()> choosePdfPath;
    // "PDF保存": the file to save the pages in, offered `suggested` (a full
    // path); an empty text cancels. A save-file dialog unless a test
    // replaces it.
    std::function<QString(const QString& suggested)> chooseSavePdfPath;

    // The page image of the preview as it stands.
    QImage pageImage() const { return image_; }

    // Object names (tests and window lookups find the controls by them):
    //   Panel1        toolBar
    //   SpeedButton1  printAllButton
    //   SpeedButton2  printPageButton
    //   PdfButton     savePdfButton
    //   SpeedButton3  previousPageButton
    //   Label1        pageNumberLabel
    //   SpeedButton4  nextPageButton
    //   Label4        printerCaptionLabel
    //   Label5        printerNameLabel
    //   SpeedButton6  settingsButton
    //   SpeedButton7  closeButton
    //   ScrollBox1    pageScrollBox
    //   Image1        pageImageLabel
    //   Label2        pageEndSpacer
    //   Label3        pageCountLabel
    QFrame* toolBar;
    QToolButton* printAllButton;     // 全ページ印刷
    QToolButton* printPageButton;    // 現ページ印刷
    QToolButton* savePdfButton;      // PDF保存
    QToolButton* previousPageButton; // 前のページ
    QLabel* pageNumberLabel;         // current page
    QToolButton* nextPageButton;     // 次のページ
    QLabel* printerCaptionLabel;     // プリンタ：
    QLabel* printerNameLabel;        // printer name
    QToolButton* settingsButton;     // 印刷設定
    QToolButton* closeButton;        // 閉じる
    QScrollArea* pageScrollBox;
    QWidget* pageArea;
    QLabel* pageImageLabel;
    QLabel* pageEndSpacer;  // blank spacer under the page
    QLabel* pageCountLabel; // hidden

    // Preparation when the window is first shown (and after the settings
    // when the form asks for it).
    void PrepareWindow();
    // Draws the current page on a white page image.
    void RenderCurrentPage();
    // printerNameLabel := the printer that printing uses (cut short with "…" where it
    // would run under the next button; the whole name is its tool tip). Empty
    // until the printer is known: the default printer is asked for once the
    // first page has been painted.
    void UpdatePrinterLabel();
    // The page in the middle of the window when it is narrower, at the left
    // edge otherwise. Once placed, the page takes the controls a form placed
    // in the scroll box with it when the window's width changes.
    void CentrePage();
    // The smallest window that shows every control of the tool bar.
    void UpdateMinimumSize();
    // Draws over the page image as it stands (a form showing a change at
    // once, before the page is drawn anew).
    void PaintOnPreview(
        const std::function<void(platform::Canvas&, double pxPerMmX, double pxPerMmY)>& paint);

  public slots:
    void PrintAllPages();
    void PrintCurrentPage();
    // Saves every page, as --pdf writes them, in a file the user chooses.
    void SavePdf();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowPrintSettings();
    void ClosePreview();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PrintRange(int first, int last);
    void ScrollByWheel(int steps);
    void ShowTurnedPage();
    void ShowDefaultPrinter();

    PrintShell& shell_;
    QImage image_;
    bool shown_ = false;
    bool closed_ = false;
    bool pagePlaced_ = false;
    bool printerAsked_ = false;
    int wheelRest_ = 0;
};

} // namespace tokki::print
