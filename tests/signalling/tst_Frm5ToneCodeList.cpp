// The 5-tone dialog's code list: the grid's cells and their editors, what each entry stores, and the keys,
// wheel and clipboard over the list.
#include "core/ModFunLang.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmSpecial.h"
#include "support/DialogTexts.h"
#include "support/FiveToneFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

class tst_Frm5ToneCodeList : public FiveToneTestCase {
    Q_OBJECT

    // An entry in use whose standard, period and name all differ from what an empty row shows.
    FiveToneCodeEntry& EntryOfOwnValues(int index) {
        FiveToneCodeEntry& e = Main5().Codes[index];
        SetCode(e, "99");
        e.StandardIndex = 1;
        e.TonePeriod = 8;
        e.Name = FixedText("OLD", 7);
        return e;
    }

    // Types text into a text editor over it, or picks the item of that text in a list editor.
    static void edit(QWidget* editor, const QString& text) {
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->clear();
            QTest::keyClicks(box, text);
        } else {
            auto* combo = qobject_cast<QComboBox*>(editor);
            QVERIFY(combo);
            combo->setCurrentIndex(combo->findText(text));
        }
    }

private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // ------------------------------------------------------------ code list

    void gridCommit_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("keys"); // typed into a text editor; a list takes the item of that text
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("empty");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* tag, int col, const char* keys, const char* cell, const char* code,
                            int empty, int standard, int period, const char* name) {
            QTest::newRow(tag) << col << QString(keys) << QString(cell) << QString(code) << empty << standard
                               << period << QString(name);
        };
        row("code in capitals", 2, "1a2b3", "1A2B3", "1A2B3", 0, 1, 8, "OLD");
        row("code with equal tones", 2, "11123", "1EE23", "1EE23", 0, 1, 8, "OLD");
        row("code emptied", 2, "", "", "", 1, 1, 8, "OLD");
        row("standard", 3, "CCIR1", "CCIR1", "99", 0, 6, 10, "OLD");
        row("period", 4, "40", "40", "99", 0, 1, 4, "OLD");
        row("name", 5, "A\\b~c d", "Abc d", "99", 0, 1, 8, "Abc d");
    }
    void gridCommit() {
        QFETCH(int, col);
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        QFETCH(QString, code);
        QFETCH(int, empty);
        QFETCH(int, standard);
        QFETCH(int, period);
        QFETCH(QString, name);
        EntryOfOwnValues(9);
        auto f = open();
        QWidget* editor = enter(*f, 10, col);
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            QCOMPARE(box->selectedText(), box->text());
        edit(editor, keys);
        f->MSHFlexGrid1->SetRowCol(11, 1);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(10, col), cell);
        const FiveToneCodeEntry& w = Work5().Codes[9];
        QCOMPARE(w.Code.trimmed(), code);
        QCOMPARE(int(w.CodeLength), code.size());
        QCOMPARE(int(w.EmptyFlag), empty);
        QCOMPARE(int(w.StandardIndex), standard);
        QCOMPARE(int(w.TonePeriod), period);
        QCOMPARE(w.Name.trimmed(), name);
    }

    // An empty entry shows the first standard, 70 ms and no name whatever it still holds; the
    // code that puts it to use stores what its row shows. An entry emptied here shows what it
    // holds, and keeps it. Only looking at the row stores nothing.
    void entryPutToUseStoresItsRow_data() {
        QTest::addColumn<bool>("used");   // the entry is in use when the dialog opens
        QTest::addColumn<QString>("how"); // "typed", "composed" or "looked at"
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("name");
        const QStringList defaults{"ZVEI1", "70", ""};
        const QStringList held{"CCIR1", "100", "BOB"};
        QTest::newRow("code typed") << false << "typed" << defaults << 0 << 7 << "";
        QTest::newRow("call composed") << false << "composed" << defaults << 0 << 7 << "";
        QTest::newRow("looked at") << false << "looked at" << defaults << 6 << 10 << "BOB";
        QTest::newRow("emptied, code typed") << true << "typed" << held << 6 << 10 << "BOB";
        QTest::newRow("emptied, call composed") << true << "composed" << held << 6 << 10 << "BOB";
    }
    void entryPutToUseStoresItsRow() {
        QFETCH(bool, used);
        QFETCH(QString, how);
        QFETCH(QStringList, shown);
        QFETCH(int, standard);
        QFETCH(int, period);
        QFETCH(QString, name);
        FiveToneCodeEntry& e = Main5().Codes[4];
        SetCode(e, "99");
        e.EmptyFlag = used ? 0 : 1;
        e.StandardIndex = 6; // CCIR1
        e.TonePeriod = 10;
        e.Name = FixedText("BOB", 7);
        const QByteArray before = SettingsBytes();
        auto f = open();
        QCOMPARE(enter(*f, 5, 2), f->Text3);
        if (used) {
            f->Text3->clear();
            f->MSHFlexGrid1->SetRowCol(6, 2);
            QCOMPARE(enter(*f, 5, 2), f->Text3);
        }
        if (how == "typed") {
            QTest::keyClicks(f->Text3, "123");
        } else if (how == "composed") {
            WhenModal<FrmSpecial>([](FrmSpecial* composer) {
                composer->Combo1[1]->setCurrentIndex(2);
                composer->CommandOK->click();
            });
            f->Command1->click();
        } else {
            for (int col : {3, 4, 5})
                f->MSHFlexGrid1->SetRowCol(5, col);
        }
        f->MSHFlexGrid1->SetRowCol(6, 1);
        QStringList cells;
        for (int col : {3, 4, 5})
            cells << f->MSHFlexGrid1->TextMatrix(5, col);
        QCOMPARE(cells, shown);
        f->CommandOK->click();
        const FiveToneCodeEntry& stored = Main5().Codes[4];
        QCOMPARE(int(stored.StandardIndex), standard);
        QCOMPARE(int(stored.TonePeriod), period);
        QCOMPARE(stored.Name, FixedText(name, 7));
        if (how == "looked at") {
            QCOMPARE(SettingsBytes(), before);
            return;
        }
        QCOMPARE(int(stored.EmptyFlag), 0);
        // Opened again, the row shows what it showed before OK.
        auto again = open();
        for (int col : {3, 4, 5})
            QCOMPARE(again->MSHFlexGrid1->TextMatrix(5, col), shown[col - 3]);
    }

    // A code read as stored (a length beyond its text, repeats not coded) stays so when only
    // the entry's name or period is edited; a code edited is brought to its stored form.
    void editingBesideTheCodeKeepsIt_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("length");
        QTest::newRow("name") << 5 << "Base"
                              << "11E45" << 7;
        QTest::newRow("period") << 4 << "40"
                                << "11E45" << 7;
        QTest::newRow("code") << 2 << "11145"
                              << "1EE45" << 5;
    }
    void editingBesideTheCodeKeepsIt() {
        QFETCH(int, col);
        QFETCH(QString, keys);
        QFETCH(QString, code);
        QFETCH(int, length);
        SetCode(Main5().Codes[0], "11E45", 7);
        auto f = open();
        edit(enter(*f, 1, col), keys);
        f->CommandOK->click();
        QCOMPARE(Main5().Codes[0].Code.trimmed(), code);
        QCOMPARE(int(Main5().Codes[0].CodeLength), length);
    }

    // The same for a PTT-ID code beside a new standard (and the period it proposes).
    void newPttIdStandardKeepsTheCode() {
        SetCode(Main5().PttIdBegin, "11E45", 7);
        SetCode(Main5().PttIdEnd, "11145");
        auto f = open();
        f->Combo4[0]->setCurrentIndex(6); // CCIR1
        f->Combo4[1]->setCurrentIndex(9); // EEA
        f->CommandOK->click();
        QCOMPARE(Main5().PttIdBegin.Code.trimmed(), "11E45");
        QCOMPARE(int(Main5().PttIdBegin.CodeLength), 7);
        QCOMPARE(Main5().PttIdEnd.Code.trimmed(), "11145");
        QCOMPARE(int(Main5().PttIdBegin.StandardIndex), 6);
        QCOMPARE(int(Main5().PttIdBegin.TonePeriod), 10);
        QCOMPARE(int(Main5().PttIdEnd.TonePeriod), 4);
    }

    // Placing the standard list on a cell shows the stored standard; it proposes no period.
    void enteringStandardCellKeepsPeriod() {
        FiveToneCodeEntry& e = Main5().Codes[0];
        SetCode(e, "123");
        e.StandardIndex = 6; // CCIR1, 100 ms by default
        e.TonePeriod = 7;
        auto f = open();
        QCOMPARE(enter(*f, 1, 3), f->Combo2);
        QCOMPARE(f->Combo2->currentText(), "CCIR1");
        QVERIFY(f->Text1->toPlainText().startsWith("CCIR1"));
        f->MSHFlexGrid1->SetRowCol(1, 5);
        f->MSHFlexGrid1->SetRowCol(2, 2);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 4), "70");
        QCOMPARE(int(Work5().Codes[0].TonePeriod), 7);
        f->CommandOK->click();
        QCOMPARE(int(Main5().Codes[0].TonePeriod), 7);
    }

    // The wheel over an open list editor scrolls the grid: it changes no standard or period.
    void wheelOverListEditorScrolls_data() {
        QTest::addColumn<int>("col");
        QTest::newRow("standard") << 3;
        QTest::newRow("period") << 4;
    }
    void wheelOverListEditorScrolls() {
        QFETCH(int, col);
        FiveToneCodeEntry& e = Main5().Codes[0];
        SetCode(e, "123");
        e.StandardIndex = 5; // the next standard, CCIR1, has another period
        e.TonePeriod = 7;
        auto f = open();
        QWidget* editor = enter(*f, 1, col);
        QVERIFY(editor);
        QWheelEvent wheel(QPointF(5, 5), editor->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(editor, &wheel);
        QVERIFY(f->MSHFlexGrid1->verticalScrollBar()->value() > 0);
        QVERIFY(!editor->isVisible());
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 3), "PDZVEI");
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 4), "70");
        QCOMPARE(int(Work5().Codes[0].StandardIndex), 5);
        QCOMPARE(int(Work5().Codes[0].TonePeriod), 7);
    }

    void cellEntryRules() {
        SetCode(Main5().Codes[0], "E654321");
        SetCode(Main5().Codes[1], "12345D54321");
        Main5().OwnId = QStringLiteral("54321 ");
        auto f = open();
        // A special call's code opens no editor; its standard does, also for a PTT-ID call.
        f->MSHFlexGrid1->SetRowCol(1, 2);
        QCOMPARE(f->EditRow(), 0);
        QCOMPARE(enter(*f, 1, 3), f->Combo2);
        f->MSHFlexGrid1->SetRowCol(2, 2);
        QCOMPARE(f->EditRow(), 1);
        QVERIFY(f->Combo2->isVisible());
        // A row without a code offers only its code.
        f->MSHFlexGrid1->SetRowCol(3, 4);
        QCOMPARE(f->EditRow(), 1);
        QCOMPARE(enter(*f, 3, 2), f->Text3);
        QCOMPARE(f->EditRow(), 3);
        f->MSHFlexGrid1->SetRowCol(3, 1);
        QCOMPARE(f->EditCol(), 1);
        QVERIFY(!f->Text3->isVisible());
    }

    // A call composed into a row stays when the grid then scrolls and another cell is entered,
    // although the row's code editor held other text before the scroll.
    void composedCallSurvivesScrollAndClick() {
        auto f = open();
        QTest::keyClicks(enter(*f, 5, 2), "777");
        f->MSHFlexGrid1->verticalScrollBar()->setValue(10);
        QVERIFY(!f->Text3->isVisible());
        QCOMPARE(f->EditRow(), 0);
        QCOMPARE(Work5().Codes[4].Code.trimmed(), "7EE");
        QCOMPARE(f->MSHFlexGrid1->Row(), 5);
        WhenModal<FrmSpecial>([](FrmSpecial* composer) {
            composer->Combo1[1]->setCurrentIndex(2);
            composer->CommandOK->click();
        });
        f->Command1->click();
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 1), "PTTID");
        f->MSHFlexGrid1->verticalScrollBar()->setValue(0);
        // A click on another code cell opens its editor; a click on a third one commits the second.
        for (int row : {8, 9}) {
            const QRect cell = f->MSHFlexGrid1->CellRect(row, 2);
            QTest::mouseClick(f->MSHFlexGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(f->EditRow(), row);
            QVERIFY(f->Text3->isVisible());
        }
        QCOMPARE(Work5().Codes[4].Code.trimmed(), "E6SelfID");
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 1), "PTTID");
    }

    // The same for a code the own ID's change rebuilt.
    void rebuiltCodeSurvivesScrollAndClick() {
        Main5().OwnId = QStringLiteral("11111 ");
        SetCode(Main5().Codes[4], "E21EEEE");
        auto f = open();
        QWidget* editor = enter(*f, 5, 2);
        QCOMPARE(editor, f->Text3);
        QCOMPARE(f->Text3->text(), "E21EEEE");
        f->MSHFlexGrid1->verticalScrollBar()->setValue(10);
        f->Text2->setText("22222");
        f->Text2_LostFocus();
        QCOMPARE(Work5().Codes[4].Code.trimmed(), "E222222");
        f->MSHFlexGrid1->verticalScrollBar()->setValue(0);
        f->MSHFlexGrid1->SetRowCol(8, 2);
        f->MSHFlexGrid1->SetRowCol(9, 2);
        QCOMPARE(Work5().Codes[4].Code.trimmed(), "E222222");
    }

    // Pasted text is held to the characters and the length a box takes from the keyboard.
    void pasteTakesOnlyTheBoxesCharacters_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        const auto row = [](const char* tag, const char* box, const QString& pasted, const QString& result) {
            QTest::newRow(tag) << QString(box) << pasted << result;
        };
        row("own ID, letters", "Text2", "12a45", "");
        row("own ID, cut to its length", "Text2", "123456", "12345");
        row("own ID", "Text2", "54321", "54321");
        row("code, not hex", "Text3", "12G", "");
        row("code", "Text3", "1a2b", "1A2B");
        row("PTT-ID code, not hex", "Text4_0", "E6 12", "");
        row("PTT-ID code, too long", "Text4_1", QString(25, '1'), "");
        row("PTT-ID code", "Text4_1", "abc", "ABC");
        row("function code, not hex", "Text5", "xyz", "");
        row("function code, cut to its length", "Text5", QString(13, '1'), QString(12, '1'));
        row("grid name, backslash", "Text6", "a\\b", "");
        row("grid name, tilde", "Text6", "a~b", "");
        row("grid name", "Text6", "Ab c", "Ab c");
        row("record name, not ASCII", "Text7", QString::fromUtf8("名字"), "");
        row("record name", "Text7", "a\\~b", "a\\~b");
    }
    void pasteTakesOnlyTheBoxesCharacters() {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        Main5().SpecialRecords[0].FunctionType = 1; // a named record
        auto f = open();
        auto* edit = f->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->clear();
        QGuiApplication::clipboard()->setText(pasted);
        edit->paste();
        QCOMPARE(edit->text(), result);
    }

    void resetSpecialCall_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void resetSpecialCall() {
        QFETCH(bool, ok);
        SetCode(Main5().Codes[2], "E112345E4142");
        auto f = open();
        QCOMPARE(enter(*f, 3, 2), nullptr);
        {
            ScriptedMessages messages{{"Reset Special Call of this channel,OK or Not?",
                                       ok ? MessageBox::Answer::Ok : MessageBox::Answer::Cancel}};
            emit f->MSHFlexGrid1->cellDoubleClicked(2, 2);
        }
        const FiveToneCodeEntry& e = Work5().Codes[2];
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(3, 1).isEmpty(), ok);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(3, 2).isEmpty(), ok);
        QCOMPARE(f->Text3->isVisible(), ok);
        QCOMPARE(int(e.CodeLength), ok ? 0 : 12);
        QCOMPARE(int(e.EmptyFlag), ok ? 1 : 0);
    }

    void enterMovesThroughTheGrid_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextCol");
        QTest::newRow("code to standard") << 7 << 2 << "12" << 7 << 3;
        QTest::newRow("empty code to next row") << 7 << 2 << "" << 8 << 2;
        QTest::newRow("empty code wraps") << 100 << 2 << "" << 1 << 2;
        QTest::newRow("standard to period") << 7 << 3 << "" << 7 << 4;
        QTest::newRow("period to next code") << 7 << 4 << "" << 8 << 2;
        QTest::newRow("period wraps") << 100 << 4 << "" << 1 << 2;
        QTest::newRow("name to next row") << 7 << 5 << "" << 8 << 1;
        QTest::newRow("name wraps") << 100 << 5 << "" << 1 << 1;
    }
    void enterMovesThroughTheGrid() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(int, nextRow);
        QFETCH(int, nextCol);
        for (int n : {1, 7, 8, 100})
            SetCode(Main5().Codes[n - 1], "5");
        if (col == 2)
            SetCode(Main5().Codes[row - 1], "");
        auto f = open();
        QWidget* editor = enter(*f, row, col);
        QVERIFY(editor);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(f->MSHFlexGrid1->Row(), nextRow);
        QCOMPARE(f->MSHFlexGrid1->Col(), nextCol);
    }

    void tabsAndTexts_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1;
        QTest::newRow("Chinese") << 2;
    }
    void tabsAndTexts() {
        QFETCH(int, language);
        ModFunLang::UseLanguage(language);
        auto f = open();
        QCOMPARE(MissingDialogTexts(f.get()), QStringList());
        for (int i = 0; i < f->TabPages->count(); ++i)
            QVERIFY(!f->TabPages->tabText(i).isEmpty());
        for (int c = 0; c < Frm5Tone::kGridCols; ++c)
            QVERIFY(!f->MSHFlexGrid1->TextMatrix(0, c).isEmpty());
        for (const char* key : {"60085", "60086", "60087", "60088", "60300", "60301", "60084", "60073"})
            QVERIFY2(!Opt(key).isEmpty(), key);
        QVERIFY(!Msg900C().isEmpty());
    }

    // Esc in a cell editor ends that cell's edit (the cell keeps its text) and leaves the
    // dialog open with the changes of the other page; OK then stores them. A standard chosen
    // and dropped so leaves no period proposed for it.
    void escEndsTheCellEditOnly_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("keys"); // typed into a text editor; "Down" for the list
        QTest::newRow("code") << 2 << "777";
        QTest::newRow("period list") << 4 << "Down";
        QTest::newRow("standard list") << 3 << "Down";
        QTest::newRow("name") << 5 << "New";
    }
    void escEndsTheCellEditOnly() {
        QFETCH(int, col);
        QFETCH(QString, keys);
        FiveToneCodeEntry& e = EntryOfOwnValues(4);
        const FiveToneCodeEntry entry = e;
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Combo1[2]->setCurrentIndex(2);
        const QString cell = f->MSHFlexGrid1->TextMatrix(5, col);
        const auto rowCells = [&f] {
            QStringList cells;
            for (int c = 1; c < Frm5Tone::kGridCols; ++c)
                cells << f->MSHFlexGrid1->TextMatrix(5, c);
            return cells;
        };
        const QStringList row = rowCells();
        QWidget* editor = enter(*f, 5, col);
        QVERIFY(editor);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->clear();
            QTest::keyClicks(edit, keys);
        } else {
            QTest::keyClick(editor, Qt::Key_Down);
        }
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QVERIFY(!editor->isVisible());
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, col), cell);
        QCOMPARE(rowCells(), row);
        f->MSHFlexGrid1->SetRowCol(6, 1);
        f->CommandOK->click();
        QCOMPARE(int(Main5().DecodeResponse), 2);
        QVERIFY(Main5().Codes[4] == entry);
    }

    // A standard stored while its list stays open (a click on a cell that opens nothing) keeps
    // the period it proposed when Esc then ends the edit.
    void escAfterAStoredStandardKeepsItsPeriod() {
        FiveToneCodeEntry& e = Main5().Codes[4];
        SetCode(e, "99");
        e.StandardIndex = 1; // ZVEI2
        e.TonePeriod = 8;
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QWidget* editor = enter(*f, 5, 3);
        QCOMPARE(editor, f->Combo2);
        QTest::keyClick(editor, Qt::Key_Down);
        f->MSHFlexGrid1->SetRowCol(7, 3); // an empty entry
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 3), QStringLiteral("ZVEI3"));
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 4), QStringLiteral("70"));
        f->CommandOK->click();
        QCOMPARE(int(Main5().Codes[4].StandardIndex), 2);
        QCOMPARE(int(Main5().Codes[4].TonePeriod), 7);
    }
};

QTEST_MAIN(tst_Frm5ToneCodeList)
#include "tst_Frm5ToneCodeList.moc"
