#include "print/hoshimi/settingsdialog.h"

#include "platform/fonts.h"
#include "platform/widgetplacement.h"
#include "print/common/printshell.h"
#include "print/hoshimi/hoshimiform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace tokki::print::hoshimi {

namespace {

int Steps(double value, double perStep) {
    return static_cast<int>(std::lround(value * perStep));
}

} // namespace

// A fixed tool window, as the entry program's dialogs are: window managers
// give it a title and a close box only, no minimise or maximise.
TForm2::TForm2(HoshimiForm& form, PrintShell& shell, QWidget* parent)
    : SettingsDialogBase(shell, parent,
                         Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(486, 360);

    Button4 = AddButton("Button4", QStringLiteral("プリンタの変更"), {24, 8, 145, 33});
    Button3 = AddButton("Button3", QStringLiteral("閉じる"), {386, 8, 75, 25});
    Label1 = platform::PlaceLabel(this, "Label1", QString(), {16, 48});
    Button1 = AddButton("Button1", QStringLiteral("概況欄フォント変更"), {24, 80, 145, 33});
    platform::PlaceLabel(this, "Label2", QStringLiteral("概況欄行数変更"), {208, 72});
    UpDown1 = AddUpDown("UpDown1", "Edit1", {216, 88, 33, 24}, 5, 10, false, false);
    platform::PlaceLabel(this, "Label3", QStringLiteral("被保険者番号枠などの太さ"), {328, 72});
    UpDownPenWidth =
        AddUpDown("UpDownPenWidth", "editPenWidth", {344, 88, 33, 22}, 1, 15, false, false);
    Button2 = AddButton("Button2", QStringLiteral("特記事項欄フォント変更"), {24, 136, 145, 33});
    platform::PlaceLabel(this, "Label15", QStringLiteral("（1 - 1）などの番号欄の幅"), {208, 128});
    platform::PlaceLabel(this, "Label16", QStringLiteral("左端からのmm数"), {208, 168});
    UpDownTabLen =
        AddUpDown("UpDownTabLen", "EditTabLen", {216, 144, 33, 22}, 10, 25, false, false);

    platform::PlaceLabel(this, "Label6", QStringLiteral("倍率の設定 １000より大きいと伸びる"),
                         {24, 200});
    platform::PlaceLabel(this, "Label9", QStringLiteral("0.1mmずつ全体をずらす"), {224, 200});
    platform::PlaceLabel(this, "Label4", QStringLiteral("X軸（横）の倍率"), {24, 232});
    UpDown2 = AddUpDown("UpDown2", "Edit2", {104, 224, 57, 22}, 970, 1030, true, true);
    platform::PlaceLabel(this, "Label13", QStringLiteral("+1で横へ約0.2mm伸びる"), {80, 248});
    platform::PlaceLabel(this, "Label5", QStringLiteral("Y軸（縦）の倍率"), {24, 280});
    UpDown3 = AddUpDown("UpDown3", "Edit3", {104, 272, 57, 22}, 980, 1020, true, true);
    platform::PlaceLabel(this, "Label14", QStringLiteral("+1で縦へ約0.3mm伸びる"), {80, 296});
    platform::PlaceLabel(this, "Label7", QStringLiteral("X軸補正"), {224, 232});
    UpDown4 = AddUpDown("UpDown4", "Edit4", {272, 224, 57, 22}, -100, 100, true, false);
    platform::PlaceLabel(this, "Label10", QStringLiteral("+10で右へ1mm"), {256, 248});
    platform::PlaceLabel(this, "Label8", QStringLiteral("Y軸補正"), {224, 280});
    UpDown5 = AddUpDown("UpDown5", "Edit5", {272, 272, 57, 22}, -100, 100, true, false);
    platform::PlaceLabel(this, "Label11", QStringLiteral("+10で下へ1mm"), {256, 296});
    CheckBox5 =
        AddCheckBox("CheckBox5", QStringLiteral("群の境で空白行を挿入する"), {24, 328, 185, 17});

    // Every change counts at once.
    HoshimiLayout& layout = form_.layout();
    connect(UpDown1, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Boxes[kGeneralSituationBox].Lines = v; });
    connect(UpDownPenWidth, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Settings.FrameWidth = v; });
    connect(UpDownTabLen, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Boxes[kNotesBox].TabLength = v; });
    connect(UpDown2, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Settings.x_Bai = v / 1000.0; });
    connect(UpDown3, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Settings.y_Bai = v / 1000.0; });
    connect(UpDown4, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Settings.x_offset = v / 10.0; });
    connect(UpDown5, &QSpinBox::valueChanged, this,
            [&layout](int v) { layout.Settings.y_offset = v / 10.0; });
    connect(CheckBox5, &QCheckBox::toggled, this, [&layout](bool on) { layout.Settings.sw5 = on; });

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
}

void TForm2::FormShow() {
    Label1->setText(shell().printerName());
    Label1->adjustSize();
    const HoshimiLayout& layout = form_.layout();
    const HoshimiSettings& s = layout.Settings;
    // Showing the settings changes none of them: a label column of 15.4 mm
    // stays as it is unless its arrows are clicked.
    const struct {
        QSpinBox* upDown;
        int value;
    } shown[] = {
        {UpDown1, layout.Boxes[kGeneralSituationBox].Lines},
        {UpDownPenWidth, s.FrameWidth},
        {UpDownTabLen, Steps(layout.Boxes[kNotesBox].TabLength, 1)},
        {UpDown2, Steps(s.x_Bai, 1000)},
        {UpDown3, Steps(s.y_Bai, 1000)},
        {UpDown4, Steps(s.x_offset, 10)},
        {UpDown5, Steps(s.y_offset, 10)},
    };
    for (const auto& [upDown, value] : shown) {
        const QSignalBlocker quiet(upDown);
        upDown->setValue(value);
    }
    const QSignalBlocker quiet(CheckBox5);
    CheckBox5->setChecked(s.sw5);
}

void TForm2::Button1Click() {
    RBoxAry& box = form_.layout().Boxes[kGeneralSituationBox];
    if (!ChangeBoxFont(box))
        return;
    // The editor shows the general situation at the size it prints in.
    if (form_.Memo1) {
        QFont font = form_.Memo1->font();
        font.setPointSize(box.FontSize);
        form_.Memo1->setFont(font);
    }
}

void TForm2::Button2Click() {
    ChangeBoxFont(form_.layout().Boxes[kNotesBox]);
}

void TForm2::Button3Click() {
    accept();
}

void TForm2::Button4Click() {
    // The preview window's printer label follows at once (the base does it).
    const QString name = ChangePrinter();
    if (name.isEmpty())
        return;
    Label1->setText(name);
    Label1->adjustSize();
}

} // namespace tokki::print::hoshimi
