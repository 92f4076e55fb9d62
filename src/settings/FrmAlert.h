#pragma once
// The emergency alarm settings of the data file (never sent to the radio).
#include "core/Codeplug.h"
#include "platform/widgets/SettingsForms.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class FrmAlert : public QDialog {
    Q_OBJECT
public:
    explicit FrmAlert(QWidget* parent = nullptr);

    std::array<QComboBox*, 10> Combo1{};
    std::array<QLabel*, 10> Label1{};
    std::array<QComboBox*, 2> Combo2{};
    std::array<QLabel*, 2> Label2{};
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    // The dialog's copy of the record.
    AlertRecord AlertWork;

private:
    void Form_Load();
    void LoadAlertFormText();
    void InitAlertLists();
    void InitEmergencyChannelList();
    void ShowAlertData();
    void BuildIdCodeList();
    void Combo1_Click(int index);
    void Check1_Click();
    void CommandOK_Click();

    SettingsForms::ShownControls Shown; // the record as loaded, for what OK keeps
};
