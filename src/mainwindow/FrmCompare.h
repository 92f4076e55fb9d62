#pragma once
// The differences between two codeplugs, or between the radio and what a write would send:
// a row a changed field under its block with a count for each block, a filter, and Copy,
// which puts the lines the command line prints on the clipboard. Where the window offers
// sources (File > Compare...), a button for each fills it with what that source gives.
#include "formats/text/DifferenceRows.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class CompareModel;

class FrmCompare : public QDialog {
    Q_OBJECT
public:
    // What the window shows: the two sides' names and the rows, and what it says when there
    // are none; which comparison it is (its title: Verify, Compare with radio; none for
    // Compare), and what to do when there are rows.
    struct Comparison {
        QString Left;
        QString Right;
        QList<DifferenceRows::Row> Rows;
        QString EqualText;
        QString Title;
        QString Advice;
    };
    // A source offered by a button; it gives nothing when it was cancelled or failed (having
    // said why).
    struct Source {
        QString Caption;
        QString Name; // the button's objectName
        std::function<std::optional<Comparison>()> Make;
    };

    explicit FrmCompare(QWidget* parent = nullptr);
    ~FrmCompare() override;

    void Show(const Comparison& comparison);
    void SetSources(const QList<Source>& sources);

    // The lines of the rows the filter lets through, in the order the command line prints them.
    QStringList ShownLines() const;
    // Each group's header text and its rows' places, values and lines as shown (tests).
    QList<DifferenceRows::Row> ShownRows() const;

    QLabel* LabelSources = nullptr;
    QList<QPushButton*> SourceButtons;
    QLabel* LabelSummary = nullptr;
    QLineEdit* TextFilter = nullptr;
    QTreeView* ListDifferences = nullptr;
    QPushButton* CommandCopy = nullptr;
    QPushButton* CommandClose = nullptr;

    // The size the window opens with when none is kept.
    static constexpr int kDefaultWidth = 860;
    static constexpr int kDefaultHeight = 560;

protected:
    void done(int result) override;

private:
    void ApplyFilter();
    void ShowSummary();
    void CopyLines();
    void RestoreSize();

    CompareModel* Model = nullptr;
    QWidget* SourceRow = nullptr;
    Comparison Shown;
};
