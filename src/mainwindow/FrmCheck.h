#pragma once
// The findings of the check of the codeplug (Program > Check, and before a write where the user
// asked for it): a row a finding with its severity, place and message, its advice below the
// list, a filter. A double-click on a row asks to go to its place (the channel in the grid, or
// the dialog that holds the field). Before a write the window asks whether to go on; a warning
// never blocks it.
#include "check/CodeplugCheck.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class FrmCheck : public QDialog {
    Q_OBJECT
public:
    explicit FrmCheck(QWidget* parent = nullptr);

    void Show(const QList<CodeplugCheck::Finding>& findings);
    // The window asks before a write: "Write anyway" accepts it, Cancel and Esc do not.
    void AskBeforeWrite();
    // Where a double-click goes: the place of the finding ("channels.7.rx").
    std::function<void(const QString& place)> GoTo;

    // The places of the rows the filter lets through, in order (tests).
    QStringList ShownPlaces() const;

    QLabel* LabelSummary = nullptr;
    QLineEdit* TextFilter = nullptr;
    QTreeWidget* ListFindings = nullptr;
    QLabel* LabelAdvice = nullptr;
    QPushButton* CommandWrite = nullptr;
    QPushButton* CommandClose = nullptr;

private:
    void ApplyFilter();
    void ShowAdvice();
    void Activate();

    QList<CodeplugCheck::Finding> Findings;
};
