#pragma once
// The language dialog: switches the texts of the program between English and Chinese for
// the rest of the run (the next start chooses by the system locale again).
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class FrmLanguage : public QDialog {
    Q_OBJECT
public:
    explicit FrmLanguage(QWidget* parent = nullptr);

    // The main window sets this to show its texts in the language OK chose.
    static inline std::function<void()> LanguageChangedHook;

    void CommandOK_Click();

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;
};
