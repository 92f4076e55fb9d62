#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/RecordCodec.h"
#include "signalling/FiveToneStandards.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmSpecial.h"
#include "support/ChannelTableFixture.h"
#include "support/DialogTexts.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

namespace {

FiveToneData& Main5() {
    return Codeplug::SettingsMain.FiveTone;
}
FiveToneData& Work5() {
    return Codeplug::SettingsWork.FiveTone;
}

QString Opt(const char* key) {
    return ModFunLang::GetIniText(QStringLiteral("OPTION"), QLatin1String(key));
}
QString Msg900C() {
    return ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("900C"), 512);
}

void SetCode(FiveToneCodeEntry& e, const QString& code, int length = -1) {
    e.EmptyFlag = code.isEmpty() ? 1 : 0;
    e.Code = FixedText(code, 40);
    e.CodeLength = Byte(length < 0 ? code.size() : length);
}

// An entry in use whose standard, period and name all differ from what an empty row shows.
FiveToneCodeEntry& EntryOfOwnValues(int index) {
    FiveToneCodeEntry& e = Main5().Codes[index];
    SetCode(e, "99");
    e.StandardIndex = 1;
    e.TonePeriod = 8;
    e.Name = FixedText("OLD", 7);
    return e;
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QByteArray SettingsBytes() {
    return RecordCodec::encodeHeader(Codeplug::DataHeaderMain);
}

struct Record {
    int type;
    QString code;
};

} // namespace

Q_DECLARE_METATYPE(Record)

class tst_Frm5Tone : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder;

    std::unique_ptr<Frm5Tone> open() {
        auto form = std::make_unique<Frm5Tone>();
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // Enters the cell and returns the editor it opened, if any.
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

    QWidget* enter(Frm5Tone& f, int row, int col) {
        f.TabPages->setCurrentIndex(1);
        f.MSHFlexGrid1->SetRowCol(row, col);
        for (QWidget* editor : {static_cast<QWidget*>(f.Text3), static_cast<QWidget*>(f.Combo2),
                                static_cast<QWidget*>(f.Combo3), static_cast<QWidget*>(f.Text6)})
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

private slots:
    void init() {
        folder = std::make_unique<TempProgramFolder>();
        ModFunLang::UseLanguage(1);
        Codeplug::DataHeaderMain = DataFileHeader{};
        Main5().OwnId = QStringLiteral("12345 ");
        Main5().OwnIdLength = 5;
        SetChannelNumbers({1, 2});
    }
    void cleanup() { folder.reset(); }

    // ------------------------------------------------------------ standards and lists

    void standards_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tones"); // digits 0-F
        QTest::addColumn<QString>("period");
        QTest::newRow("ZVEI1")
            << 0 << "ZVEI1"
            << "2400 1060 1160 1270 1400 1530 1670 1830 2000 2200 2800 810 970 885 2600 680"
            << "70";
        QTest::newRow("ZVEI2") << 1 << "ZVEI2"
                               << "2400 1060 1160 1270 1400 1530 1670 1830 2000 2200 885 810 740 680 970 2600"
                               << "70";
        QTest::newRow("ZVEI3") << 2 << "ZVEI3"
                               << "2200 970 1060 1160 1270 1400 1530 1670 1830 2000 885 - - - 2400 -"
                               << "70";
        QTest::newRow("PZVEI")
            << 3 << "PZVEI"
            << "2400 1060 1160 1270 1400 1530 1670 1830 2000 2200 970 810 2800 885 2600 680"
            << "70";
        QTest::newRow("DZVEI")
            << 4 << "DZVEI"
            << "2200 970 1060 1160 1270 1400 1530 1670 1830 2000 825/885 740 2600 885 2400 680"
            << "70";
        QTest::newRow("PDZVEI") << 5 << "PDZVEI"
                                << "2200 970 1060 1160 1270 1400 1530 1670 1830 2000 825 886 2600 856 2400 -"
                                << "70";
        QTest::newRow("CCIR1")
            << 6 << "CCIR1"
            << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 2400 930 2247 991 2110 1055"
            << "100";
        QTest::newRow("CCIR2")
            << 7 << "CCIR2"
            << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 2400 930 2247 991 2110 1055"
            << "70";
        QTest::newRow("PCCIR") << 8 << "PCCIR"
                               << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 1050 930 2400 991 2110 -"
                               << "100";
        QTest::newRow("EEA")
            << 9 << "EEA"
            << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 1055 930 2400 991 2110 2247"
            << "40";
        QTest::newRow("EURO SIGNAL")
            << 10 << "EURO SIGNAL"
            << "979.8 903.1 832.5 767.4 707.4 652.0 601.0 554.0 510.7 470.8 - - - - 1062.9 -"
            << "100";
        QTest::newRow("NATEL") << 11 << "NATEL"
                               << "1633 631 697 770 852 941 1040 1209 1336 1477 1995 571 2205 2437 1805 2694"
                               << "70";
        QTest::newRow("MODAT")
            << 12 << "MODAT"
            << "637.5 787.5 937.5 1087.5 1237.5 1387.5 1537.5 1687.5 1837.5 1987.5 - - - - 487.5 -"
            << "40";
        QTest::newRow("CCITT") << 13 << "CCITT"
                               << "400.0 697.0 770.0 852.0 941.0 1209.0 1335.0 1477.0 1663.0 1800.0 1900.0 "
                                  "2000.0 2100.0 2200.0 2300.0 0.0"
                               << "70";
    }
    void standards() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, tones);
        QFETCH(QString, period);
        QCOMPARE(FiveToneStandards::IndexOf(name), index);
        const std::array<QString, 4> labels{"F", "T", "G", "R"};
        QStringList expected{name, "F(Hz)"};
        const QStringList digits = tones.split(' ');
        for (int d = 0; d < 16; ++d)
            expected << QString::number(d, 16).toUpper() + ' ' + (digits[d] == "-" ? QString() : digits[d]);
        expected << "T(ms) " + period << "G A"
                 << "R E"
                 << "";
        QCOMPARE(FiveToneStandards::PanelText(name, labels).split("\r\n"), expected);

        // Choosing the standard proposes its period, in the settings and in a PTT-ID frame.
        auto f = open();
        f->Combo1[1]->setCurrentIndex(f->Combo1[1]->currentIndex() == index ? -1 : index);
        f->Combo1[1]->setCurrentIndex(index);
        QCOMPARE(f->Combo1[3]->currentText(), period);
        QCOMPARE(f->Text1->toPlainText().split('\n').at(18), Opt("60086") + "(ms) " + period);
        f->Combo4[1]->setCurrentIndex(-1);
        f->Combo4[1]->setCurrentIndex(index);
        QCOMPARE(f->Combo5[1]->currentText(), period);
    }

    void panelOfNoStandard() {
        QCOMPARE(FiveToneStandards::PanelText("", {}), QStringLiteral("\r\n(Hz)\r\n"));
        QCOMPARE(FiveToneStandards::PanelText("zvei1", {"F", "T", "G", "R"}),
                 QStringLiteral("zvei1\r\nF(Hz)\r\n"));
    }

    void lists() {
        auto f = open();
        const QStringList periods{"30", "40", "50", "60", "70", "80", "90", "100"};
        for (QComboBox* c : {f->Combo1[3], f->Combo3, f->Combo5[0], f->Combo5[1]})
            QCOMPARE(Items(c), periods);
        for (QComboBox* c : {f->Combo1[1], f->Combo2, f->Combo4[0], f->Combo4[1]})
            QCOMPARE(Items(c), FiveToneStandards::Names());
        for (int i : {4, 6, 8}) {
            QCOMPARE(f->Combo1[i]->count(), 255);
            QCOMPARE(f->Combo1[i]->itemText(0), "10");
            QCOMPARE(f->Combo1[i]->itemText(254), "2550");
        }
        QCOMPARE(f->Combo1[9]->count(), 256);
        QCOMPARE(f->Combo1[9]->itemText(0), "0");
        QCOMPARE(f->Combo1[9]->itemText(255), "2550");
        QCOMPARE(f->Combo1[5]->count(), 251);
        QCOMPARE(f->Combo1[5]->itemText(1), "0.1");
        QCOMPARE(f->Combo1[5]->itemText(250), "25.0");
        QCOMPARE(f->Combo1[7]->count(), 72);
        QCOMPARE(f->Combo1[7]->itemText(0), ModFunLang::GetLangText(1755));
        QCOMPARE(f->Combo1[7]->itemText(71), "75");
        QCOMPARE(Items(f->Combo1[10]), (QStringList{ModFunLang::GetLangText(1755), "B", "C", "D", "F"}));
        QCOMPARE(Items(f->Combo1[2]), (QStringList{Opt("60057"), Opt("60058"), Opt("60059")}));
        QCOMPARE(Items(f->Combo6), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(f->Combo7[0]->count(), 7);
        QCOMPARE(f->MSHFlexGrid1->rowCount(), 100);  // under the header row
        QCOMPARE(f->MSHFlexGrid1->columnCount(), 5); // beside the number column
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 0), "0");
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(100, 0), "99");
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(0, 2), Opt("60079"));

        // The pause time is chosen only with a pause code.
        f->Combo1[10]->setCurrentIndex(0);
        QVERIFY(!f->Combo1[9]->isEnabled());
        f->Combo1[10]->setCurrentIndex(1);
        QVERIFY(f->Combo1[9]->isEnabled());
    }

    // ------------------------------------------------------------ showing

    void codeDisplay_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<QString>("type"); // "{message}" stands for the message call's type text
        QTest::addColumn<QString>("cell"); // "{label}" for the message label
        QTest::newRow("plain") << "12345" << 5 << "54321"
                               << ""
                               << "12345";
        QTest::newRow("filled to its length") << "12E45" << 7 << "54321"
                                              << ""
                                              << "12E45EE";
        QTest::newRow("cut to its length") << "1234567" << 5 << "54321"
                                           << ""
                                           << "12345";
        QTest::newRow("length beyond the field") << "12345" << 41 << "54321"
                                                 << ""
                                                 << "";
        QTest::newRow("message call") << "E112345A4142" << 12 << "54321"
                                      << "{message}"
                                      << "{label}        12345AB";
        QTest::newRow("message call, three equal tones") << "E1EEE23E41" << 10 << "54321"
                                                         << "{message}"
                                                         << "{label}        11123A";
        QTest::newRow("message pair not hex") << "E112345AZZ41" << 12 << "54321"
                                              << "{message}"
                                              << "{label}        12345A";
        QTest::newRow("PTT-ID call") << "E654321" << 7 << "54321"
                                     << "PTTID"
                                     << "";
        QTest::newRow("own-ID call") << "12345D54321" << 11 << "54321"
                                     << "ANI"
                                     << "12345D54321";
        QTest::newRow("own-ID call, three equal tones") << "1EE23D54321" << 11 << "54321"
                                                        << "ANI"
                                                        << "11123D54321";
        QTest::newRow("own-ID call, coded own ID") << "12345D5E321" << 11 << "55321"
                                                   << "ANI"
                                                   << "12345D5E321";
        QTest::newRow("own-ID placeholder") << "12345DSelfID" << 12 << "54321"
                                            << "ANI"
                                            << "12345DSelfID";
        QTest::newRow("leading E") << "E2345D54321" << 11 << "54321"
                                   << "ANI"
                                   << "E2345D54321";
        QTest::newRow("one character") << "7" << 1 << "54321"
                                       << ""
                                       << "7";
    }
    void codeDisplay() {
        QFETCH(QString, code);
        QFETCH(int, length);
        QFETCH(QString, ownId);
        QFETCH(QString, type);
        QFETCH(QString, cell);
        Main5().OwnId = FixedText(ownId, 6);
        // A marked row before it must not leave its type behind.
        SetCode(Main5().Codes[3], "E654321");
        SetCode(Main5().Codes[4], code, length);
        Main5().PttIdEnd = Main5().Codes[4];
        auto f = open();
        type.replace("{message}", Opt("60073"));
        cell.replace("{label}", Opt("60084"));
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 1), type);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 2), cell);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(4, 1), "PTTID");
        if (type.isEmpty())
            QCOMPARE(f->Text4[1]->text(), cell);
    }

    void midWithRepeatTones() {
        QCOMPARE(Frm5Tone::Mid5ToneNoE("1E3E5", 1, 5), "11335");
        QCOMPARE(Frm5Tone::Mid5ToneNoE("1EE", 1, 3), "111");
        QCOMPARE(Frm5Tone::Mid5ToneNoE("12E4E6", 3, 5), "2446");
        QCOMPARE(Frm5Tone::Mid5ToneNoE("E1E2345E", 3, 5), "12345");
    }

    // Values from a file that no list item stands for are shown as none (or item 0) and kept:
    // an OK without edits changes no byte.
    void untouchedOkKeepsEveryByte() {
        FiveToneData& d = Main5();
        d.StandardIndex = 14;
        d.DecodeResponse = 5;
        d.TonePeriod = 0;
        d.Timing4 = 0;
        d.Timing5 = 251;
        d.Value7 = 3;
        d.FirstToneDelay = 300;
        d.PauseCodeDigit = 10;
        d.SideTone = 2;
        d.SeparatorDigit = 20;
        d.SpecialRecords[0].FunctionType = 9;
        d.SpecialRecords[0].Name = QStringLiteral("AB") + QChar(0) + QStringLiteral("XXXX");
        d.SpecialRecords[1].FunctionType = 1;
        d.SpecialRecords[1].ResponseOption = 2;
        d.SpecialRecords[1].Code = QStringLiteral("12345").leftJustified(12, QChar(0));
        d.SpecialRecords[1].CodeLength = 3;
        d.PttIdBegin.StandardIndex = 15;
        d.PttIdBegin.TonePeriod = 12;
        SetCode(d.PttIdBegin, "1122", 6);
        SetCode(d.Codes[0], "E112345EZZ41");
        d.Codes[0].StandardIndex = 14;
        d.Codes[0].TonePeriod = 2;
        SetCode(d.Codes[1], "1122", 7);
        SetCode(d.Codes[2], "12345DSelfID");
        d.Codes[3].EmptyFlag = 0;
        d.Codes[3].CodeLength = 50;
        Codeplug::SettingsMain.Alert.AlarmIdType = 2; // at an empty entry
        Codeplug::SettingsMain.Alert.AlarmIdCode = 7;
        const QByteArray before = SettingsBytes();
        auto f = open();
        QCOMPARE(f->Combo1[1]->currentIndex(), -1);
        QCOMPARE(f->Combo7[0]->currentIndex(), -1);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 3), QString());
        // Looking at another record and at the grid's cells stores nothing either.
        f->Combo6->setCurrentIndex(1);
        f->Combo6->setCurrentIndex(0);
        for (int col = 2; col <= 5; ++col)
            for (int row : {1, 2, 3, 4})
                f->MSHFlexGrid1->SetRowCol(row, col);
        f->Text2->setFocus();
        f->Text2_LostFocus();
        f->CommandOK->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(SettingsBytes(), before);
    }

    // ------------------------------------------------------------ own ID and commit

    void okNeedsFiveCharacterOwnId() {
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Combo1[3]->setCurrentIndex(0);
        const QByteArray before = SettingsBytes();
        f->Text2->setFocus();
        f->Text2->setText("1234");
        {
            // One message: the click on OK leaves the own ID to OK.
            ScriptedMessages messages{{Msg900C()}};
            QTest::mouseClick(f->CommandOK, Qt::LeftButton);
        }
        QCOMPARE(SettingsBytes(), before);
        f->TabPages->setCurrentIndex(1);
        {
            ScriptedMessages messages{{Msg900C()}};
            f->CommandOK->click();
        }
        QCOMPARE(SettingsBytes(), before);
        QVERIFY(f->isVisible());
        // The refused own ID is brought into sight, with the focus in it.
        QCOMPARE(f->TabPages->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        f->Text2->setText("54321");
        f->CommandOK->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(Main5().OwnId, "54321 ");
        QCOMPARE(Main5().TonePeriod, Byte(3));
    }

    void leavingShortOwnIdIsRefused() {
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Text2->setFocus();
        f->Text2->setText("12");
        {
            ScriptedMessages messages{{Msg900C()}};
            f->Combo1[2]->setFocus();
        }
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        QCOMPARE(Work5().OwnId, "12345 ");
    }

    // Going to the code list leaves the own ID too: a new one rebuilds the codes the list
    // shows; a short one is refused and its page comes back.
    void ownIdLeftForTheCodeList_data() {
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("code");
        QTest::newRow("new own ID") << "22222" << 1 << "E622222";
        QTest::newRow("short own ID") << "2222" << 0 << "E612345";
    }
    void ownIdLeftForTheCodeList() {
        QFETCH(QString, ownId);
        QFETCH(int, page);
        QFETCH(QString, code);
        SetCode(Main5().Codes[0], "E612345");
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Text2->setFocus();
        f->Text2->setText(ownId);
        {
            ScriptedMessages messages;
            if (page == 0)
                messages.expect(Msg900C());
            f->TabPages->setCurrentIndex(1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(f->TabPages->currentIndex(), page);
        QCOMPARE(Work5().Codes[0].Code.trimmed(), code);
        if (page == 0)
            QCOMPARE(QApplication::focusWidget(), f->Text2);
    }

    // A stored own ID longer than the 5 characters a user types is shown whole, and passing
    // through its box says nothing; OK refuses it as any own ID of other than 5 characters,
    // stores nothing and keeps the dialog open, and Cancel then leaves every byte as it was.
    void longOwnIdRefusedByOk_data() {
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<bool>("tabbed"); // the focus passed through the box
        QTest::newRow("OK only") << "123456" << false;
        QTest::newRow("tabbed through") << "123456" << true;
        QTest::newRow("other digits, tabbed through") << "654321" << true;
        QTest::newRow("not a digit, tabbed through") << "1234A6" << true;
    }
    void longOwnIdRefusedByOk() {
        QFETCH(QString, ownId);
        QFETCH(bool, tabbed);
        FiveToneData& d = Main5();
        d.OwnId = ownId;
        d.OwnIdLength = 6;
        SetCode(d.Codes[0], "E654321");
        SetCode(d.Codes[1], "E2" + ownId);
        SetCode(d.Codes[2], "12345D" + ownId.left(5));
        SetCode(d.PttIdEnd, "E6" + ownId);
        const QByteArray before = SettingsBytes();
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QCOMPARE(f->Text2->text(), ownId);
        if (tabbed) {
            ScriptedMessages none;
            f->Text2->setFocus();
            f->Text2->end(false);
            QTest::keyClick(f->Text2, Qt::Key_7);
            QCOMPARE(f->Text2->text(), ownId);
            QTest::keyClick(f->Text2, Qt::Key_Tab);
            QVERIFY(!f->Text2->hasFocus());
        }
        f->TabPages->setCurrentIndex(1);
        {
            ScriptedMessages messages{{Msg900C()}};
            QTest::mouseClick(f->CommandOK, Qt::LeftButton);
        }
        QVERIFY(f->isVisible());
        QCOMPARE(f->TabPages->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        QCOMPARE(SettingsBytes(), before);
        {
            ScriptedMessages none;
            QTest::mouseClick(f->CommandCancel, Qt::LeftButton);
        }
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QCOMPARE(SettingsBytes(), before);
    }

    // Such an ID changed by the user is held to the 5 characters of any own ID.
    void longOwnIdChangedNeedsFiveCharacters() {
        Main5().OwnId = QStringLiteral("123456");
        SetCode(Main5().Codes[0], "E6123456");
        const QByteArray before = SettingsBytes();
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Text2->setFocus();
        f->Text2->setSelection(5, 1);
        QTest::keyClick(f->Text2, Qt::Key_7);
        QCOMPARE(f->Text2->text(), "123457");
        {
            ScriptedMessages messages{{Msg900C()}};
            QTest::keyClick(f->Text2, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        {
            ScriptedMessages messages{{Msg900C()}};
            f->CommandOK->click();
        }
        QCOMPARE(SettingsBytes(), before);
        f->Text2->end(false);
        QTest::keyClick(f->Text2, Qt::Key_Backspace);
        f->CommandOK->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(Main5().OwnId, "12345 ");
        QCOMPARE(Main5().Codes[0].Code.trimmed(), "E612345");
    }

    void cancelKeepsTheDocument() {
        SetCode(Main5().Codes[0], "E211111");
        const QByteArray before = SettingsBytes();
        auto f = open();
        f->Combo1[1]->setCurrentIndex(6);
        f->Check1->setChecked(true);
        f->Text2->setText("22222");
        f->Text2_LostFocus();
        QTest::keyClicks(enter(*f, 5, 2), "777");
        f->MSHFlexGrid1->SetRowCol(6, 2);
        f->CommandCancel->click();
        QCOMPARE(SettingsBytes(), before);
    }

    void rebuildForNewOwnId_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("rebuilt"); // in the working copy once the own ID is left
        QTest::addColumn<QString>("committed");
        QTest::addColumn<bool>("pttId"); // also tried as the PTT-ID begin code
        QTest::newRow("E2 call") << "E211111"
                                 << "E222222"
                                 << "E2EEEEE" << true;
        QTest::newRow("E6 call") << "E61EEEE"
                                 << "E622222"
                                 << "E62EEEE" << true;
        QTest::newRow("own-ID code") << "12345D1EEEE"
                                     << "12345D22222"
                                     << "12345D2EEEE" << true;
        QTest::newRow("own-ID placeholder") << "12345DSelfID"
                                            << "12345D22222"
                                            << "12345D2EEEE" << false;
        QTest::newRow("other code") << "12345"
                                    << "12345"
                                    << "12345" << true;
        QTest::newRow("one character") << "E"
                                       << "E"
                                       << "E" << true;
    }
    void rebuildForNewOwnId() {
        QFETCH(QString, stored);
        QFETCH(QString, rebuilt);
        QFETCH(QString, committed);
        QFETCH(bool, pttId);
        Main5().OwnId = QStringLiteral("11111 ");
        SetCode(Main5().Codes[7], stored);
        if (pttId)
            SetCode(Main5().PttIdBegin, stored);
        auto f = open();
        f->Text2->setText("22222");
        f->Text2_LostFocus();
        QCOMPARE(Work5().Codes[7].Code.trimmed(), rebuilt);
        if (pttId)
            QCOMPARE(Work5().PttIdBegin.Code.trimmed(), rebuilt);
        f->CommandOK->click();
        QCOMPARE(Main5().Codes[7].Code.trimmed(), committed);
        QCOMPARE(int(Main5().Codes[7].CodeLength), committed.size());
        if (pttId)
            QCOMPARE(Main5().PttIdBegin.Code.trimmed(), committed);
        QCOMPARE(Main5().OwnId, "22222 ");
    }

    // The channels and the alert point at entries in use after OK.
    void okMovesReferences() {
        SetCode(Main5().Codes[2], "123");
        SetCode(Main5().Codes[5], "456");
        Codeplug::ChannelTable[0].OptSignal = 3;
        Codeplug::ChannelTable[0].FiveToneNo = 2;
        Codeplug::ChannelTable[1].OptSignal = 3;
        Codeplug::ChannelTable[1].FiveToneNo = 5;
        Codeplug::SettingsMain.Alert.AlarmIdType = 2;
        Codeplug::SettingsMain.Alert.AlarmIdCode = 2;
        auto f = open();
        QWidget* editor = enter(*f, 3, 2);
        QCOMPARE(editor, f->Text3);
        f->Text3->clear();
        f->MSHFlexGrid1->SetRowCol(4, 2);
        f->CommandOK->click();
        QCOMPARE(Main5().Codes[2].EmptyFlag, Integer(1));
        QCOMPARE(Codeplug::ChannelTable[0].FiveToneNo, Integer(5));
        QCOMPARE(Codeplug::ChannelTable[1].FiveToneNo, Integer(5));
        QCOMPARE(int(Codeplug::SettingsMain.Alert.AlarmIdCode), 5);
    }

    // ------------------------------------------------------------ special-function records

    void recordCheck_data() {
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QStringList>("messages");
        const QString noWaken = "60300";
        const QString clash = "60301";
        QTest::newRow("kill without waken") << QList<Record>{{3, "12345"}} << QStringList{noWaken};
        QTest::newRow("kill and waken") << QList<Record>{{3, "12345"}, {5, "54321"}, {0, "1"}, {0, "2"},
                                                         {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
                                        << QStringList{};
        QTest::newRow("kill and waken, same code")
            << QList<Record>{{3, "11111"}, {5, "11111"}, {0, "1"}, {0, "2"},
                             {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
            << QStringList{clash};
        QTest::newRow("kill and stun, same code")
            << QList<Record>{{3, "11111"}, {4, "11111"}, {0, "1"}, {0, "2"},
                             {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
            << QStringList{noWaken, clash};
        QTest::newRow("two kills, same code") << QList<Record>{{3, "11111"}, {3, "11111"}, {0, "1"}, {0, "2"},
                                                               {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
                                              << QStringList{noWaken};
        QTest::newRow("call before stun, same code")
            << QList<Record>{{0, "12345"}, {4, "12345"}, {5, "99999"}, {0, "1"},
                             {0, "2"},     {0, "3"},     {0, "4"},     {0, "5"}}
            << QStringList{clash};
        QTest::newRow("stun before call, same code")
            << QList<Record>{{4, "12345"}, {0, "12345"}, {5, "99999"}, {0, "1"},
                             {0, "2"},     {0, "3"},     {0, "4"},     {0, "5"}}
            << QStringList{clash};
        QTest::newRow("empty kill code, empty defaults")
            << QList<Record>{{3, ""}, {5, "99999"}} << QStringList{clash};
        QTest::newRow("defaults before empty kill code")
            << QList<Record>{{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {5, "99999"}, {3, ""}}
            << QStringList{clash};
    }
    void recordCheck() {
        QFETCH(QList<Record>, records);
        QFETCH(QStringList, messages);
        for (int i = 0; i < records.size(); ++i) {
            FiveToneSpecialRecord& r = Main5().SpecialRecords[i];
            r.FunctionType = Byte(records[i].type);
            r.Code = FixedText(records[i].code, 12);
            r.CodeLength = Byte(records[i].code.size());
        }
        const QByteArray before = SettingsBytes();
        auto f = open();
        f->Combo1[4]->setCurrentIndex(7);
        {
            ScriptedMessages scripted;
            for (const QString& key : messages)
                scripted.expect(Opt(key.toLatin1().constData()));
            f->CommandOK->click();
        }
        QCOMPARE(f->isVisible(), !messages.isEmpty());
        QCOMPARE(SettingsBytes() == before, !messages.isEmpty());
    }

    void typeEnablesResponseAndName_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("responseEnabled");
        QTest::addColumn<int>("responses");
        QTest::addColumn<int>("response");
        QTest::addColumn<bool>("nameEnabled");
        QTest::newRow("0") << 0 << true << 3 << 1 << false;
        QTest::newRow("1") << 1 << true << 2 << 0 << true;
        QTest::newRow("2") << 2 << false << 3 << 0 << true;
        QTest::newRow("3 kill") << 3 << false << 3 << 2 << true;
        QTest::newRow("4 stun") << 4 << false << 3 << 2 << true;
        QTest::newRow("5 waken") << 5 << false << 3 << 2 << true;
        QTest::newRow("6") << 6 << false << 3 << 0 << false;
    }
    void typeEnablesResponseAndName() {
        QFETCH(int, type);
        QFETCH(bool, responseEnabled);
        QFETCH(int, responses);
        QFETCH(int, response);
        QFETCH(bool, nameEnabled);
        Main5().SpecialRecords[0].FunctionType = 2;
        Main5().SpecialRecords[0].Name = FixedText("NAME", 7);
        auto f = open();
        QCOMPARE(f->Text7->text(), "NAME");
        f->Combo7[1]->setCurrentIndex(1);
        f->Combo7[0]->setCurrentIndex(type == 2 ? 0 : type);
        f->Combo7[0]->setCurrentIndex(type);
        QCOMPARE(f->Combo7[1]->isEnabled(), responseEnabled);
        QCOMPARE(f->Combo7[1]->count(), responses);
        QCOMPARE(f->Combo7[1]->currentIndex(), response);
        QCOMPARE(f->Text7->isEnabled(), nameEnabled);
        if (!nameEnabled)
            QCOMPARE(f->Text7->text(), QString());
    }

    // A record given a new type stores what its boxes show: a type with a name the name its
    // box shows, empty too, not one held under a type without a name (which keeps it); a list
    // of responses that has an item for the stored one shows it. Opened again, the record
    // shows what it showed before OK.
    void newTypeStoresWhatTheRecordShows_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shownOption");
        const auto row = [](const char* tag, int from, int option, int to, const char* typed,
                            const char* name, int shownOption) {
            QTest::newRow(tag) << from << option << to << QString(typed) << QString(name) << shownOption;
        };
        row("0 to 1", 0, 1, 1, "", "", 0);
        row("6 to 2", 6, 0, 2, "", "", 0);
        row("0 to 1, name typed", 0, 1, 1, "NEW", "NEW", 0);
        row("2 to 0", 2, 0, 0, "", "", 0);
        row("6 to 0", 6, 0, 0, "", "BOB", 0);
        row("0 kept", 0, 1, 0, "", "BOB", 1);
        row("1 to 0, response beyond the list of 1", 1, 2, 0, "", "", 2);
    }
    void newTypeStoresWhatTheRecordShows() {
        QFETCH(int, from);
        QFETCH(int, option);
        QFETCH(int, to);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(int, shownOption);
        FiveToneSpecialRecord& r = Main5().SpecialRecords[0];
        r.FunctionType = Byte(from);
        r.ResponseOption = Byte(option);
        r.Name = FixedText("BOB", 7);
        auto f = open();
        f->Combo7[0]->setCurrentIndex(to);
        QTest::keyClicks(f->Text7, typed);
        const QString shown = f->Text7->text();
        QCOMPARE(f->Combo7[1]->currentIndex(), shownOption);
        f->CommandOK->click();
        QCOMPARE(int(Main5().SpecialRecords[0].FunctionType), to);
        QCOMPARE(Main5().SpecialRecords[0].Name, FixedText(name, 7));
        QCOMPARE(int(Main5().SpecialRecords[0].ResponseOption), shownOption);
        auto again = open();
        QCOMPARE(again->Text7->text(), shown);
        QCOMPARE(again->Combo7[1]->currentIndex(), shownOption);
    }

    void switchingRecordsStoresTheOneShown() {
        Main5().SpecialRecords[1].FunctionType = 5;
        Main5().SpecialRecords[1].Code = FixedText("777", 12);
        Main5().SpecialRecords[1].CodeLength = 3;
        auto f = open();
        QCOMPARE(f->Frame3->title(), ModFunLang::GetLangText(3005) + "1");
        f->Combo7[0]->setCurrentIndex(4);
        QTest::keyClicks(f->Text5, "12ab");
        QTest::keyClicks(f->Text7, "Stun!");
        f->Combo6->setCurrentIndex(1);
        QCOMPARE(f->Frame3->title(), ModFunLang::GetLangText(3005) + "2");
        QCOMPARE(f->Text5->text(), "777");
        const FiveToneSpecialRecord& r = Work5().SpecialRecords[0];
        QCOMPARE(int(r.FunctionType), 4);
        QCOMPARE(int(r.ResponseOption), 2);
        QCOMPARE(r.Code, FixedText("12AB", 12));
        QCOMPARE(int(r.CodeLength), 4);
        QCOMPARE(r.Name, FixedText("Stun!", 7));
        f->Combo6->setCurrentIndex(0);
        QCOMPARE(f->Text5->text(), "12AB");
        QCOMPARE(f->Combo7[0]->currentIndex(), 4);
    }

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

QTEST_MAIN(tst_Frm5Tone)
#include "tst_Frm5Tone.moc"
