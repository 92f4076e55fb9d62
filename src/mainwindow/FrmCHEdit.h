#pragma once
// The channel editor: edits one channel (ModMain::CurrentChannelNumber) on the copy
// Codeplug::ChannelEditBuffer and stores, adds or deletes it on OK.
#include "platform/widgets/SettingsForms.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class FrmCHEdit : public QDialog {
    Q_OBJECT
public:
    explicit FrmCHEdit(QWidget* parent = nullptr);
    ~FrmCHEdit() override;

    // The main window sets this to redraw the channel's row of its grid once OK stored it.
    static inline std::function<void(int channelNo)> ChannelStoredHook;

    // Record to controls and back.
    void LoadChannelData();
    void ShowChannelData();
    void ChannelData_Save();
    QString Check_DefindCTCSS(const QString& text) const;
    void ModifyUFreData(int channelNo);
    void AddNewUFreData(int channelNo);
    static QString CalcTxFreqText(const QString& rxText, int direction, const QString& offsetText);

    void DisableChannelControls();
    void EnableChannelControls();
    void RefreshTalkaroundEnable();
    void RefreshSquelchModeLists();

    // Event handlers; code that changes a selection calls them as a user action would.
    void Text1_Change(int index);
    void Check4_Click(int index);
    void Combo1_Click(int index);
    void CommandOK_Click();
    void CommandCancel_Click();
    void Text1_LostFocus(int index);
    void Text2_LostFocus();
    void Combo2_LostFocus();

    // Controls, named as in the design; arrays keep their indexes.
    std::array<QLineEdit*, 11> Text1{};
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo2 = nullptr;
    std::array<QComboBox*, 15> Combo1{};
    std::array<QComboBox*, 4> Combo3{};
    std::array<QComboBox*, 3> Combo4{};
    std::array<QLabel*, 4> Label1{};
    std::array<QLabel*, 15> Label2{};
    QLabel* Label3 = nullptr;
    QCheckBox* Check1 = nullptr;
    std::array<QCheckBox*, 2> Check2{};
    QCheckBox* Check3 = nullptr;
    std::array<QCheckBox*, 2> Check4{};
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadChannelFormText();
    void InitChannelLists();
    void OffsetCheck();
    void DeriveTxFromTxBox();
    void SetDirection(int direction);
    // Selection and check changes from code, raising the Click logic as a user action does.
    void SetComboIndex(QComboBox* combo, int index);
    void SetComboText(QComboBox* combo, const QString& text);
    void SetCheckValue(QCheckBox* box, int value);
    void RaiseComboClick(QComboBox* combo);
    void RaiseCheckClick(QCheckBox* box);
    bool IsShown(const QWidget* w) const;
    void SetEnabledIfShown(bool enabled);
    bool FrequenciesEdited() const;
    // OK cannot go on without an RX frequency: the message for a missing one, the focus in its box.
    void RxFrequencyNeeded();

    QWidget* HiddenHolder = nullptr;    // holds the controls that are never seen
    SettingsForms::ShownControls Shown; // the record as loaded, for what OK keeps
    bool InFocusHandler = false;
};
