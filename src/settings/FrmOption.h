#pragma once
// The radio's general options. Works on OptionsWork; OK copies it into OptionsMain.
#include "core/Codeplug.h"
#include "platform/widgets/SettingsForms.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmOption : public QDialog {
    Q_OBJECT
public:
    explicit FrmOption(QWidget* parent = nullptr);

    std::array<QComboBox*, 31> Combo1{};
    std::array<QLabel*, 31> Label1{};
    std::array<QCheckBox*, 1> Check1{};
    QLineEdit* Text2 = nullptr;
    std::array<QLineEdit*, 8> Text1{};
    QLabel* Label2 = nullptr;
    std::array<QGroupBox*, 7> Frame3{}; // 1..6
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

private:
    void Form_Load();
    void LoadLanguageText();
    void InitOptionLists();
    void ShowOptionData();
    void RefreshCheckEnable();
    void RefreshOptionEnables();
    void Combo1_Click(int index);
    void Check1_Click(int index);
    void CommandOK_Click();

    bool FormLoaded = false;
    SettingsForms::ShownControls Shown; // the record as loaded, for what OK keeps
    QString PasswordExtraChars;         // characters other than digits the stored password holds
};
