#pragma once
// The scan settings of the data file (never sent to the radio).
#include "core/Codeplug.h"
#include "platform/widgets/SettingsForms.h"
#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class FrmScan : public QDialog {
    Q_OBJECT
public:
    explicit FrmScan(QWidget* parent = nullptr);

    void InitRevertList();

    std::array<QComboBox*, 13> Combo1{};
    std::array<QLabel*, 13> Label1{};
    QCheckBox* Check1 = nullptr;
    QComboBox* Combo2 = nullptr; // hidden: the full revert list
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    // The dialog's copy of the record.
    ScanRecord ScanWork;

private:
    void Form_Load();
    void LoadScanFormText();
    void InitScanLists();
    void ShowScanData();
    void SetScanControlsEnabled();
    void Combo1_Click(int index);
    void CommandOK_Click();
    int RevertPosition() const;
    void SelectRevert(int position);

    std::vector<int> RevertOffered;     // full-list positions of the items of Combo1(6)
    SettingsForms::ShownControls Shown; // the record as loaded, for what OK keeps
    bool Loading = false;
};
