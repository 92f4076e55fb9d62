#pragma once
// An older set-up dialog: a connection guide, the port choice and a handshake test of
// cable and radio. Nothing in the program opens it.
#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class SerialComm;

class LoadFrmLink : public QDialog {
    Q_OBJECT
public:
    explicit LoadFrmLink(QWidget* parent = nullptr);
    ~LoadFrmLink() override;

    bool initComm2();
    void WriteLink2();
    static bool IsLink2(const QByteArray& received);

    QPlainTextEdit* Text1;
    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton* Command1;
    QPushButton* Command2;
    SerialComm* MSComm1;
    QTimer* ReShowComPortTimer;
    QTimer* LinkWaitTimer;
    QTimer* EndTimer;

protected:
    void done(int result) override;

private:
    void ListPorts();
    void Combo1_Click();
    void Command1_Click();
    void MSComm1_OnComm();
};
