/*
 * Edits the contact book on a copy, BookBuffer, taken from Codeplug::DataHeaderMain.Contacts. The
 * grid shows one row per entry with its index, call ID and name. A single line edit, Text1, is
 * laid over whichever data cell is current. CommittedRow and CommittedCol name the cell the editor
 * holds: leaving that cell commits its text into BookBuffer, but only if it was edited. Only OK
 * copies the buffer back to the codeplug. Import replaces the buffer from a file of exactly
 * kContactBookSize bytes, and export writes the encoded buffer after committing the open cell.
 */
#include "mainwindow/FrmCommuBook.h"

#include "core/FieldRules.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "platform/MessageBox.h"
#include "platform/widgets/CharValidator.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/ItemViewKeys.h"
#include "platform/widgets/SettingsForms.h"

#include "platform/SafeFile.h"
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

namespace {

// Each rule gives its field's allowed characters and stored length; the name rule also supplies
// the capitals flag used for both fields.
const FieldRules::TextRule& kCallId = FieldRules::Rule(FieldRules::TextField::ContactCallId);
const FieldRules::TextRule& kName = FieldRules::Rule(FieldRules::TextField::ContactName);

// The settings key of the folder last used for contact book files.
const QString kBookFolder = QStringLiteral("ContactBookFolder");

// A value shorter than its field is followed by one NUL, then blanks.
QString FieldText(const QString& value, int length, bool emptyGetsTwoNuls) {
    // A value of "AB" in a field of 6 becomes "AB", a NUL, then 3 blanks. A value of full length
    // gets no NUL, and a longer one is cut. An empty value starts as one NUL; a call ID gets a
    // second NUL, a name does not, and both are then padded with blanks.
    QString t = value.isEmpty() ? QString(QChar(0)) : value;
    if (t.size() < length && (!value.isEmpty() || emptyGetsTwoNuls))
        t += QChar(0);
    return t.leftJustified(length, QLatin1Char(' '), true);
}

} // namespace

FrmCommuBook::FrmCommuBook(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCommuBook"));
    // Row 0 holds the titles and is hidden, so entry i sits in row i + 1.
    MSFlexGrid1 = new NoTypeToFind<QTableWidget>(kBookEntries + 1, 3, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // Row 0 holds the column titles; the header shows them so that they stay in view while
    // the rows scroll.
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setRowHidden(0, true);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 8);
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    const int widths[] = {40, 80, 120};
    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setColumnWidth(c, widths[c]);
    // Wide enough for the three fixed columns, the frame and the vertical scroll bar side by side.
    MSFlexGrid1->setMinimumWidth(widths[0] + widths[1] + widths[2] + 2 * MSFlexGrid1->frameWidth() +
                                 MSFlexGrid1->verticalScrollBar()->sizeHint().width());
    MSFlexGrid1->setMinimumHeight(360);

    // As a child of the viewport, the editor is placed in the same coordinates that visualItemRect
    // returns. It does not move by itself, which is why the scroll bars are connected to
    // PlaceEditor.
    Text1 = new QLineEdit(MSFlexGrid1->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    // Call IDs hold digits only; names capital letters, digits and blanks.
    auto allowed = [this] { return CommittedCol == 1 ? kCallId.Characters : kName.Characters; };
    Text1->setValidator(new CharValidator(
        allowed, kName.Capitals, [this] { return Text1->maxLength(); }, this));
    Text1->setFrame(false);
    Text1->setAlignment(Qt::AlignCenter);
    auto* keys = new EditKeyFilter(this);
    EditKeyFilter::TextRule rule;
    rule.printable = [allowed](QChar c) { return EditKeyFilter::allowOnly(allowed(), kName.Capitals)(c); };
    keys->filterText(Text1, rule);
    // Esc leaves the editor: no cell is open, so the cell keeps its text and stores nothing.
    KeepEditorKeys(MSFlexGrid1, [this] {
        MSFlexGrid1->setFocus();
        DropEditor();
    });

    CommandInput = new QPushButton(this);
    CommandInput->setObjectName(QStringLiteral("CommandInput"));
    CommandOutput = new QPushButton(this);
    CommandOutput->setObjectName(QStringLiteral("CommandOutput"));
    for (QPushButton* b : {CommandInput, CommandOutput})
        b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MSFlexGrid1);
    QHBoxLayout* buttons = SettingsForms::AddOkCancelRow(this, layout, CommandOK, CommandCancel);
    buttons->insertWidget(0, CommandInput);
    buttons->insertWidget(1, CommandOutput);

    // Opening: grid events raised while the grid is built are ignored.
    Loaded = false;
    DropEditor();
    setWindowTitle(GetLangText(1800));
    CommandInput->setText(GetLangText(1802));
    CommandOutput->setText(GetLangText(1803));
    ModPubFun::SetOKCancelCaption(this);

    auto fixedItem = [this](int row, int col, const QString& text, const QColor& colour) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(colour);
        item->setBackground(palette().button());
        item->setFlags(Qt::ItemIsEnabled);
        MSFlexGrid1->setItem(row, col, item);
    };
    fixedItem(0, 0, GetLangText(3007), QColor(0, 0, 155));
    fixedItem(0, 1, QStringLiteral("Call ID"), QColor(0, 0, 155));
    fixedItem(0, 2, GetLangText(1801), QColor(0, 0, 155));
    // The header shows copies of row 0's title items, which stay in view while row 0 is hidden.
    for (int col = 0; col < 3; ++col)
        MSFlexGrid1->setHorizontalHeaderItem(col, MSFlexGrid1->item(0, col)->clone());
    for (int row = 1; row <= kBookEntries; ++row) {
        // The index column holds display-only items; EnterCell never opens the editor on column 0.
        fixedItem(row, 0, QString(), QColor(0, 0, 255));
        for (int col = 1; col < 3; ++col) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            MSFlexGrid1->setItem(row, col, item);
        }
    }
    GetBookData();
    ShowBookData();
    Loaded = true;

    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, &FrmCommuBook::EnterCell);
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &FrmCommuBook::EnterCell);
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &FrmCommuBook::PlaceEditor);
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FrmCommuBook::PlaceEditor);
    connect(CommandOK, &QPushButton::clicked, this, &FrmCommuBook::CommandOK_Click);
    connect(CommandInput, &QPushButton::clicked, this, &FrmCommuBook::CommandInput_Click);
    connect(CommandOutput, &QPushButton::clicked, this, &FrmCommuBook::CommandOutput_Click);
}

void FrmCommuBook::GetBookData() {
    BookBuffer = Codeplug::DataHeaderMain.Contacts;
}

void FrmCommuBook::SetBookData() {
    Codeplug::DataHeaderMain.Contacts = BookBuffer;
}

void FrmCommuBook::ShowBookData() {
    for (int i = 0; i < kBookEntries; ++i) {
        MSFlexGrid1->item(i + 1, 0)->setText(QString::number(i));
        MSFlexGrid1->item(i + 1, 1)->setText(ModShowFreFun::FixStrToText(BookBuffer[i].CallId));
        MSFlexGrid1->item(i + 1, 2)->setText(ModShowFreFun::FixStrToText(BookBuffer[i].BookName));
    }
}

// Both currentCellChanged and cellClicked arrive here. The same-cell test stops a click that
// follows a change from committing again and reselecting the text.
void FrmCommuBook::EnterCell() {
    if (!Loaded)
        return;
    const int row = MSFlexGrid1->currentRow();
    const int col = MSFlexGrid1->currentColumn();
    if (row == CommittedRow && col == CommittedCol)
        return;
    // This must come before the editor is refilled, because CommitCell reads the old cell's edit
    // from Text1. A row 0 or column 0 cell is still recorded, but the editor stays hidden.
    CommitCell(CommittedRow, CommittedCol);
    CommittedRow = row;
    CommittedCol = col;
    Text1->hide();
    if (row >= 1 && (col == 1 || col == 2)) {
        // setText clears the editor's modified flag, so a cell that was only entered counts as
        // unedited until the user types.
        Text1->setMaxLength(col == 1 ? kCallId.Length : kName.Length);
        Text1->setText(MSFlexGrid1->item(row, col)->text());
        PlaceEditor();
        Text1->show();
        Text1->setFocus();
        Text1->selectAll();
    }
}

void FrmCommuBook::DropEditor() {
    Text1->hide();
    CommittedRow = 0;
    CommittedCol = 0;
}

// Only a data cell gets the editor. Called on every scroll so the editor stays over its cell.
void FrmCommuBook::PlaceEditor() {
    if (CommittedRow >= 1 && CommittedCol >= 1)
        Text1->setGeometry(MSFlexGrid1->visualItemRect(MSFlexGrid1->item(CommittedRow, CommittedCol)));
}

void FrmCommuBook::CommitCell(int row, int col) {
    // Rejects the 0,0 state left by DropEditor, the index column and anything outside the entries.
    if (row < 1 || col < 1 || row > kBookEntries || col > 2)
        return;
    // A cell only looked at keeps its stored bytes (padding and NULs included).
    if (!Text1->isModified())
        return;
    // Grid row r holds book entry r - 1.
    BookEntry& e = BookBuffer[row - 1];
    const QString t = ModShowFreFun::FixStrToText(Text1->text());
    if (col == 1)
        e.CallId = FieldText(t, kCallId.Length, true);
    else
        e.BookName = FieldText(t, kName.Length, false);
    MSFlexGrid1->item(row, col)->setText(ModShowFreFun::FixStrToText(t));
}

// The open cell is committed first, so text typed without leaving the cell still reaches the
// codeplug.
void FrmCommuBook::CommandOK_Click() {
    CommitCell(CommittedRow, CommittedCol);
    SetBookData();
    accept();
}

// The chosen file is tried through BookFileName, since FreLoadBookFile reads that name. A failed
// import restores the previous name.
void FrmCommuBook::CommandInput_Click() {
    const QString name = FileDialog::getOpenFileName(this, GetLangText(1802), kBookFolder,
                                                     ModPreFile::BookFileName, QString());
    if (name.isEmpty())
        return; // cancelled: nothing changes
    const QString previous = ModPreFile::BookFileName;
    ModPreFile::BookFileName = name;
    if (!FreLoadBookFile())
        ModPreFile::BookFileName = previous;
}

void FrmCommuBook::CommandOutput_Click() {
    const QString name = FileDialog::getSaveFileName(this, GetLangText(1803), kBookFolder,
                                                     ModPreFile::BookFileName, QString());
    if (name.isEmpty())
        return;
    // The new name is kept even if the write below fails.
    ModPreFile::BookFileName = name;
    FreSaveBookFile();
}

bool FrmCommuBook::FreLoadBookFile() {
    const QString& path = ModPreFile::BookFileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::show(ModPreFile::FileReadErrorMessage(path, file.errorString()));
        return false;
    }
    // A contact book is its 128 entries and nothing else: any other length (a whole data
    // file, say) would import as garbage names.
    if (file.size() != RecordCodec::kContactBookSize) {
        const QString name = QDir::toNativeSeparators(path);
        MessageBox::show(ModFunLang::GetLangText(7304).arg(name).arg(RecordCodec::kContactBookSize));
        return false;
    }
    const QByteArray bytes = file.read(RecordCodec::kContactBookSize);
    // A short read is reported as a read error with the file's own error text.
    if (bytes.size() != RecordCodec::kContactBookSize) {
        MessageBox::show(ModPreFile::FileReadErrorMessage(path, file.errorString()));
        return false;
    }
    BookBuffer = RecordCodec::decodeContactBook(bytes);
    // The open editor held a cell of the old book: drop it rather than write it into the new one.
    DropEditor();
    ShowBookData();
    return true;
}

bool FrmCommuBook::FreSaveBookFile() {
    // The open cell's edit is committed so the file holds what the grid shows.
    CommitCell(CommittedRow, CommittedCol);
    QString reason;
    if (!SafeFile::writeAtStart(ModPreFile::BookFileName, RecordCodec::encodeContactBook(BookBuffer),
                                &reason)) {
        MessageBox::show(ModPreFile::FileWriteErrorMessage(ModPreFile::BookFileName, reason));
        return false;
    }
    return true;
}
