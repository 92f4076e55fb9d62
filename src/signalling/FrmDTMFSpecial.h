#pragma once
// Composes an ANI call for the DTMF dialog: a three-digit code, the separator and the own ID
// shown there, written into the DTMF dialog's code box that last had the focus.
#include <QDialog>
#include <array>

class FrmDTMF;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmDTMFSpecial : public QDialog {
    Q_OBJECT
public:
    explicit FrmDTMFSpecial(FrmDTMF* dtmf);

    std::array<QComboBox*, 1> Combo1{}; // call type: "ANI"
    QLabel* Label1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr; // the three-digit code
    QLabel* Label2 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Combo1_Click(int index);
    void Text1_LostFocus();
    void CommandOK_Click();

    FrmDTMF* Dtmf;
};
