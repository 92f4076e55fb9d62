#pragma once
// The DTMF settings of the data file: sixteen code memories, the PTT-ID, kill and stun codes,
// the own ID and the timing values (of which only the digit duration goes to the radio).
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

class FrmDTMF : public QDialog {
    Q_OBJECT
public:
    explicit FrmDTMF(QWidget* parent = nullptr);

    // Text2 boxes 0..ComposerTargets-1 (code memories, PTT-ID codes) take a composed call.
    static constexpr int ComposerTargets = 18;
    // The code box (Text2 index) that last had the focus; 0 until one has. The special-call
    // composer writes its code there.
    int CodeBoxIndex = 0;

    QGroupBox* Frame1 = nullptr;
    // 0..15 code memories M1..M16, 16/17 PTT-ID begin/end, 18/19 kill/stun.
    std::array<QLineEdit*, 20> Text2{};
    std::array<QLabel*, 20> Label1{};
    QLineEdit* Text3 = nullptr; // own ID
    // 1 ANI, 2 digit duration, 3 PTT-ID mode (hidden), 5 separator, 6 group code, 7 decode
    // response, 8..12 timing; 0, 4 and 13 are hidden and hold nothing.
    std::array<QComboBox*, 14> Combo1{};
    std::array<QLabel*, 14> Label3{};
    QLabel* Label2 = nullptr; // input hint
    QCheckBox* Check1 = nullptr;
    QPushButton* CommandSpecial = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    // The block as it was when the dialog opened; OK writes the fields the user changed into
    // a copy of it and stores that.
    DtmfData DtmfWork;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void InitDTMFLists();
    void ShowDTMFData();
    void Combo1_Click(int index);
    void Text2_GotFocus(int index);
    void Text3_GotFocus();
    void Text3_LostFocus();
    void CommandOK_Click();
    void CommandSpecial_Click();
    void StoreDTMFData();

    SettingsForms::ShownControls Shown; // the record as shown, for what OK keeps
    QString OwnIdOnFocus;               // the ID as it was when its box got the focus
};
