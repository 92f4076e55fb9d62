/*
 * Declares the dialog class: the constructor sets it up, the two public setters reapply captions
 * and the stored password, and OK is handled privately.
 */
#pragma once
// Asks for the radio's programming password.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmPassWord : public QDialog {
    Q_OBJECT
public:
    explicit FrmPassWord(QWidget* parent = nullptr);

    void SetPassWordLanguage();
    void SetPassWordText();

    QLineEdit* Text1;
    QLabel* Label1;
    QPushButton* CommandOK;
    QPushButton* CommandCancel;

private:
    void CommandOK_Click();
};
