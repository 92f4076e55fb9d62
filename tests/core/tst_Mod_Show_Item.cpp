/*
 * Checks the display texts that Mod_Show_Item produces for channel table cells and for single
 * setting values, with the English texts selected. Each *_data slot lists rows, and the slot of
 * the same name without the suffix fetches them. toneCells also checks that reading a tone cell
 * rewrites out-of-range tone fields of the ChannelRecord it is given. chineseTexts switches the
 * language and then sets it back, so the slots after it still expect English.
 */
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/Mod_Show_Item.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using Mod_Show_Item::GetChannelCellText;
using Mod_Show_Item::GetItemShowText;

class tst_Mod_Show_Item : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    // Index 1 goes with the English texts every row expects; chineseTexts returns to 1 and the
    // English file path when it ends.
    void initTestCase() { ModMain::LanguageIndex = 1; }

    // Type 1 reads ctcss as a list index and type 2 reads dcs as a code, while any other type
    // shows "None" and changes nothing; ctcssAfter and dcsAfter are the field values left in the
    // record after the call.
    void toneCells_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ctcss");
        QTest::addColumn<int>("dcs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ctcssAfter");
        QTest::addColumn<int>("dcsAfter");
        QTest::newRow("first tone") << 1 << 0 << 17 << "62.5" << 0 << 17;
        QTest::newRow("last tone") << 1 << 50 << 17 << "254.1" << 50 << 17;
        // Index 51 is the custom tone, shown from CustomCtcss: 2511 becomes "251.1".
        QTest::newRow("custom tone") << 1 << 51 << 2000 << "251.1" << 51 << 2000;
        // An index past the list or below zero shows the first tone and is written back as 0.
        QTest::newRow("index past the list") << 1 << 60 << 2000 << "62.5" << 0 << 2000;
        QTest::newRow("negative index") << 1 << -3 << 17 << "62.5" << 0 << 17;
        QTest::newRow("dcs normal") << 2 << 0 << 19 << "D023N" << 0 << 19;
        // Adding 512 marks a DCS code inverted: 19 is octal 023, so 512 + 19 shows "D023I".
        QTest::newRow("dcs inverted") << 2 << 0 << 512 + 19 << "D023I" << 0 << 512 + 19;
        QTest::newRow("dcs 754 inverted") << 2 << 0 << 512 + 0754 << "D754I" << 0 << 512 + 0754;
        // DCS values of 1024 or more, or below zero, show as D000N and become 0; the CTCSS index
        // of 60 is left alone because only the DCS field belongs to this type.
        QTest::newRow("dcs 1024 as 000") << 2 << 60 << 1024 << "D000N" << 60 << 0;
        QTest::newRow("dcs 1030 as 000") << 2 << 0 << 1030 << "D000N" << 0 << 0;
        QTest::newRow("negative dcs") << 2 << 0 << -5 << "D000N" << 0 << 0;
        QTest::newRow("no tone") << 0 << 60 << 1030 << "None" << 60 << 1030;
        QTest::newRow("unknown type") << 9 << 5 << 19 << "None" << 5 << 19;
    }
    void toneCells() {
        QFETCH(int, type);
        QFETCH(int, ctcss);
        QFETCH(int, dcs);
        QFETCH(QString, text);
        QFETCH(int, ctcssAfter);
        QFETCH(int, dcsAfter);
        ChannelRecord c;
        // Both halves get the same inputs, so after the Encode call the Decode fields still hold
        // the raw values for the Decode call to correct.
        c.EncodeType = c.DecodeType = Integer(type);
        c.EncodeCtcss = c.DecodeCtcss = Integer(ctcss);
        c.EncodeDcs = c.DecodeDcs = Integer(dcs);
        c.CustomCtcss = 2511;
        // Each kind corrects only its own fields, in the record it is given.
        QCOMPARE(GetChannelCellText(QStringLiteral("Encode"), c), text);
        QCOMPARE(int(c.EncodeCtcss), ctcssAfter);
        QCOMPARE(int(c.EncodeDcs), dcsAfter);
        QCOMPARE(int(c.DecodeCtcss), ctcss);
        QCOMPARE(int(c.DecodeDcs), dcs);
        QCOMPARE(GetChannelCellText(QStringLiteral("Decode"), c), text);
        QCOMPARE(int(c.DecodeCtcss), ctcssAfter);
        QCOMPARE(int(c.DecodeDcs), dcsAfter);
    }

    void signallingCell_data() {
        QTest::addColumn<int>("optSignal");
        QTest::addColumn<QString>("text");
        // DtmfIndex 3 shows as "M4", and 5-tone shows FiveToneNo 7; signal 2 gives "None" in a
        // cell but an empty string from GetItemShowText.
        QTest::newRow("dtmf") << 1 << "DTMF M4";
        QTest::newRow("2-tone") << 2 << "None";
        QTest::newRow("5-tone") << 3 << "5tone 7";
        QTest::newRow("none") << 0 << "None";
    }
    void signallingCell() {
        QFETCH(int, optSignal);
        QFETCH(QString, text);
        ChannelRecord c;
        c.OptSignal = Integer(optSignal);
        c.DtmfIndex = 3;
        c.FiveToneNo = 7;
        QCOMPARE(GetChannelCellText(QStringLiteral("OptSig"), c), text);
        // A kind the cell code does not know gives an empty string.
        QCOMPARE(GetChannelCellText(QStringLiteral("Other"), c), QString());
    }

    void itemTexts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // Indices past a list, such as Step 9, WN 3 or Power -1, and unknown kinds all give empty
        // strings.
        QTest::newRow("step 0") << "Step" << 0 << "2.5K";
        QTest::newRow("step 8") << "Step" << 8 << "50K";
        QTest::newRow("step 9") << "Step" << 9 << "";
        QTest::newRow("width 2") << "WN" << 2 << "25KHz";
        QTest::newRow("width 3") << "WN" << 3 << "";
        QTest::newRow("scan 1") << "Scan" << 1 << "Yes";
        QTest::newRow("power 0") << "Power" << 0 << "High";
        QTest::newRow("power 1") << "Power" << 1 << "Middle";
        QTest::newRow("power 2") << "Power" << 2 << "Low";
        QTest::newRow("power -1") << "Power" << -1 << "";
        QTest::newRow("signal 0") << "OptSig" << 0 << "None";
        QTest::newRow("signal 2") << "OptSig" << 2 << "";
        QTest::newRow("signal 3") << "OptSig" << 3 << "5tone";
        QTest::newRow("tx forbid 1") << "TxForbid" << 1 << "On";
        QTest::newRow("unknown kind") << "Colour" << 0 << "";
    }
    void itemTexts() {
        QFETCH(QString, kind);
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(GetItemShowText(kind, value), text);
    }

    void dcsCodeText() {
        // The value is written in octal and cut to the given width: 19 is octal 23, padded to
        // "023", and octal 1234 keeps only its last three digits, "234".
        QCOMPARE(Mod_Show_Item::DCSCodeText(19, 3), QStringLiteral("023"));
        QCOMPARE(Mod_Show_Item::DCSCodeText(0, 3), QStringLiteral("000"));
        QCOMPARE(Mod_Show_Item::DCSCodeText(01234, 3), QStringLiteral("234"));
    }

    void chineseTexts() {
        // Both the index and the file path are switched together and restored together at the end.
        ModMain::LanguageIndex = 2;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\chinese.ini");
        QCOMPARE(GetItemShowText(QStringLiteral("Power"), 0), QStringLiteral("高"));
        ModMain::LanguageIndex = 1;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\english.ini");
    }
};

// QTEST_MAIN builds main() and runs the private slots in the order they are declared.
QTEST_MAIN(tst_Mod_Show_Item)
#include "tst_Mod_Show_Item.moc"
