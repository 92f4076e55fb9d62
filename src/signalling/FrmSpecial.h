#pragma once
// The special-call composer of the five-tone editor: a message call, an ANI call or a PTT-ID
// call, composed into the editor's code list or into one of its PTT-ID code boxes.
#include "core/Codeplug.h"
#include "platform/widgets/SettingsForms.h"

#include <QDialog>
#include <array>

class Frm5Tone;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmSpecial : public QDialog {
    Q_OBJECT
public:
    // Where the next composed call goes: 0 the code list, 1 the PTT-ID begin code, 2 the
    // PTT-ID end code; any other value composes nothing.
    static inline Integer SpecialCallMode = 0;

    // The editor that opened it: its grid, own ID and PTT-ID boxes are read and written.
    explicit FrmSpecial(Frm5Tone* owner);

    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    std::array<QComboBox*, 2> Combo1{}; // code-list entry, call type
    QGroupBox* Frame2 = nullptr;        // message call
    std::array<QLineEdit*, 2> Text1{};  // ID of the message call, ID of the ANI call
    std::array<QLabel*, 2> Label2{};
    QLineEdit* Text2 = nullptr; // message
    QLabel* Label3 = nullptr;
    QGroupBox* Frame3 = nullptr; // never shown
    QComboBox* Combo2 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* Frame4 = nullptr; // ANI call
    QComboBox* Combo3 = nullptr; // separator digit
    QLabel* Label5 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    // An ID box is left: an ID under 5 characters is refused.
    void Text1_LostFocus(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void InitSpecialLists();
    void ResetSpecialFrames();
    void Combo1_Click(int index);
    void CommandOK_Click();

    Frm5Tone* Owner;
    SettingsForms::ShownControls ShownSeparator;
};
