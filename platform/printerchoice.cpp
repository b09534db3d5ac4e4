/*
 * Asks the user for a printer, or lets an installed answerer reply in place of the dialog. One
 * process-wide pointer decides which: ChoosePrinter reads it on entry and opens the modal dialog
 * when it is null. RecordingPrinterChoice puts itself into that pointer for its lifetime and then
 * restores the one it found, so nested recorders must be destroyed in reverse order of creation. A
 * cancelled choice comes back as an empty optional on both paths.
 */
#include "platform/printerchoice.h"

#include "platform/printers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tokki::platform {
namespace {

// Returns a reference to the pointer itself, so that installing and reading share one variable.
// The answerer is not owned and must stay alive while installed.
PrinterChoiceAnswerer*& Installed() {
    static PrinterChoiceAnswerer* answerer = nullptr;
    return answerer;
}

} // namespace

std::optional<QString> ChoosePrinter(Printers& printers, const QString& current, QWidget* parent) {
    const QStringList names = printers.PrinterNames();
    // The answerer receives the current name as given, even if that printer is not in the list;
    // the fallback to the default below is for the dialog.
    if (PrinterChoiceAnswerer* answerer = Installed())
        return answerer->Choose(names, current);
    const QString preselected = names.contains(current) ? current : printers.DefaultPrinterName();
    PrinterChoiceDialog dialog(names, preselected, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedPrinter().isEmpty())
        return std::nullopt;
    return dialog.selectedPrinter();
}

void InstallPrinterChoiceAnswerer(PrinterChoiceAnswerer* answerer) {
    Installed() = answerer;
}

PrinterChoiceAnswerer* CurrentPrinterChoiceAnswerer() {
    return Installed();
}

// The previous answerer is read in the initialiser, before the body installs this one; the other
// way round it would save itself.
RecordingPrinterChoice::RecordingPrinterChoice() : previous_(CurrentPrinterChoiceAnswerer()) {
    InstallPrinterChoiceAnswerer(this);
}

RecordingPrinterChoice::~RecordingPrinterChoice() {
    InstallPrinterChoiceAnswerer(previous_);
}

std::optional<QString> RecordingPrinterChoice::Choose(const QStringList& names,
                                                      const QString& current) {
    // Recorded before the queue is checked, so a choice that ends up cancelled is kept too.
    offers.push_back({names, current});
    if (answers.empty())
        return std::nullopt;
    std::optional<QString> answer;
    // A queued empty optional also cancels: with "A" and an empty one queued, the first call gives
    // "A", the second and later ones cancel.
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}

PrinterChoiceDialog::PrinterChoiceDialog(const QStringList& names, const QString& current,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PrinterChoiceDialog"));
    setWindowTitle(QStringLiteral("プリンタの設定"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* label =
        new QLabel(names.isEmpty() ? QStringLiteral("プリンタがインストールされていません。")
                                   : QStringLiteral("印刷に使うプリンタを選んでください。"),
                   this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);

    PrinterList = new QListWidget(this);
    PrinterList->setObjectName(QStringLiteral("PrinterList"));
    PrinterList->setSelectionMode(QAbstractItemView::SingleSelection);
    PrinterList->addItems(names);
    PrinterList->setMinimumSize(320, 160);
    layout->addWidget(PrinterList);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    // Our own texts, whatever translation Qt has loaded.
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(Buttons);

    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(PrinterList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Ctrl+click can clear a single selection, so OK follows the selection.
    connect(PrinterList, &QListWidget::itemSelectionChanged, this, [this] {
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(!selectedPrinter().isEmpty());
    });

    const QList<QListWidgetItem*> found = PrinterList->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        PrinterList->setCurrentItem(found.first());
    else if (PrinterList->count() > 0)
        PrinterList->setCurrentRow(0);
    // An empty list emits no selection change, so the state of OK is also set here once.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!selectedPrinter().isEmpty());
    PrinterList->setFocus();
}

// Reads the selection, not the current item, which can remain current after being deselected.
QString PrinterChoiceDialog::selectedPrinter() const {
    const QList<QListWidgetItem*> selected = PrinterList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace tokki::platform
