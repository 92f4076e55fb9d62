#pragma once
// The contact-book editor: 128 call IDs and names in a grid with an in-place editor, with
// import and export of the 1,792-byte contact-book file.
#include "core/Codeplug.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class FrmCommuBook : public QDialog {
    Q_OBJECT
public:
    explicit FrmCommuBook(QWidget* parent = nullptr);

    void GetBookData();
    void SetBookData();
    void ShowBookData();
    // False, after the message, when the file could not be read; the buffer is then unchanged.
    bool FreLoadBookFile();
    // False, after the message, when the file could not be written.
    bool FreSaveBookFile();

    void EnterCell();
    void CommitCell(int row, int col);
    void CommandOK_Click();
    void CommandInput_Click();
    void CommandOutput_Click();

    ContactBook BookBuffer{};

    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* CommandInput = nullptr;
    QPushButton* CommandOutput = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

private:
    void PlaceEditor();
    // Hides the editor with no cell open, so nothing of it is stored.
    void DropEditor();

    int CommittedRow = 0;
    int CommittedCol = 0;
    bool Loaded = false;
};
