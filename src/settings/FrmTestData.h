#pragma once
// The radio's factory test values, kept in memory and in ".ted" files.
#include "settings/ModTestData.h"
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmTestData : public QDialog {
    Q_OBJECT
public:
    explicit FrmTestData(QWidget* parent = nullptr);

    // The text's value held to minValue..maxValue and written back in the same radix
    // ("Hex", "Oct", anything else decimal). Text that is not a number counts as 0.
    static QString ClampNumberText(const QString& text, std::int32_t minValue, std::int32_t maxValue,
                                   const QString& radix);

    std::array<QLineEdit*, 23> Text1{};
    std::array<QLabel*, 23> Label1{};
    QGroupBox* Frame1 = nullptr;
    std::array<QPushButton*, 2> Command1{}; // Load, Save
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    ModTestData::TestValues TestDataWork{};

private:
    void LoadTestDataFormText();
    void ShowTestData();
    void GetTestDataFromScreen();
    void Text1_Change(int index);
    void LoadClick();
    void SaveClick();
    void CommandOK_Click();
    void ShowTedError(ModTestData::TedResult result, const QString& fileName, const QString& reason);

    QString fileFilter_;
};
