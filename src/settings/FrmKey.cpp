/*
 * Edits the key codes in Codeplug::OptionsMain directly: twelve mode-key lists (P1-P6 in each of
 * two frames) and four shortcut-key lists. Codes become names through KeyCodeToName and names go
 * back to codes through KeyNameToCode. Form_Load sets the texts, fills the lists, selects each
 * stored code by its name and has Shown remember the screen. OK converts and writes back only the
 * lists the user changed.
 */
#include "settings/FrmKey.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One past the sixteen named codes; KeyCodeToName gives "NULL" for it, so the mode lists end with
// "NULL".
constexpr int kNullCode = 17;

QComboBox* newCombo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}
} // namespace

QString FrmKey::KeyCodeToName(int code) {
    // Codes 0, 17 and anything out of range all show as "NULL".
    if (code >= 1 && code <= 16)
        return CodeplugText::KeyName(code);
    return QStringLiteral("NULL");
}

Integer FrmKey::KeyNameToCode(const QString& name) {
    // The name is normalised first, then compared for codes 1 to 17 in order; the first match
    // wins.
    const QString text = ModShowFreFun::FixStrToText(name);
    for (int code = 1; code <= kNullCode; ++code)
        if (text == CodeplugText::KeyName(code))
            return Integer(code);
    return 0;
}

void FrmKey::FillKeyCombo(QComboBox* source, QComboBox* target) {
    // Copies item texts by position, overwriting items the target already has and appending the
    // rest. Target items past the source's count stay.
    for (int i = 0; i < source->count(); ++i) {
        if (i < target->count())
            target->setItemText(i, source->itemText(i));
        else
            target->addItem(source->itemText(i));
    }
}

FrmKey::FrmKey(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmKey"));
    auto* top = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    top->addLayout(modes);
    for (int frame = 0; frame < 2; ++frame) {
        Frame1[frame] = new QGroupBox(this);
        Frame1[frame]->setObjectName(QStringLiteral("Frame1_%1").arg(frame));
        auto* grid = new QGridLayout(Frame1[frame]);
        for (int k = 0; k < 6; ++k) {
            // i = frame * 6 + k. k % 3 is the row and k / 3 the column, so frame 1 with k = 4 is
            // Combo1[10], labelled P5, at row 1, column 1.
            const int i = frame * 6 + k;
            Combo1[i] = newCombo(Frame1[frame], QStringLiteral("Combo1_%1").arg(i));
            Label2[i] = new QLabel(QStringLiteral("P%1").arg(k + 1), Frame1[frame]);
            Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
            SettingsForms::AddRow(grid, k % 3, k / 3, Label2[i], Combo1[i]);
        }
        modes->addWidget(Frame1[frame]);
    }
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* shortcuts = new QGridLayout(Frame2);
    const char* shortcutNames[] = {"PA", "PB", "PC", "PD"};
    for (int j = 0; j < 4; ++j) {
        Combo2[j] = newCombo(Frame2, QStringLiteral("Combo2_%1").arg(j));
        Label1[j] = new QLabel(QString::fromLatin1(shortcutNames[j]), Frame2);
        Label1[j]->setObjectName(QStringLiteral("Label1_%1").arg(j));
        SettingsForms::AddRow(shortcuts, j, 0, Label1[j], Combo2[j]);
    }
    modes->addWidget(Frame2);

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);
    connect(CommandOK, &QPushButton::clicked, this, &FrmKey::CommandOK_Click);

    (new EditKeyFilter(this))->enterMovesFocusIn(this);
    Form_Load();
}

void FrmKey::Form_Load() {
    SetKeyLanguage();
    InitKeyLists();
    ShowKeyData();
    Shown.Remember(this);
}

void FrmKey::SetKeyLanguage() {
    setWindowTitle(ModFunLang::GetLangText(5000));
    Frame1[0]->setTitle(ModFunLang::GetLangText(5008) + QStringLiteral(" 1"));
    Frame1[1]->setTitle(ModFunLang::GetLangText(5008) + QStringLiteral(" 2"));
    Frame2->setTitle(ModFunLang::GetLangText(5007));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmKey::InitKeyLists() {
    // "CAL" is never offered; the shortcut keys get neither "A/B" nor "NULL".
    QStringList modeNames;
    for (int code = 1; code <= kNullCode; ++code)
        if (KeyCodeToName(code) != QLatin1String("CAL"))
            modeNames << KeyCodeToName(code);
    SettingsForms::FillCombo(Combo1[0], modeNames);
    QStringList shortcutNames;
    // Starting at 2 and stopping at 16 keeps out code 1 and the "NULL" of code 17.
    for (int code = 2; code <= 16; ++code)
        if (KeyCodeToName(code) != QLatin1String("CAL"))
            shortcutNames << KeyCodeToName(code);
    SettingsForms::FillCombo(Combo2[0], shortcutNames);
    // Only the first list of each kind is built from names; the others are copied from it.
    for (int i = 1; i < 12; ++i)
        FillKeyCombo(Combo1[0], Combo1[i]);
    for (int j = 1; j < 4; ++j)
        FillKeyCombo(Combo2[0], Combo2[j]);
}

void FrmKey::ShowKeyData() {
    const OptionsRecord& options = Codeplug::OptionsMain;
    // A mode key whose name isn't in its list falls back to "NULL"; a shortcut key falls back to
    // nothing.
    for (int i = 0; i < 12; ++i)
        ModPubFun::SelectComboByText(Combo1[i], KeyCodeToName(options.ModeKeyCodes[i]),
                                     QStringLiteral("NULL"));
    for (int j = 0; j < 4; ++j)
        ModPubFun::SelectComboByText(Combo2[j], KeyCodeToName(options.ShortcutKeyCodes[j]), QString());
}

void FrmKey::CommandOK_Click() {
    // A key the user left as shown keeps its code, also one its list does not offer ("CAL",
    // "A/B" or "NULL" for a shortcut key, a code a radio gave past the list).
    OptionsRecord& options = Codeplug::OptionsMain;
    // Each list is judged on its own, so changing P3 rewrites only ModeKeyCodes[2].
    for (int i = 0; i < 12; ++i)
        if (Shown.Changed({Combo1[i]}))
            options.ModeKeyCodes[i] = KeyNameToCode(Combo1[i]->currentText());
    for (int j = 0; j < 4; ++j)
        if (Shown.Changed({Combo2[j]}))
            options.ShortcutKeyCodes[j] = KeyNameToCode(Combo2[j]->currentText());
    accept();
}
