#pragma once
// The 2-tone settings of the data file (never sent to the radio): the code list channels refer
// to by number, edited in a grid, the encode times, and the decode sequence with its tones A-D.
// The dialog works on SettingsWork, a copy of the whole settings record; OK puts it back.
#include "platform/widgets/SettingsForms.h"

#include <QDialog>
#include <array>

class FlexGrid;
class GridCellEditors;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Frm2Tone : public QDialog {
    Q_OBJECT
public:
    explicit Frm2Tone(QWidget* parent = nullptr);

    static constexpr int GridRows = 33; // the header row and the 32 entries
    static constexpr int GridCols = 4;  // number, tone 1, tone 2, name
    static constexpr int SequenceCount = 15;

    QTabWidget* SSTab1 = nullptr;
    FlexGrid* MSHFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr; // editor of the tone cells
    QLineEdit* Text3 = nullptr; // editor of the name cells
    // 0..2 tone times, 3 step, 4 the 0.0-25.0 time.
    std::array<QComboBox*, 5> Combo1{};
    std::array<QLabel*, 5> Label1{};
    QCheckBox* Check1 = nullptr; // side tone
    // 0 decode sequence, 1 decode response.
    std::array<QComboBox*, 2> Combo2{};
    std::array<QLabel*, 2> Label2{};
    std::array<QLineEdit*, 4> Text2{}; // tones A, B, C, D in Hz
    std::array<QLabel*, 4> Label3{};
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    // The cell entered last (0, 0 until one is).
    int EditRow = 0;
    int EditCol = 0;
    // False while the dialog loads: the grid's events then do nothing.
    bool FormLoaded = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void LoadCaptions();
    void InitComboList();
    void InitGrid();
    void ShowTwoToneData();
    void SaveTwoToneData();
    void CheckToneText(QLineEdit* box);
    void EnableSequenceTones(int sequence);
    void Combo2_Click(int index);
    void Text2_LostFocus(int index);
    void MSHFlexGrid1_EnterCell();
    bool Text1_KeyPress(QKeyEvent* key);
    bool Text3_KeyPress(QKeyEvent* key);
    void CommandOK_Click();
    // Stores the text the user typed into the cell's editor into the cell and its entry.
    void SaveGridCell(int row, int col);
    bool ToneCellLocked(int row, int col) const;

    GridCellEditors* CellEditors = nullptr;
    // What the controls showed: only what the user changed is stored, so an OK without edits
    // keeps every stored value, those no list holds included.
    SettingsForms::ShownControls Shown;
};
