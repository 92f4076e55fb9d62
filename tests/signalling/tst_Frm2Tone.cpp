// The 2-tone dialog: the settings part with its two byte orders, the tone boxes, the code-list
// grid with its editors, and what OK and Cancel leave in the document.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/RecordCodec.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm2Tone.h"
#include "support/ChannelTableFixture.h"
#include "support/DialogTexts.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

TwoToneData& TwoTone() {
    return Codeplug::SettingsMain.TwoTone;
}

QByteArray Bytes(const TwoToneData& block) {
    QByteArray out;
    RecordCodec::ByteWriter w(out);
    RecordCodec::write(w, block);
    return out;
}

QByteArray SettingsBytes() {
    QByteArray out;
    RecordCodec::ByteWriter w(out);
    RecordCodec::write(w, Codeplug::SettingsMain);
    return out;
}

QByteArray EntryBytes(int number) {
    QByteArray out;
    RecordCodec::ByteWriter w(out);
    RecordCodec::write(w, TwoTone().Entries[size_t(number)]);
    return out;
}

// A choice as the user makes it (the dialog reacts to choices, not to selections by code).
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Typed into a box as the user types: the box's text replaced.
void Type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void ShowActive(QWidget& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// An entry in use with the given tones (0.1 Hz; tone 2 may be 0) and name.
TwoToneEncodeEntry Entry(int tone1, int tone2, const QString& name) {
    TwoToneEncodeEntry e;
    e.EmptyFlag = 0;
    e.Tone1 = std::uint16_t(tone1);
    e.Count1 = TwoToneTimerCount(tone1 / 10.0, 16);
    e.Tone2 = std::uint16_t(tone2);
    e.Count2 = tone2 ? TwoToneTimerCount(tone2 / 10.0, 16) : 0;
    e.Name = FixedText(name, 7);
    return e;
}

} // namespace

class tst_Frm2Tone : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder;

private slots:
    void init() {
        folder = std::make_unique<TempProgramFolder>();
        ModMain::LanguageIndex = 1;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\english.ini");
        ModInitData::NewDefaultData();
    }
    void cleanup() { folder.reset(); }

    // Sequence "A-B" with tones 321.7 and 928.1, through the data-file bytes of the block.
    void workedExample() {
        TwoTone().SequenceIndex = 5;
        TwoTone().ToneA = 5000;
        TwoTone().ToneB = 6000;
        Frm2Tone dialog;
        Choose(dialog.Combo2[0], 0);
        Type(dialog.Text2[0], QStringLiteral("321.7"));
        Type(dialog.Text2[1], QStringLiteral("928.1"));
        dialog.CommandOK->click();
        const QByteArray bytes = Bytes(TwoTone());
        QCOMPARE(bytes.left(9), QByteArray::fromHex("0C91 2441 00 3A48 1433"));
        QCOMPARE(bytes.mid(12, 4), QByteArray::fromHex("910C4124"));
    }

    // An OK without edits keeps every byte, values that no list holds included; showing them
    // stores nothing either.
    void untouchedOkKeepsEveryByte_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("shown");
        QTest::newRow("new document") << "" << 0 << "Combo2_0"
                                      << "A-B";
        QTest::newRow("sequence outside") << "SequenceIndex" << 20 << "Combo2_0"
                                          << "A-B";
        QTest::newRow("long C") << "SequenceIndex" << 14 << "Combo2_0"
                                << "Long C";
        QTest::newRow("response outside") << "DecodeResponse" << 3 << "Combo2_1"
                                          << "None";
        QTest::newRow("time below the list") << "TimeTenths1" << 2 << "Combo1_0"
                                             << "0.5";
        QTest::newRow("time above the list") << "TimeTenths3" << 101 << "Combo1_2"
                                             << "0.5";
        QTest::newRow("time 10.0") << "TimeTenths2" << 100 << "Combo1_1"
                                   << "10.0";
        QTest::newRow("step outside") << "StepHundreds" << 21 << "Combo1_3"
                                      << "0";
        QTest::newRow("reset outside") << "TimeTenths4" << 251 << "Combo1_4"
                                       << "0.0";
        QTest::newRow("side tone 5") << "SideTone" << 5 << "Check1"
                                     << "0";
        QTest::newRow("tone A 100.0 Hz") << "ToneA" << 1000 << "Text2_0"
                                         << "100.0";
        QTest::newRow("tone B 282.0 Hz") << "ToneB" << 2820 << "Text2_1"
                                         << "282.0";
        QTest::newRow("tone D high byte 0") << "ToneD" << 0x0042 << "Text2_3"
                                            << "2043.8";
        QTest::newRow("tone C high byte FF") << "ToneC" << 0xFF10 << "Text2_2"
                                             << "626.5";
        QTest::newRow("sequence count off by one") << "SeqCount2" << 1234 << "Combo2_0"
                                                   << "A-B";
    }
    void untouchedOkKeepsEveryByte() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(QString, widget);
        QFETCH(QString, shown);
        const QHash<QString, Byte TwoToneData::*> bytes = {
            {"SequenceIndex", &TwoToneData::SequenceIndex}, {"DecodeResponse", &TwoToneData::DecodeResponse},
            {"TimeTenths1", &TwoToneData::TimeTenths1},     {"TimeTenths2", &TwoToneData::TimeTenths2},
            {"TimeTenths3", &TwoToneData::TimeTenths3},     {"StepHundreds", &TwoToneData::StepHundreds},
            {"TimeTenths4", &TwoToneData::TimeTenths4},     {"SideTone", &TwoToneData::SideTone}};
        const QHash<QString, std::uint16_t TwoToneData::*> words = {{"ToneA", &TwoToneData::ToneA},
                                                                    {"ToneB", &TwoToneData::ToneB},
                                                                    {"ToneC", &TwoToneData::ToneC},
                                                                    {"ToneD", &TwoToneData::ToneD},
                                                                    {"SeqCount2", &TwoToneData::SeqCount2}};
        if (bytes.contains(field))
            TwoTone().*bytes.value(field) = Byte(stored);
        else if (words.contains(field))
            TwoTone().*words.value(field) = std::uint16_t(stored);
        // Entries the grid shows empty or cut, and a channel on an entry not in use.
        TwoTone().Entries[25].EmptyFlag = 0; // in use, but no count: shown empty
        TwoTone().Entries[26] = Entry(1000, 0, QStringLiteral("AB"));
        TwoTone().Entries[26].Name = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD  ");
        SetChannelNumbers({1});
        Codeplug::ChannelTable[0].OptSignal = 2;
        Codeplug::ChannelTable[0].TwoToneNo = 7;
        const QByteArray before = SettingsBytes();

        Frm2Tone dialog;
        QCOMPARE(SettingsBytes(), before);
        QWidget* control = dialog.findChild<QWidget*>(widget);
        QVERIFY(control);
        if (auto* combo = qobject_cast<QComboBox*>(control))
            QCOMPARE(combo->currentText(), shown);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            QCOMPARE(box->isChecked(), shown == QLatin1String("1"));
        else
            QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), shown);
        QCOMPARE(dialog.MSHFlexGrid1->TextMatrix(27, 1), QStringLiteral("100.0"));
        QCOMPARE(dialog.MSHFlexGrid1->TextMatrix(27, 3), QStringLiteral("AB"));
        QCOMPARE(dialog.MSHFlexGrid1->TextMatrix(26, 1), QString());
        // Editors opened on cells and left without typing.
        dialog.MSHFlexGrid1->SetRowCol(27, 1);
        dialog.MSHFlexGrid1->SetRowCol(27, 3);
        dialog.MSHFlexGrid1->SetRowCol(26, 1);
        dialog.CommandOK->click();
        QCOMPARE(SettingsBytes(), before);
        QCOMPARE(Codeplug::ChannelTable[0].TwoToneNo, Integer(7));
    }

    void cancelKeepsTheDocument() {
        SetChannelNumbers({1});
        Codeplug::ChannelTable[0].OptSignal = 2;
        Codeplug::ChannelTable[0].TwoToneNo = 0;
        const SettingsRecord before = Codeplug::SettingsMain;
        const ChannelTableArray channels = Codeplug::ChannelTable;
        Frm2Tone dialog;
        Choose(dialog.Combo1[0], 7);
        Choose(dialog.Combo2[0], 13);
        dialog.Check1->click();
        Type(dialog.Text2[1], QStringLiteral("500"));
        dialog.MSHFlexGrid1->SetRowCol(21, 1);
        Type(dialog.Text1, QStringLiteral("400"));
        dialog.MSHFlexGrid1->SetRowCol(22, 1);
        QCOMPARE(dialog.MSHFlexGrid1->TextMatrix(21, 1), QStringLiteral("400.0"));
        dialog.CommandCancel->click();
        QVERIFY(Codeplug::SettingsMain == before);
        QVERIFY(Codeplug::ChannelTable == channels);
    }

    // What each chosen field stores, and "Long B" leaving the second sequence tone empty.
    void choicesAreStored() {
        TwoTone().ToneB = 9281;
        Frm2Tone dialog;
        Choose(dialog.Combo1[0], 0);
        Choose(dialog.Combo1[1], 95);
        Choose(dialog.Combo1[2], 10);
        Choose(dialog.Combo1[3], 20);
        Choose(dialog.Combo1[4], 250);
        Choose(dialog.Combo2[1], 2);
        dialog.Check1->click();
        Choose(dialog.Combo2[0], 13);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(dialog.Text2[i]->isEnabled(), i == 1);
        dialog.CommandOK->click();
        const TwoToneData& t = TwoTone();
        QCOMPARE(QList<int>({t.TimeTenths1, t.TimeTenths2, t.TimeTenths3, t.StepHundreds, t.TimeTenths4}),
                 QList<int>({5, 100, 15, 20, 250}));
        QCOMPARE(QList<int>({t.DecodeResponse, t.SideTone, t.SequenceIndex}), QList<int>({2, 1, 13}));
        QCOMPARE(QList<int>({t.SeqTone1, t.SeqCount1, t.SeqTone2, t.SeqCount2}),
                 QList<int>({9281, 5171, 0, 0}));
    }

    // A tone box the user typed in, when it loses the focus and when OK stores it.
    void toneBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("onLeaving");
        QTest::addColumn<int>("storedWithoutLeaving");
        QTest::newRow("above") << "5000"
                               << "3106" << 31060;
        QTest::newRow("below") << "12"
                               << "288" << 2800;
        QTest::newRow("between the two lower bounds") << "285"
                                                      << "288" << 2850;
        QTest::newRow("empty") << ""
                               << "288" << 20000;
        QTest::newRow("lone point") << "."
                                    << "2000" << 20000;
        QTest::newRow("in range") << "321.7"
                                  << "321.7" << 3217;
        QTest::newRow("tie down to even") << "321.25"
                                          << "321.25" << 3212;
        QTest::newRow("tie up to even") << "321.75"
                                        << "321.75" << 3218;
    }
    void toneBox() {
        QFETCH(QString, typed);
        QFETCH(QString, onLeaving);
        QFETCH(int, storedWithoutLeaving);
        {
            Frm2Tone dialog;
            ShowActive(dialog);
            dialog.SSTab1->setCurrentIndex(1);
            dialog.Text2[0]->setFocus(Qt::TabFocusReason);
            Type(dialog.Text2[0], typed);
            dialog.Text2[1]->setFocus(Qt::TabFocusReason);
            QCOMPARE(dialog.Text2[0]->text(), onLeaving);
        }
        Frm2Tone dialog;
        Type(dialog.Text2[0], typed);
        dialog.CommandOK->click();
        QCOMPARE(int(TwoTone().ToneA), storedWithoutLeaving);
    }

    // Enter in a tone box moves on and inserts nothing; clipboard keys are dropped and pasted
    // text that the keys would refuse is refused whole.
    void toneAndNameInput() {
        Frm2Tone dialog;
        ShowActive(dialog);
        dialog.SSTab1->setCurrentIndex(1);
        QLineEdit* a = dialog.Text2[0];
        a->setFocus(Qt::TabFocusReason);
        Type(a, QStringLiteral("3a2,1.5x"));
        QCOMPARE(a->text(), QStringLiteral("321.5"));
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(a->text(), QStringLiteral("321.5"));
        QCOMPARE(QApplication::focusWidget(), dialog.Text2[1]);

        QGuiApplication::clipboard()->setText(QStringLiteral("12e4"));
        a->clear();
        a->paste();
        QCOMPARE(a->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("1234"));
        QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(a->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("12345678"));
        a->paste();
        QCOMPARE(a->text(), QStringLiteral("123456"));

        dialog.SSTab1->setCurrentIndex(0);
        dialog.MSHFlexGrid1->SetRowCol(1, 3);
        QTest::keyClicks(dialog.Text3, QStringLiteral("a~b\\c"));
        QTest::sendKeyEvent(QTest::Press, dialog.Text3, Qt::Key_Eacute, QStringLiteral("\u00e9"), {});
        QTest::keyClicks(dialog.Text3, QStringLiteral("d"));
        QCOMPARE(dialog.Text3->text(), QStringLiteral("abcd"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x\\y"));
        dialog.Text3->paste();
        QCOMPARE(dialog.Text3->text(), QStringLiteral("abcd"));
        dialog.Text3->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("ABCDEFGH"));
        dialog.Text3->paste();
        QCOMPARE(dialog.Text3->text(), QStringLiteral("ABCDEFG"));
    }

    // Tone 321.7 and 928.1 typed into row 21 with Enter between them.
    void gridWorkedExample() {
        Frm2Tone dialog;
        ShowActive(dialog);
        FlexGrid* grid = dialog.MSHFlexGrid1;
        grid->SetRowCol(21, 1);
        QVERIFY(dialog.Text1->isVisible());
        QTest::keyClicks(dialog.Text1, QStringLiteral("321.7"));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QCOMPARE(grid->Col(), 2);
        QCOMPARE(grid->TextMatrix(21, 1), QStringLiteral("321.7"));
        QTest::keyClicks(dialog.Text1, QStringLiteral("928.1"));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QCOMPARE(grid->Col(), 3);
        QVERIFY(dialog.Text3->isVisible());
        QVERIFY(!dialog.Text1->isVisible());
        QTest::keyClicks(dialog.Text3, QStringLiteral("Base"));
        dialog.CommandOK->click();
        QCOMPARE(EntryBytes(20), QByteArray::fromHex("0000 0749 0286 0C91 2441") + "Base   ");
    }

    // One cell typed and left for another cell: what the grid shows and the entry holds.
    void gridCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rowShown");
        QTest::addColumn<QByteArray>("entry");
        // In use, counts, tones (high byte first), name: the entry's data-file bytes.
        const auto bytes = [](const char* hex, const char* name) { return QByteArray::fromHex(hex) + name; };
        QTest::newRow("above the range") << 30 << 1 << "5000" << QStringList{"3106.0", "600.0", "Old"}
                                         << bytes("0000 00C1 03E8 7954 1770", "Old    ");
        QTest::newRow("below the range") << 30 << 2 << "100" << QStringList{"500.0", "288.0", "Old"}
                                         << bytes("0000 04B0 0823 1388 0B40", "Old    ");
        QTest::newRow("second tone emptied") << 30 << 2 << "" << QStringList{"500.0", "", "Old"}
                                             << bytes("0000 04B0 0000 1388 0000", "Old    ");
        QTest::newRow("lone point empties the entry")
            << 30 << 1 << "." << QStringList{"", "", ""} << bytes("0100 0000 0000 0000 0000", "       ");
        QTest::newRow("name") << 30 << 3 << "New" << QStringList{"500.0", "600.0", "New"}
                              << bytes("0000 04B0 03E8 1388 1770", "New    ");
        QTest::newRow("name of a fixed entry") << 5 << 3 << "Fixed" << QStringList{"500.0", "600.0", "Fixed"}
                                               << bytes("0000 04B0 03E8 1388 1770", "Fixed  ");
        QTest::newRow("tone of a fixed entry") << 5 << 1 << "700" << QStringList{"500.0", "600.0", "Old"}
                                               << bytes("0000 04B0 03E8 1388 1770", "Old    ");
    }
    void gridCell() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QStringList, rowShown);
        QFETCH(QByteArray, entry);
        TwoTone().Entries[size_t(row - 1)] = Entry(5000, 6000, QStringLiteral("Old"));
        const QByteArray before = EntryBytes(row - 1);
        Frm2Tone dialog;
        ShowActive(dialog);
        dialog.MSHFlexGrid1->SetRowCol(row, col);
        QLineEdit* editor = col == 3 ? dialog.Text3 : dialog.Text1;
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->isReadOnly(), row <= 20 && col < 3);
        Type(editor, typed);
        dialog.MSHFlexGrid1->SetRowCol(row + 1, 1);
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(dialog.MSHFlexGrid1->TextMatrix(row, c), rowShown[c - 1]);
        QCOMPARE(EntryBytes(row - 1), before); // the document waits for OK
        dialog.CommandOK->click();
        QCOMPARE(EntryBytes(row - 1), entry);
    }

    // Where the editor goes: the first tone before anything else of a row, Enter's moves.
    void gridNavigation() {
        Frm2Tone dialog;
        ShowActive(dialog);
        FlexGrid* grid = dialog.MSHFlexGrid1;
        // A click on the second tone or the name of an empty row lands on its first tone.
        for (int col : {2, 3}) {
            grid->scrollTo(grid->model()->index(23, col - 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(24, col).center());
            QCOMPARE(grid->Row(), 24);
            QCOMPARE(grid->Col(), 1);
            QVERIFY(dialog.Text1->isVisible());
            QCOMPARE(dialog.Text1->geometry(), grid->CellRect(24, 1));
        }
        // Enter in an empty first tone goes down a row; the row left stays empty.
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QCOMPARE(grid->Row(), 25);
        QCOMPARE(grid->Col(), 1);
        QCOMPARE(TwoTone().Entries[23], Codeplug::SettingsWork.TwoTone.Entries[23]);
        // A first tone typed and Enter: the entry is in use and the second tone opens.
        QTest::keyClicks(dialog.Text1, QStringLiteral("1000"));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QCOMPARE(grid->Col(), 2);
        QCOMPARE(Codeplug::SettingsWork.TwoTone.Entries[24].EmptyFlag, Integer(0));
        // Enter in the name of the last row goes to the first tone of row 1.
        grid->SetRowCol(32, 1);
        QTest::keyClicks(dialog.Text1, QStringLiteral("800"));
        grid->SetRowCol(32, 3);
        QCOMPARE(grid->Col(), 3);
        QTest::keyClick(dialog.Text3, Qt::Key_Return);
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->Col(), 1);
        QCOMPARE(grid->TextMatrix(32, 1), QStringLiteral("800.0"));
        // A click on the current cell opens its editor again.
        dialog.Text1->hide();
        grid->scrollToTop();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
        QVERIFY(dialog.Text1->isVisible());
    }

    // Scrolling commits the open cell and closes its editor, so no editor is left over a
    // cell that moved away.
    void gridScroll() {
        Frm2Tone dialog;
        ShowActive(dialog);
        FlexGrid* grid = dialog.MSHFlexGrid1;
        grid->SetRowCol(1, 3);
        QTest::keyClicks(dialog.Text3, QStringLiteral("Gate"));
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 1);
        QCOMPARE(grid->TextMatrix(1, 3), QStringLiteral("Gate"));
        QCOMPARE(Codeplug::SettingsWork.TwoTone.Entries[0].Name, QStringLiteral("Gate   "));
        QVERIFY(!dialog.Text3->isVisible());

        grid->SetRowCol(21, 1);
        QTest::keyClicks(dialog.Text1, QStringLiteral("700"));
        grid->verticalScrollBar()->setValue(0);
        QVERIFY(!dialog.Text1->isVisible());
        QCOMPARE(grid->TextMatrix(21, 1), QStringLiteral("700.0"));
        // Entering a cell afterwards stores nothing more.
        grid->SetRowCol(1, 1);
        QCOMPARE(grid->TextMatrix(21, 1), QStringLiteral("700.0"));
        QCOMPARE(Codeplug::SettingsWork.TwoTone.Entries[20].Tone1, std::uint16_t(7000));
    }

    // A key typed into a locked tone cell is refused there and goes nowhere else: the grid
    // does not jump to a row whose tone starts with it, nor does the rest of the typing land
    // in that row.
    void typingIntoALockedToneChangesNothing_data() {
        QTest::addColumn<int>("col");
        QTest::newRow("first tone") << 1;
        QTest::newRow("second tone") << 2;
    }
    void typingIntoALockedToneChangesNothing() {
        QFETCH(int, col);
        TwoTone().Entries[1] = Entry(5000, 6000, QStringLiteral("Fixed"));
        TwoTone().Entries[20] = Entry(1000, 1500, QStringLiteral("Open"));
        const QByteArray before = SettingsBytes();
        Frm2Tone dialog;
        ShowActive(dialog);
        FlexGrid* grid = dialog.MSHFlexGrid1;
        grid->SetRowCol(2, col);
        QVERIFY(dialog.Text1->isReadOnly());
        QTest::keyClicks(dialog.Text1, QStringLiteral("1234"));
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->Col(), col);
        QCOMPARE(dialog.Text1->text(), grid->TextMatrix(2, col));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(grid->TextMatrix(21, 1), QStringLiteral("100.0"));
        dialog.CommandOK->click();
        QCOMPARE(SettingsBytes(), before);
    }

    // Typed on the grid itself (no cell open, after Esc), a key finds no row either.
    void typingOnTheGridMovesNothing() {
        TwoTone().Entries[20] = Entry(1000, 1500, QStringLiteral("Open"));
        Frm2Tone dialog;
        ShowActive(dialog);
        FlexGrid* grid = dialog.MSHFlexGrid1;
        grid->SetRowCol(2, 1);
        QTest::keyClick(dialog.Text1, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_1);
        QCOMPARE(grid->Row(), 2);
        QVERIFY(!dialog.Text1->isVisible());
    }

    // Esc in a cell editor ends that cell's edit (the cell keeps its text) and leaves the
    // dialog open with every other change; OK then stores them.
    void escEndsTheCellEditOnly_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::newRow("tone") << 1 << "700";
        QTest::newRow("name") << 3 << "Gate";
    }
    void escEndsTheCellEditOnly() {
        QFETCH(int, col);
        QFETCH(QString, typed);
        TwoTone().Entries[20] = Entry(5000, 6000, QStringLiteral("Old"));
        const QByteArray entry = EntryBytes(20);
        Frm2Tone dialog;
        ShowActive(dialog);
        Choose(dialog.Combo1[0], 7);
        FlexGrid* grid = dialog.MSHFlexGrid1;
        const QString cell = grid->TextMatrix(21, col);
        grid->SetRowCol(21, col);
        QLineEdit* editor = col == 3 ? dialog.Text3 : dialog.Text1;
        Type(editor, typed);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->TextMatrix(21, col), cell);
        grid->SetRowCol(22, 1);
        dialog.CommandOK->click();
        QCOMPARE(int(TwoTone().TimeTenths1), 12);
        QCOMPARE(EntryBytes(20), entry);
    }

    // A row shown empty whose entry still holds an old second tone or name: a first tone typed
    // into it makes the entry what the row shows, so the dialog opened again shows it so.
    void toneTypedIntoAnEmptyRowStoresWhatIsShown_data() {
        QTest::addColumn<int>("emptyFlag");
        QTest::addColumn<int>("count1");
        QTest::newRow("marked empty") << 1 << 1865;
        QTest::newRow("in use without a count") << 0 << 0;
    }
    void toneTypedIntoAnEmptyRowStoresWhatIsShown() {
        QFETCH(int, emptyFlag);
        QFETCH(int, count1);
        TwoToneEncodeEntry& e = TwoTone().Entries[22];
        e = Entry(3217, 9281, QStringLiteral("BOB"));
        e.EmptyFlag = Integer(emptyFlag);
        e.Count1 = std::uint16_t(count1);
        QStringList shown;
        {
            Frm2Tone dialog;
            ShowActive(dialog);
            FlexGrid* grid = dialog.MSHFlexGrid1;
            QCOMPARE(grid->TextMatrix(23, 2), QString());
            QCOMPARE(grid->TextMatrix(23, 3), QString());
            grid->SetRowCol(23, 1);
            QTest::keyClicks(dialog.Text1, QStringLiteral("1000"));
            grid->SetRowCol(24, 1);
            for (int c = 1; c <= 3; ++c)
                shown << grid->TextMatrix(23, c);
            dialog.CommandOK->click();
        }
        QCOMPARE(shown, QStringList({"1000.0", "", ""}));
        QCOMPARE(EntryBytes(22), QByteArray::fromHex("0000 0258 0000 2710 0000") + "       ");
        Frm2Tone again;
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(again.MSHFlexGrid1->TextMatrix(23, c), shown[c - 1]);
    }

    // When the sequence is worked out again, its tones and the stored tones they come from
    // agree, also for a stored tone the box showed in place of one outside the range. A tone
    // the sequence does not use keeps its stored value.
    void sequenceAgreesWithItsTones_data() {
        QTest::addColumn<int>("toneA");
        QTest::addColumn<int>("toneB");
        QTest::addColumn<int>("chosen"); // the sequence picked, or -1
        QTest::addColumn<int>("box");    // the tone box typed into, or -1
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("seqTone1");
        QTest::addColumn<int>("seqTone2");
        QTest::newRow("tone B of 8.0 Hz, sequence picked") << 3217 << 80 << 0 << -1 << "" << 3217 << 9281;
        QTest::newRow("tone A of 100.0 Hz, tone B typed") << 1000 << 9281 << -1 << 1 << "500" << 2800 << 5000;
        QTest::newRow("tone A high byte FF, long A picked") << 0xFF10 << 9281 << 12 << -1 << "" << 3217 << 0;
        QTest::newRow("tone A typed, tone B of 100.0 Hz") << 80 << 1000 << -1 << 0 << "400" << 4000 << 2800;
    }
    void sequenceAgreesWithItsTones() {
        QFETCH(int, toneA);
        QFETCH(int, toneB);
        QFETCH(int, chosen);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(int, seqTone1);
        QFETCH(int, seqTone2);
        TwoTone().SequenceIndex = 0;
        TwoTone().ToneA = std::uint16_t(toneA);
        TwoTone().ToneB = std::uint16_t(toneB);
        TwoTone().ToneC = 0x00AB;
        TwoTone().ToneD = 0x0042;
        Frm2Tone dialog;
        if (chosen >= 0)
            Choose(dialog.Combo2[0], chosen);
        if (box >= 0)
            Type(dialog.Text2[box], typed);
        dialog.CommandOK->click();
        const TwoToneData& t = TwoTone();
        QCOMPARE(QList<int>({t.SeqTone1, t.SeqTone2}), QList<int>({seqTone1, seqTone2}));
        QCOMPARE(int(t.SeqCount1), int(TwoToneTimerCount(seqTone1 / 10.0, 2)));
        QCOMPARE(int(t.ToneA), seqTone1);
        if (seqTone2)
            QCOMPARE(int(t.ToneB), seqTone2);
        else
            QCOMPARE(int(t.ToneB), toneB);
        QCOMPARE(QList<int>({t.ToneC, t.ToneD}), QList<int>({0x00AB, 0x0042}));
    }

    // Emptying an entry channels use moves them, on OK, to the first entry in use (or 0),
    // and the main window is redrawn.
    void channelsFollowAnEmptiedEntry_data() {
        QTest::addColumn<bool>("otherInUse");
        QTest::addColumn<int>("after");
        QTest::newRow("to the first in use") << true << 23;
        QTest::newRow("none in use") << false << 0;
    }
    void channelsFollowAnEmptiedEntry() {
        QFETCH(bool, otherInUse);
        QFETCH(int, after);
        TwoTone().Entries = {};
        TwoTone().Entries[30] = Entry(5000, 0, QStringLiteral("X"));
        if (otherInUse)
            TwoTone().Entries[23] = Entry(6000, 0, QStringLiteral("Y"));
        SetChannelNumbers({1, 2, 3});
        Codeplug::ChannelTable[0].OptSignal = 2;
        Codeplug::ChannelTable[0].TwoToneNo = 30;
        Codeplug::ChannelTable[1].OptSignal = 1; // DTMF: not a 2-tone reference
        Codeplug::ChannelTable[1].TwoToneNo = 30;
        int redraws = 0;
        Codeplug::ShowListByDataHook = [&redraws] { ++redraws; };
        const auto unhook = qScopeGuard([] { Codeplug::ShowListByDataHook = nullptr; });
        Frm2Tone dialog;
        dialog.MSHFlexGrid1->SetRowCol(31, 1);
        Type(dialog.Text1, QString());
        dialog.MSHFlexGrid1->SetRowCol(31, 2); // an emptied row takes no second tone
        QCOMPARE(dialog.MSHFlexGrid1->Col(), 1);
        QCOMPARE(dialog.MSHFlexGrid1->TextMatrix(31, 3), QString());
        QCOMPARE(Codeplug::ChannelTable[0].TwoToneNo, Integer(30));
        dialog.CommandOK->click();
        QCOMPARE(TwoTone().Entries[30].EmptyFlag, Integer(1));
        QCOMPARE(int(Codeplug::ChannelTable[0].TwoToneNo), after);
        QCOMPARE(Codeplug::ChannelTable[1].TwoToneNo, Integer(30));
        QCOMPARE(redraws, 1);
    }

    void textsInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("toneA");
        QTest::newRow("English") << 1 << "Tone A";
        QTest::newRow("Chinese") << 2 << "单音A";
    }
    void textsInBothLanguages() {
        QFETCH(int, language);
        QFETCH(QString, toneA);
        ModFunLang::UseLanguage(language);
        const auto english = qScopeGuard([] { ModFunLang::UseLanguage(1); });
        Frm2Tone dialog;
        QCOMPARE(MissingDialogTexts(&dialog), QStringList());
        QCOMPARE(dialog.Label3[0]->text(), toneA);
        for (int i = 0; i < 2; ++i)
            QVERIFY(!dialog.SSTab1->tabText(i).isEmpty());
        for (int col = 0; col < Frm2Tone::GridCols; ++col)
            QVERIFY(!dialog.MSHFlexGrid1->TextMatrix(0, col).isEmpty());
        QCOMPARE(dialog.Combo2[0]->itemText(12), QStringLiteral("Long A"));
        QCOMPARE(dialog.Combo1[4]->count(), 251);
    }
};

QTEST_MAIN(tst_Frm2Tone)
#include "tst_Frm2Tone.moc"
