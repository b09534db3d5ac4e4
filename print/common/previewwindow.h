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

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(PrintShell& shell, QWidget* parent = nullptr);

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

    // The standard controls, by the names the system gives them.
    QFrame* Panel1;
    QToolButton* SpeedButton1; // 全ページ印刷
    QToolButton* SpeedButton2; // 現ページ印刷
    QToolButton* PdfButton;    // PDF保存
    QToolButton* SpeedButton3; // 前のページ
    QLabel* Label1;            // current page
    QToolButton* SpeedButton4; // 次のページ
    QLabel* Label4;            // プリンタ：
    QLabel* Label5;            // printer name
    QToolButton* SpeedButton6; // 印刷設定
    QToolButton* SpeedButton7; // 閉じる
    QScrollArea* ScrollBox1;
    QWidget* ScrollContents;
    QLabel* Image1;
    QLabel* Label2; // blank spacer under the page
    QLabel* Label3; // hidden

    // Preparation when the window is first shown (and after the settings
    // when the form asks for it).
    void FormShow();
    // Draws the current page on a white page image.
    void RenderCurrentPage();
    // Label5 := the printer that printing uses (cut short with "…" where it
    // would run under the next button; the whole name is its tool tip).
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
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Saves every page, as --pdf writes them, in a file the user chooses.
    void PdfButtonClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton7Click();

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

    PrintShell& shell_;
    QImage image_;
    bool shown_ = false;
    bool closed_ = false;
    bool pagePlaced_ = false;
    int wheelRest_ = 0;
};

} // namespace tokki::print
