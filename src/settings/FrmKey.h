#pragma once
// The programmable keys: P1-P6 of both key modes and the shortcut keys PA-PD.
#include "core/Codeplug.h"
#include "platform/widgets/SettingsForms.h"
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class FrmKey : public QDialog {
    Q_OBJECT
public:
    explicit FrmKey(QWidget* parent = nullptr);

    // Codes 1-16 have names; anything else is "NULL". Unknown names give 0.
    static QString KeyCodeToName(int code);
    static Integer KeyNameToCode(const QString& name);
    static void FillKeyCombo(QComboBox* source, QComboBox* target);

    std::array<QGroupBox*, 2> Frame1{};
    QGroupBox* Frame2 = nullptr;
    std::array<QComboBox*, 12> Combo1{}; // ModeKeyCodes
    std::array<QComboBox*, 4> Combo2{};  // ShortcutKeyCodes
    std::array<QLabel*, 12> Label2{};
    std::array<QLabel*, 4> Label1{};
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

private:
    void Form_Load();
    void SetKeyLanguage();
    void InitKeyLists();
    void ShowKeyData();
    void CommandOK_Click();

    SettingsForms::ShownControls Shown; // the codes as loaded, for what OK keeps
};
