#pragma once
// The five-tone signalling editor: the system settings beside the tone-standard panel, the
// eight special-function records, the PTT-ID begin and end codes and the list of 100 codes.
// It works on SettingsWork, a copy of the whole settings record taken when it opens, and
// hands the copy to the document on OK.
//
// The code list's rows 1-100 are the entries, under the header row; column 0 holds the entry
// numbers 0-99, column 1 the special-call type, then code, standard, period and name.
#include "core/Codeplug.h"
#include "platform/widgets/SettingsForms.h"

#include <QDialog>
#include <array>

class FlexGrid;
class GridCellEditors;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class Frm5Tone : public QDialog {
    Q_OBJECT
public:
    explicit Frm5Tone(QWidget* parent = nullptr);
    ~Frm5Tone() override;

    static constexpr int kGridRows = 101;  // with the header row
    static constexpr int kGridCols = 6;    // with the entry numbers
    static constexpr int kOwnIdLength = 5; // characters of an own ID the user types

    // Pages: the settings with the records and PTT-ID codes, and the code list.
    QTabWidget* TabPages = nullptr;
    QPlainTextEdit* Text1 = nullptr; // the tone-standard panel, beside both pages

    // System settings: Combo1[1] to Combo1[10] and their captions Label1[1] to Label1[10];
    // Label1[0] names the own ID Text2.
    QLineEdit* Text2 = nullptr;
    std::array<QComboBox*, 11> Combo1{};
    std::array<QLabel*, 11> Label1{};
    QCheckBox* Check1 = nullptr;

    // Special-function records.
    QGroupBox* Frame3 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Combo6 = nullptr;
    std::array<QComboBox*, 2> Combo7{};
    std::array<QLabel*, 4> Label4{};
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text7 = nullptr;

    // PTT-ID begin (0) and end (1) codes.
    std::array<QGroupBox*, 2> Frame1{};
    std::array<QLabel*, 2> Label2{};
    std::array<QLineEdit*, 2> Text4{};
    std::array<QLabel*, 2> LabelStandard{};
    std::array<QComboBox*, 2> Combo4{};
    std::array<QLabel*, 2> LabelPeriod{};
    std::array<QComboBox*, 2> Combo5{};
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

    // Code list with its in-place editors: code, standard, period, name.
    FlexGrid* MSHFlexGrid1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text6 = nullptr;
    QPushButton* Command1 = nullptr;

    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;

    // Number 1-8 of the special-function record on screen; 0 before the first is shown.
    Integer InfoCodeShown = 0;
    // The own ID before its last accepted change.
    QString PreviousOwnId;
    // False while the form loads: grid events do nothing.
    bool FormReady = false;

    // The cell whose edit is open (an editor over it, or a column without one); 0, 0 when
    // no cell is open.
    int EditRow() const;
    int EditCol() const;

    // Sets a PTT-ID code box from the program: it may hold more than the 24 characters the
    // user can type (a composed message call fills the whole code).
    void SetPttIdText(int index, const QString& text);

    // n characters of s from start (1-based), each "E" read as the tone before it.
    static QString Mid5ToneNoE(const QString& s, int start, int n);
    void ShowToneStandardInfo(const QString& name);
    void ShowToneData();
    void SaveToneBaseData();
    void RebuildCodesForOwnId();
    void SaveInfoCode(int n);
    void ShowInfoCode();
    bool IsInfoKillStunWakenOK();
    void SaveGridRow(int row, int col);
    // Code-list entry of grid row 1-100 given a code (used) or none. An entry put to use
    // takes the standard, period and name its row shows.
    void MarkEntryUsed(int row, bool used);
    // The own ID box is left: a short ID is refused, a new one rebuilds the codes built on it.
    void Text2_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSettingsPage(QWidget* page);
    void BuildCodeListPage(QWidget* page);
    void InstallKeyFilters();
    void Form_Load();
    void LoadFormText();
    void InitComboLists();
    void InitCodeGrid();
    void ShowCodeRow(int n);
    void ShowPttIdFrame(int i);
    // Leaving the own ID box refuses an ID shorter than 5 characters, and a longer one the user
    // typed; a longer stored one left as it was shown passes silently. OK takes only 5.
    bool OwnIdMayBeLeft() const;
    void AcceptOwnIdChange();
    void FocusOwnId();
    void EndGridEdit();
    void OpenCellEditor(int row, int col);
    void RememberPeriodBeforeStandard(int row);
    bool GridEditorKey(QObject* editor, int key);

    void Combo1_Click(int index);
    void Combo2_Click();
    void Combo4_Click(int index);
    void Combo6_Click();
    void Combo7_Click(int index);
    void Text4_LostFocus(int index);
    void MSHFlexGrid1_EnterCell();
    void MSHFlexGrid1_DblClick();
    void Command1_Click();
    void OpenSpecialCall(int mode);
    void CommandOK_Click();

    GridCellEditors* Grid = nullptr;
    // The period of the row whose standard is being edited, as that edit began (the cell opened
    // or last committed): a standard chosen proposes its period at once, and Esc, which drops
    // the choice, takes the proposal back.
    struct RowPeriod {
        int row = 0;
        QString text;
        Byte units = 0;
    };
    RowPeriod PeriodBeforeStandard;
    // What the settings and PTT-ID controls, and the record's controls, showed when last
    // filled from the working copy.
    SettingsForms::ShownControls ShownSettings;
    SettingsForms::ShownControls ShownRecord;
    // Longest text a PTT-ID box takes: 24 typed, or what the program put there.
    std::array<int, 2> PttIdLimit{24, 24};
};
