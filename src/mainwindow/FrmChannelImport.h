#pragma once
// The last step of File > Import channels: what the list would change (channels set, added,
// cleared; warnings), or every problem that refuses it, with the "Replace" choice. OK is
// offered only for a list that can be taken; nothing is stored here.
#include "formats/csv/ChannelCsv.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class FrmChannelImport : public QDialog {
    Q_OBJECT
public:
    // read gives the import of the chosen file with the options; first is its merge by
    // Location, already read.
    using Reader = std::function<ChannelCsv::ImportResult(const ChannelCsv::ImportOptions&)>;
    FrmChannelImport(Reader read, ChannelCsv::ImportResult first, QWidget* parent = nullptr);

    // The import the dialog shows, for the options chosen now.
    const ChannelCsv::ImportResult& Result() const { return Shown; }

    QLabel* Label1 = nullptr; // what the list below is
    QPlainTextEdit* Text1 = nullptr;
    QCheckBox* CheckReplace = nullptr;
    QLabel* Label2 = nullptr;       // what Replace does
    QCheckBox* CheckFrom = nullptr; // place the rows in order from the channel of SpinFrom
    QSpinBox* SpinFrom = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

private:
    void CheckReplace_Click();
    void ReadAgain();
    void ShowResult();

    Reader Read;
    ChannelCsv::ImportResult Shown;
};
