/*
 * Data-driven Qt tests for the ModPubFun helpers, one slot pair per topic: combo and list helpers,
 * numeric parsing, tone-code text rewriting, own-id detection, hex byte text and button captions.
 * Each *_data slot fills a table, and QtTest feeds its rows one at a time to the slot of the same
 * name. Where a table has a "call" column, that string picks which helper the row runs. The combo
 * helpers run twice per row, once on a QComboBox and once on a QListWidget holding the same items,
 * so both overloads must give the same answers. The caption test sets language globals in ModMain
 * before it asks for captions.
 */
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "support/TempProgramFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// QString::split on an empty string yields one empty item, so an empty row is turned into an empty
// list here; ",B" still yields an empty first item, which the "select index empty item" row needs.
QStringList split(const QString& items) {
    return items.isEmpty() ? QStringList() : items.split(QLatin1Char(','));
}
} // namespace

class tst_ModPubFun : public QObject {
    Q_OBJECT

private slots:
    // Each row runs one helper on a fresh combo box (filled, so Qt has selected item 0).
    void comboHelpers_data() {
        // "items" is a comma list; "text" holds the target and, after a '|', the fallback;
        // "number" is an index or default; "expected" is the return value or, for Select calls,
        // the combo's current text afterwards; "itemsAfter" is the combo's content after the call.
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("currentIndex");
        QTest::addColumn<QString>("itemsAfter");
        // FindComboText(text, default = row's text after "|")
        QTest::newRow("find exact") << "A,B"
                                    << "FindComboText"
                                    << "B|" << 0 << "B" << 0 << "A,B";
        // Matching is case-sensitive, so "b" misses; with an empty fallback the current item "A"
        // comes back, while a fallback of "Z" is returned as given.
        QTest::newRow("find no case match") << "A,B"
                                            << "FindComboText"
                                            << "b|" << 0 << "A" << 0 << "A,B";
        QTest::newRow("find default") << "A,B"
                                      << "FindComboText"
                                      << "b|Z" << 0 << "Z" << 0 << "A,B";
        // On an empty list even a fallback of "Z" gives empty text, and nothing is current (-1).
        QTest::newRow("find empty list") << ""
                                         << "FindComboText"
                                         << "A|Z" << 0 << "" << -1 << "";
        QTest::newRow("by index") << "A,B,C"
                                  << "GetComboTextByIndex"
                                  << "" << 2 << "C" << 0 << "A,B,C";
        // Out-of-range indices, 5 of three items or -1, give item 0's text, and reading by index
        // never moves the selection.
        QTest::newRow("by index 5 of 3") << "A,B,C"
                                         << "GetComboTextByIndex"
                                         << "" << 5 << "A" << 0 << "A,B,C";
        QTest::newRow("by index -1") << "A,B,C"
                                     << "GetComboTextByIndex"
                                     << "" << -1 << "A" << 0 << "A,B,C";
        QTest::newRow("by index empty") << ""
                                        << "GetComboTextByIndex"
                                        << "" << 0 << "" << -1 << "";
        QTest::newRow("select index") << "A,B,C"
                                      << "SelectComboByIndex"
                                      << "" << 2 << "C" << 2 << "A,B,C";
        // Selection goes through the text at that index: index 2 holds "A", whose first match is
        // index 0, so index 0 ends up current.
        QTest::newRow("select index duplicate text") << "A,B,A"
                                                     << "SelectComboByIndex"
                                                     << "" << 2 << "A" << 0 << "A,B,A";
        // An out-of-range index such as 9 selects item 0.
        QTest::newRow("select index out of range") << "A,B"
                                                   << "SelectComboByIndex"
                                                   << "" << 9 << "A" << 0 << "A,B";
        // Item 0 has empty text, and selecting it leaves nothing current (-1) with an empty
        // current text.
        QTest::newRow("select index empty item") << ",B"
                                                 << "SelectComboByIndex"
                                                 << "" << 0 << "" << -1 << ",B";
        QTest::newRow("select text") << "A,B"
                                     << "SelectComboByText"
                                     << "B|" << 0 << "B" << 1 << "A,B";
        // An unknown text with an empty fallback selects item 0; with a fallback "Z" that is also
        // missing, the selection is cleared to -1.
        QTest::newRow("select text fallback item 0") << "A,B"
                                                     << "SelectComboByText"
                                                     << "x|" << 0 << "A" << 0 << "A,B";
        QTest::newRow("select text default not in list") << "A,B"
                                                         << "SelectComboByText"
                                                         << "x|Z" << 0 << "" << -1 << "A,B";
        // A present text gives its index and a missing one gives 0 rather than the default 7,
        // while an empty text or an empty list gives the default 7.
        QTest::newRow("index of text") << "A,B"
                                       << "FindComboIndex"
                                       << "B" << 7 << "1" << 0 << "A,B";
        QTest::newRow("index of missing text") << "A,B"
                                               << "FindComboIndex"
                                               << "X" << 7 << "0" << 0 << "A,B";
        QTest::newRow("index of empty text") << "A,B"
                                             << "FindComboIndex"
                                             << "" << 7 << "7" << 0 << "A,B";
        QTest::newRow("index in empty list") << ""
                                             << "FindComboIndex"
                                             << "A" << 7 << "7" << -1 << "";
        QTest::newRow("list item") << "A,B"
                                   << "GetListItemText"
                                   << "" << 1 << "B" << 0 << "A,B";
        // Row 3 lies beyond A,B,C; the call passes 2 as its last argument, and the expected text
        // is item 2, "C".
        QTest::newRow("list item fallback") << "A,B,C"
                                            << "GetListItemText"
                                            << "" << 3 << "C" << 0 << "A,B,C";
        // An item is appended only when none has exactly that text, so "a" is added next to "A";
        // the selection stays at 0 in every row.
        QTest::newRow("add unique new") << "A"
                                        << "AddComboItemUnique"
                                        << "B" << 0 << "" << 0 << "A,B";
        QTest::newRow("add unique present") << "A,B"
                                            << "AddComboItemUnique"
                                            << "B" << 0 << "" << 0 << "A,B";
        QTest::newRow("add unique case") << "A"
                                         << "AddComboItemUnique"
                                         << "a" << 0 << "" << 0 << "A,a";
    }
    // Builds both widgets from the same row, runs the named helper on each, then checks return
    // value, selection and contents.
    void comboHelpers() {
        QFETCH(QString, items);
        QFETCH(QString, call);
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QFETCH(int, currentIndex);
        QFETCH(QString, itemsAfter);
        QComboBox combo;
        combo.addItems(split(items));
        QListWidget list;
        list.addItems(split(items));
        // QComboBox makes item 0 current when it is filled, but a QListWidget starts at row -1, so
        // the list is set by hand to match; an empty list stays at -1.
        list.setCurrentRow(list.count() ? 0 : -1);
        // "B|" gives target "B" and an empty fallback; text without a '|' also yields an empty
        // fallback.
        const QString target = text.section(QLatin1Char('|'), 0, 0);
        const QString fallback = text.section(QLatin1Char('|'), 1);
        // Generic lambda, instantiated once for QComboBox* and once for QListWidget*, so every
        // helper named here needs both overloads.
        auto run = [&](auto* box) -> QString {
            if (call == "FindComboText")
                return ModPubFun::FindComboText(box, target, fallback);
            if (call == "GetComboTextByIndex")
                return ModPubFun::GetComboTextByIndex(box, number);
            if (call == "FindComboIndex")
                return QString::number(ModPubFun::FindComboIndex(box, target, number));
            if (call == "GetListItemText")
                return ModPubFun::GetListItemText(number, box, 2);
            if (call == "AddComboItemUnique") {
                ModPubFun::AddComboItemUnique(box, target);
                return QString();
            }
            // Select helpers return nothing; their effect is checked through currentIndex and
            // currentText below.
            if (call == "SelectComboByIndex")
                ModPubFun::SelectComboByIndex(box, number);
            else if (call == "SelectComboByText")
                ModPubFun::SelectComboByText(box, target, fallback);
            return QString();
        };
        const bool selects = call.startsWith("Select");
        QCOMPARE(run(&combo), selects ? QString() : expected);
        QCOMPARE(run(&list), selects ? QString() : expected);
        // Both widgets must end on the same index, so the two overloads of each helper must move
        // the selection alike.
        QCOMPARE(combo.currentIndex(), currentIndex);
        QCOMPARE(list.currentRow(), currentIndex);
        // For Select rows "expected" is the combo's current text; the list's text is not compared.
        if (selects)
            QCOMPARE(combo.currentText(), expected);
        // Contents are checked only on the combo; the count comparison below makes the list agree
        // in size, since AddComboItemUnique runs on both.
        QStringList after;
        for (int i = 0; i < combo.count(); ++i)
            after << combo.itemText(i);
        QCOMPARE(after.join(','), itemsAfter);
        QCOMPARE(list.count(), combo.count());
    }

    // IsNumeric accepts digits with at most one point and blanks only at the ends; signs, commas,
    // inner blanks, a lone point and empty text are refused, and for those rows GetNumValue and
    // GetLongOrDefault return their defaults.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::addColumn<long>("whole");
        QTest::newRow("integer") << "476" << true << 476.0 << 476L;
        QTest::newRow("blanks") << "  12.5 " << true << 12.5 << 12L;
        // Halves round to even: 2.5 gives 2, 3.5 gives 4, and 12.5 in the blanks row gives 12.
        QTest::newRow("2.5 to even") << "2.5" << true << 2.5 << 2L;
        QTest::newRow("3.5 to even") << "3.5" << true << 3.5 << 4L;
        QTest::newRow("leading point") << ".5" << true << 0.5 << 0L;
        QTest::newRow("trailing point") << "7." << true << 7.0 << 7L;
        QTest::newRow("two points") << "1.2.3" << false << -1.0 << -9L;
        QTest::newRow("lone point") << "." << false << -1.0 << -9L;
        QTest::newRow("empty") << "" << false << -1.0 << -9L;
        QTest::newRow("letters") << "abc" << false << -1.0 << -9L;
        QTest::newRow("comma") << "1,5" << false << -1.0 << -9L;
        QTest::newRow("sign") << "-5" << false << -1.0 << -9L;
        QTest::newRow("inner blank") << "1 2" << false << -1.0 << -9L;
        // 99999999999 is numeric and keeps its double value, but it is above 2147483647, so the
        // whole-number read falls back to -9 even though the column type is long.
        QTest::newRow("beyond 32 bits") << "99999999999" << true << 99999999999.0 << -9L;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QFETCH(long, whole);
        QCOMPARE(ModPubFun::IsNumeric(text), numeric);
        QCOMPARE(ModPubFun::GetNumValue(text, -1.0), value);
        QCOMPARE(ModPubFun::GetLongOrDefault(text, -9), whole);
    }

    // "ownId" matters only in the EncodeFiveToneCode rows; every other call ignores it.
    void codeTexts_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<QString>("expected");
        // Only uppercase E and F map to * and #; lowercase e and f pass through unchanged.
        QTest::newRow("hex to dtmf") << "HexToDTMFText"
                                     << "12EF3ef"
                                     << ""
                                     << "12*#3ef";
        QTest::newRow("dtmf to hex") << "DTMFTextToHex"
                                     << "1*#2"
                                     << ""
                                     << "1EF2";
        // Both backslash and slash separators are cut off, and a bare name comes back whole.
        QTest::newRow("file name") << "GetFileNameFromPath"
                                   << "C:\\data\\KM290Q_0.dat"
                                   << ""
                                   << "KM290Q_0.dat";
        QTest::newRow("file name unix") << "GetFileNameFromPath"
                                        << "/home/u/a.dat"
                                        << ""
                                        << "a.dat";
        QTest::newRow("file name bare") << "GetFileNameFromPath"
                                        << "a.dat"
                                        << ""
                                        << "a.dat";
        // A digit equal to the one before it becomes E; in 1113 both repeats become E, so each
        // repeat is compared with the plain digit before it, not with the E.
        QTest::newRow("repeat 1123") << "EncodeRepeatTones"
                                     << "1123"
                                     << ""
                                     << "1E23";
        QTest::newRow("repeat 1113") << "EncodeRepeatTones"
                                     << "1113"
                                     << ""
                                     << "1EE3";
        // The expected result keeps the leading E and turns the earlier pairs into E, but leaves
        // the final 55 pair plain.
        QTest::newRow("repeat message call") << "EncodeRepeatTones"
                                             << "E1223344556"
                                             << ""
                                             << "E12E3E4E556";
        QTest::newRow("repeat empty") << "EncodeRepeatTones"
                                      << ""
                                      << ""
                                      << "";
        // As the row name says, the equal digits at 1-based positions 6 and 7 stay plain, while
        // positions 4, 5, 9 and 11 become E.
        QTest::newRow("own id code keeps 6 and 7") << "EncodeOwnIdCode"
                                                   << "E2111112233"
                                                   << ""
                                                   << "E21EE112E3E";
        // With the own id recognised, the tail 11223 becomes 1E2E3 and the 000 run becomes 0E0; an
        // already-encoded tail or a SelfID tail yields the same prefix.
        QTest::newRow("five-tone own id") << "EncodeFiveToneCode"
                                          << "E2A00011223"
                                          << "11223"
                                          << "E2A0E01E2E3";
        QTest::newRow("five-tone coded own id") << "EncodeFiveToneCode"
                                                << "E2A0001E2E3"
                                                << "11223"
                                                << "E2A0E01E2E3";
        QTest::newRow("five-tone self id") << "EncodeFiveToneCode"
                                           << "E2A000SelfID"
                                           << "SelfID"
                                           << "E2A0E0SelfID";
        QTest::newRow("five-tone other") << "EncodeFiveToneCode"
                                         << "11223"
                                         << "11223"
                                         << "1E2E3";
        // With a four-character own id the code is not recognised, so plain repeat encoding turns
        // the third 0 into E as well, giving E2A0EE1E2E3.
        QTest::newRow("five-tone wrong own id length") << "EncodeFiveToneCode"
                                                       << "E2A00011223"
                                                       << "1122"
                                                       << "E2A0EE1E2E3";
        // "E" stands for the tone decoded before it, so a run of equal tones comes back whole.
        QTest::newRow("decode 1E3E5") << "DecodeRepeatTones"
                                      << "1E3E5"
                                      << ""
                                      << "11335";
        // Each E repeats the last decoded digit, so 1EE23 becomes 11123.
        QTest::newRow("decode three equal tones") << "DecodeRepeatTones"
                                                  << "1EE23"
                                                  << ""
                                                  << "11123";
        // An E with no digit before it stays E.
        QTest::newRow("decode leading E") << "DecodeRepeatTones"
                                          << "EE3E"
                                          << ""
                                          << "EE33";
        QTest::newRow("decode own id code") << "DecodeRepeatTones"
                                            << "12345D1EEEE"
                                            << ""
                                            << "12345D11111";
        // The expected result decodes the early E pairs but keeps the E before the final 42
        // unchanged.
        QTest::newRow("decode message call keeps its pairs") << "DecodeRepeatTones"
                                                             << "E1E2345E4E42"
                                                             << ""
                                                             << "E11234554E42";
        // The input is built at data time by EncodeRepeatTones, so this row checks that decoding
        // undoes encoding for runs of three.
        QTest::newRow("decode round trip")
            << "DecodeRepeatTones" << ModPubFun::EncodeRepeatTones("1112223334") << ""
            << "1112223334";
    }
    void codeTexts() {
        QFETCH(QString, call);
        QFETCH(QString, input);
        QFETCH(QString, ownId);
        QFETCH(QString, expected);
        QString result;
        if (call == "HexToDTMFText")
            result = ModPubFun::HexToDTMFText(input);
        else if (call == "DTMFTextToHex")
            result = ModPubFun::DTMFTextToHex(input);
        else if (call == "GetFileNameFromPath")
            result = ModPubFun::GetFileNameFromPath(input);
        else if (call == "EncodeRepeatTones")
            result = ModPubFun::EncodeRepeatTones(input);
        else if (call == "EncodeOwnIdCode")
            result = ModPubFun::EncodeOwnIdCode(input);
        else if (call == "DecodeRepeatTones")
            result = ModPubFun::DecodeRepeatTones(input);
        else
            result = ModPubFun::EncodeFiveToneCode(input, ownId);
        QCOMPARE(result, expected);
    }

    // Accepted are 11 characters whose tail is the own id, plain or encoded, and 12 characters
    // ending in SelfID; a four-character own id, a 10-character code or another tail are refused.
    void ownIdCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<bool>("expected");
        QTest::newRow("11 chars, own id") << "E2A00011223"
                                          << "11223" << true;
        QTest::newRow("11 chars, coded own id") << "E2A0001E2E3"
                                                << "11223" << true;
        // The SelfID tail is accepted even when the own id passed is 12345.
        QTest::newRow("12 chars SelfID") << "E2A000SelfID"
                                         << "12345" << true;
        QTest::newRow("own id of 4") << "E2A00011223"
                                     << "1122" << false;
        QTest::newRow("own id SelfID") << "E2A000SelfID"
                                       << "SelfID" << true;
        QTest::newRow("10 chars") << "E2A0011223"
                                  << "11223" << false;
        QTest::newRow("other tail") << "E2A00099999"
                                    << "11223" << false;
    }
    void ownIdCode() {
        QFETCH(QString, code);
        QFETCH(QString, ownId);
        QFETCH(bool, expected);
        QCOMPARE(ModPubFun::IsOwnIdCode(code, ownId), expected);
    }

    // Bytes print as two uppercase hex digits, zero-padded.
    void hexByte() {
        QCOMPARE(ModPubFun::HexByteToText(10), QString("0A"));
        QCOMPARE(ModPubFun::HexByteToText(255), QString("FF"));
        QCOMPARE(ModPubFun::HexByteToText(0), QString("00"));
    }

    void captionsByButtonName() {
        // The folder object lives through the whole slot; LanguageIndex and LanguageFilePath below
        // are globals that the caption code reads.
        TempProgramFolder folder;
        ModMain::LanguageIndex = 2;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\chinese.ini");
        QDialog form;
        auto* ok = new QPushButton(&form);
        ok->setObjectName("CommandOK");
        auto* cancel = new QPushButton(&form);
        cancel->setObjectName("CommandCancel");
        auto* close = new QPushButton(&form);
        close->setObjectName("CommandClose");
        auto* help = new QPushButton(&form);
        help->setObjectName("CommandHelp");
        // Captions are set on buttons picked out by their object names CommandOK, CommandCancel,
        // CommandClose and CommandHelp.
        ModPubFun::SetOKCancelCaption(&form);
        // InitCloseHelpCaptions runs before SetCloseHelpCaptions, which then applies the close and
        // help texts.
        ModFunLang::InitCloseHelpCaptions();
        ModFunLang::SetCloseHelpCaptions(&form);
        QCOMPARE(ok->text(), QString::fromUtf8("确定"));
        QCOMPARE(cancel->text(), QString::fromUtf8("取消"));
        QCOMPARE(close->text(), QString::fromUtf8("关闭(&C)"));
        QCOMPARE(help->text(), QString::fromUtf8("帮助(&H)"));
        // After switching LanguageIndex to 1, SetCloseCaption changes only the close button and
        // help keeps its earlier text, so the call reads the index when it runs and touches one
        // button.
        ModMain::LanguageIndex = 1;
        ModFunLang::SetCloseCaption(&form);
        QCOMPARE(close->text(), QString("&Close"));
        QCOMPARE(help->text(), QString::fromUtf8("帮助(&H)"));
    }
};

QTEST_MAIN(tst_ModPubFun)
#include "tst_ModPubFun.moc"
