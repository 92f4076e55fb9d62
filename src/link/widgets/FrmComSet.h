#pragma once
// The choice of the serial port, re-listed every 3 s while the dialog is open, or a device
// path typed for a port the list misses.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class FrmComSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmComSet(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* LabelDevice; // the device of the selected port
    QLabel* LabelPath;
    QLineEdit* TextPath; // a device path typed for a port the list misses
    QPushButton* CommandOK;
    QPushButton* CommandCancel;
    QTimer* ReShowComPortTimer;

    int ChosenPort = 0;

    void ReShowComPortTimer_Timer();

private:
    void SelectPort(int firstPort, int port);
    void Combo1_Click();
    void CommandOK_Click();
    void ShowDevice();
};
