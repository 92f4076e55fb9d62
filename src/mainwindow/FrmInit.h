#pragma once
// The factory-frequency dialog: edits the "FactoryFres" option of "mysetup.ini". No
// command opens it.
#include <QDialog>

class QCheckBox;
class QPushButton;

class FrmInit : public QDialog {
    Q_OBJECT
public:
    explicit FrmInit(QWidget* parent = nullptr);

    void CommandOK_Click();

    QCheckBox* Check1 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;
};
