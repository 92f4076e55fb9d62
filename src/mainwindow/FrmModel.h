#pragma once
// The band and model dialog: shows the model and switches between the two bands of the
// radio, which replaces the document by the new band's defaults.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class FrmModel : public QDialog {
    Q_OBJECT
public:
    explicit FrmModel(QWidget* parent = nullptr);

    void Combo1_Click(int index);
    void CommandOK_Click();

    std::array<QComboBox*, 2> Combo1{}; // 0 model, 1 band
    std::array<QLabel*, 2> Label1{};
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;
};
