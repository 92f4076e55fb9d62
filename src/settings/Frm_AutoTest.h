#pragma once
// The factory production export: builds the radio image and writes it as an ".EPM" file.
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

class Frm_AutoTest : public QDialog {
    Q_OBJECT
public:
    explicit Frm_AutoTest(QWidget* parent = nullptr);
    ~Frm_AutoTest() override;

    void done(int result) override;

    std::array<QCheckBox*, 12> Check1{};
    QPushButton* Command1 = nullptr; // export
    QPushButton* Command2 = nullptr; // cancel

private:
    void SaveAutoTestChecks();
    void Command1_Click();
};
