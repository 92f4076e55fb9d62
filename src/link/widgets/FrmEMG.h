#pragma once
// Shows the radio information block read from the radio; display only.
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmEMG : public QDialog {
    Q_OBJECT
public:
    explicit FrmEMG(QWidget* parent = nullptr);

    void ShowByData();

    std::array<QComboBox*, 2> Combo1{};
    QPlainTextEdit* Text2;
    // 0 area code, 1 serial number, 2 production date, 3 maintenance date, 4 maintenance
    // reason, 5 RF firmware, 6 manufacture code, 7 user code, 8 dealer code, 9 stock date,
    // 10 sell date, 11 seller, 12 LCD firmware.
    std::array<QWidget*, 13> Text1{};
    QLabel* Label2;
    std::array<QLabel*, 15> Label1{};
    QGroupBox* Frame1;
    QPushButton* CommandClose;
    QPushButton* CommandHelp;

private:
    void SetCaptions();
};
