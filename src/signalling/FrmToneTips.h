#pragma once
// The tone tips editor: the eight roger-beep melodies, one tab each, edited in place in the
// document (every accepted choice is stored at once), drawn as bars and played.
#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class ToneOutput;
namespace ModBeep {
class ToneTipPlayer;
}

class FrmToneTips : public QDialog {
    Q_OBJECT
public:
    // Plays through the output given (the speaker when none is).
    explicit FrmToneTips(QWidget* parent = nullptr, ToneOutput* output = nullptr);
    ~FrmToneTips() override;

    void LoadToneTipsFormText();
    void InitToneTipsLists();
    void ShowToneTipsData();
    void StopToneTipPlay();

    // Closing the dialog in any way ends the playing.
    void done(int result) override;

    QTabBar* TabStrip1 = nullptr;
    QFrame* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;         // repetitions
    QComboBox* Combo2 = nullptr;         // pause after each repetition
    std::array<QComboBox*, 14> Combo3{}; // frequency of each tone
    std::array<QComboBox*, 14> Combo4{}; // length of each tone
    QFrame* Picture1 = nullptr;
    QPushButton* Command1 = nullptr; // Play
    QPushButton* Command2 = nullptr; // Stop
    QPushButton* CommandClose = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label4{};
    std::array<QLabel*, 14> Label5{};

    // The tone tip shown, 1 to 8: the selected tab.
    int CurrentToneTip = 1;
    ModBeep::ToneTipPlayer* Player = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void TabStrip1_Click(int index);
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Combo3_Click(int tone, int index);
    void Combo4_Click(int tone, int index);
    void Command1_Click();
};
