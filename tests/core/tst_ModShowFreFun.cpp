/*
 * Qt tests of ModShowFreFun: conversions between typed frequency text and stored fixed-width digit
 * strings, band checks that warn through a message box, FM frequency handling, tone and channel
 * lists, and channel table edits through ModFreDataFun. All slots share the global Codeplug state,
 * which init resets before every slot by choosing band 0 and clearing SettingsMain; channel tests
 * rebuild the table themselves with SetChannels. ScriptedMessages lists the message texts a call
 * is expected to show.
 */
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "support/BandFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using namespace ModShowFreFun;

namespace {
// A table holding the given channel numbers in this order, each programmed.
void SetChannels(std::initializer_list<int> numbers) {
    // Table and count are both cleared so each call starts from an empty table; entries are then
    // appended in the given order.
    Codeplug::ChannelTable = ChannelTableArray{};
    Codeplug::ChannelCount = 0;
    for (int no : numbers)
        ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(Integer(no), QStringLiteral("477")));
}

// Only the first ChannelCount entries count; slots behind it can still hold old records, as
// copyCutPasteDelete shows.
QList<int> TableNumbers() {
    QList<int> numbers;
    for (int i = 0; i < Codeplug::ChannelCount; ++i)
        numbers.append(Codeplug::ChannelTable[i].ChannelNo);
    return numbers;
}
} // namespace

class tst_ModShowFreFun : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    QString bandMessage;

private slots:
    // Band warnings are compared with language text 2001, read once before the first slot.
    void initTestCase() { bandMessage = ModFunLang::GetLangText(2001); }
    // Runs before every slot, so a band or settings change in one test does not carry over to the
    // next.
    void init() {
        UseBand(0);
        Codeplug::SettingsMain = SettingsRecord{};
    }

    void fixStrToText_data() {
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("text");
        // Text is cut at the first NUL and everything before it is kept, a blank included; without
        // a NUL only trailing blanks are dropped.
        QTest::newRow("blanks") << QStringLiteral("AB   ") << QStringLiteral("AB");
        QTest::newRow("nul") << QStringLiteral("A") + QChar(0) + QStringLiteral("  ") << QStringLiteral("A");
        QTest::newRow("blank before nul")
            << QStringLiteral("A ") + QChar(0) + QStringLiteral(" ") << QStringLiteral("A ");
        QTest::newRow("only nul") << QString(QChar(0)) + QStringLiteral("    ") << QString();
    }
    void fixStrToText() {
        QFETCH(QString, fixed);
        QFETCH(QString, text);
        QCOMPARE(FixStrToText(fixed), text);
    }

    void freqTextToStored_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // The stored form is nine digits, four whole-MHz digits and five decimals: 476.125 gives
        // 0476 followed by 12500.
        QTest::newRow("476.5") << "476.5"
                               << "047650000";
        QTest::newRow("476.125") << "476.125"
                                 << "047612500";
        // Decimals beyond five are cut, not rounded: 476.1234567 gives 12345.
        QTest::newRow("more than five decimals cut") << "476.1234567"
                                                     << "047612345";
        QTest::newRow("three digits") << "476"
                                      << "047600000";
        QTest::newRow("two digits") << "45"
                                    << "004500000";
        // Only three whole digits are taken, so 4761 stores as 0476.
        QTest::newRow("four digits") << "4761"
                                     << "047600000";
        QTest::newRow("offset 0.75") << "0.75"
                                     << "000075000";
        QTest::newRow("offset 1") << "1"
                                  << "000100000";
        QTest::newRow("empty") << ""
                               << "";
    }
    void freqTextToStored() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(FreqTextToStored(text), stored);
    }

    void storedFreqToText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("message");
        // Leading zeros of the whole part are dropped, but one stays before the point, and five
        // decimals are always shown.
        QTest::newRow("normal") << "047612500"
                                << "476.12500" << false;
        QTest::newRow("offset") << "000075000"
                                << "0.75000" << false;
        // All-F and all-blank slots mean no frequency and give empty text without a message; a
        // non-digit character gives empty text plus a "Not IsNumeric" message.
        QTest::newRow("none") << "FFFFFFFFF"
                              << "" << false;
        QTest::newRow("empty") << "         "
                               << "" << false;
        QTest::newRow("garbage") << "04761250A"
                                 << "" << true;
    }
    void storedFreqToText() {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, message);
        ScriptedMessages messages;
        if (message)
            messages.expect(QStringLiteral("Not IsNumeric"));
        QCOMPARE(StoredFreqToText(stored), text);
    }

    void txFreqText_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("tx");
        // Direction 0 ignores the offset, 1 adds it, 2 subtracts it (476 minus 0.75 gives 475.25),
        // and 3 treats the offset field as the transmit frequency itself.
        QTest::newRow("off") << 0 << "047600000"
                             << "000500000"
                             << "476.00000";
        QTest::newRow("plus") << 1 << "047600000"
                              << "000500000"
                              << "481.00000";
        QTest::newRow("minus") << 2 << "047600000"
                               << "000075000"
                               << "475.25000";
        QTest::newRow("tx itself") << 3 << "047600000"
                                   << "044512500"
                                   << "445.12500";
        // Without a receive frequency the result is empty, whatever the direction.
        QTest::newRow("no rx") << 1 << "FFFFFFFFF"
                               << "000500000"
                               << "";
    }
    void txFreqText() {
        QFETCH(int, direction);
        QFETCH(QString, rx);
        QFETCH(QString, offset);
        QFETCH(QString, tx);
        ChannelRecord c;
        c.Direction = Integer(direction);
        c.RxFreq = rx;
        c.OffsetFreq = offset;
        QCOMPARE(GetTxFreqText(c), tx);
    }

    void rxBandCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("message");
        // Under band 0 these rows expect 476 to 478 MHz, edges included; the result is always
        // formatted with five decimals.
        QTest::newRow("in band") << "476.5"
                                 << ""
                                 << "476.50000" << false;
        QTest::newRow("band edge") << "478"
                                   << ""
                                   << "478.00000" << false;
        // Out of band with a valid previous frequency, the previous one comes back; without one
        // the nearest band edge is used, and non-numeric text falls to 476.
        QTest::newRow("above, previous kept") << "480"
                                              << "047700000"
                                              << "477.00000" << true;
        QTest::newRow("above, nearest edge") << "480"
                                             << ""
                                             << "478.00000" << true;
        QTest::newRow("below, nearest edge") << "100"
                                             << "FFFFFFFFF"
                                             << "476.00000" << true;
        QTest::newRow("not a number") << "abc"
                                      << ""
                                      << "476.00000" << true;
        // A previous frequency that is no number is no fallback, and says nothing of itself.
        QTest::newRow("previous not a number") << "480"
                                               << "04X612500"
                                               << "478.00000" << true;
    }
    void rxBandCheck() {
        QFETCH(QString, text);
        QFETCH(QString, previous);
        QFETCH(QString, result);
        QFETCH(bool, message);
        ScriptedMessages messages;
        if (message)
            messages.expect(bandMessage);
        QCOMPARE(CheckRxFreqText(text, previous), result);
        // done() confirms the scripted warning was actually shown, and it must carry the Warning
        // icon.
        QVERIFY(messages.done());
        if (message)
            QCOMPARE(messages.shown().first().icon, MessageBox::Icon::Warning);
    }

    void offset_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("newDirection");
        QTest::addColumn<bool>("message");
        QTest::newRow("in band +") << "5"
                                   << "476.0" << 1 << "5.00000" << 1 << false;
        // 20 takes the transmit side out of band and is cut to 14 with a warning.
        QTest::newRow("out of band +") << "20"
                                       << "476.0" << 1 << "14.00000" << 1 << true;
        // A negative offset is made positive and turns direction 1 into 2.
        QTest::newRow("negative turns -") << "-5"
                                          << "476.0" << 1 << "5.00000" << 2 << false;
        QTest::newRow("minus") << "1.5"
                               << "476.0" << 2 << "1.50000" << 2 << false;
        QTest::newRow("off") << "0.75"
                             << "476.0" << 0 << "0.75000" << 0 << false;
        // With direction 0 the 95 offset is capped at 90 and no warning appears.
        QTest::newRow("capped at 90") << "95"
                                      << "445.0" << 0 << "90.00000" << 0 << false;
        // Empty offset text gives 0.00000.
        QTest::newRow("empty box") << ""
                                   << "476.0" << 1 << "0.00000" << 1 << false;
    }
    void offset() {
        QFETCH(QString, offset);
        QFETCH(QString, rx);
        QFETCH(int, direction);
        QFETCH(QString, result);
        QFETCH(int, newDirection);
        QFETCH(bool, message);
        // This band overrides the band 0 chosen in init, for this slot only.
        UseBand(1);
        ScriptedMessages messages;
        if (message)
            messages.expect(bandMessage);
        // d is passed by reference, so the call can change the direction, as the negative row
        // shows.
        Integer d = Integer(direction);
        QCOMPARE(CalcOffsetFreqText(offset, rx, d), result);
        QCOMPARE(int(d), newDirection);
    }

    void sameBand() {
        // Both texts must lie in the band; empty receive text counts as out of band.
        QVERIFY(IsRxTxSameBand(QStringLiteral("476.5"), QStringLiteral("477")));
        QVERIFY(!IsRxTxSameBand(QStringLiteral("476.5"), QStringLiteral("480")));
        QVERIFY(!IsRxTxSameBand(QStringLiteral(""), QStringLiteral("477")));
    }

    void fm_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("message");
        // FM text is held to 76 to 108 with a warning and shown with four decimals; inside the
        // range it snaps to the nearest 0.05, so 88.33 gives 88.35, 100.12 gives 100.10 and 100.13
        // gives 100.15.
        QTest::newRow("below") << "75.0"
                               << "76.0000" << true;
        QTest::newRow("above") << "108.04"
                               << "108.0000" << true;
        QTest::newRow("rounds up") << "88.33"
                                   << "88.3500" << false;
        QTest::newRow("rounds down") << "100.12"
                                     << "100.1000" << false;
        QTest::newRow("rounds up 2") << "100.13"
                                     << "100.1500" << false;
        QTest::newRow("not a number") << "abc"
                                      << "76.0000" << true;
    }
    void fm() {
        QFETCH(QString, typed);
        QFETCH(QString, checked);
        QFETCH(bool, message);
        ScriptedMessages messages;
        if (message)
            messages.expect(bandMessage);
        QCOMPARE(CheckFMFreqText(typed), checked);
    }

    void fmStored() {
        // Stored FM frequency is eight digits, four whole and four decimal; non-numeric text
        // stores all F and empty stays empty. Reading back shows two decimals, all F gives empty
        // text, and a bad digit gives 76.0000 with a Not IsNumeric message.
        QCOMPARE(FMFreqTextToStored(QStringLiteral("100.1")), QStringLiteral("01001000"));
        QCOMPARE(FMFreqTextToStored(QStringLiteral("abc")), QStringLiteral("FFFFFFFF"));
        QCOMPARE(FMFreqTextToStored(QString()), QString());
        QCOMPARE(StoredFMFreqToText(QStringLiteral("01000000")), QStringLiteral("100.00"));
        QCOMPARE(StoredFMFreqToText(QStringLiteral("FFFFFFFF")), QString());
        // The expected messages are given up front here; only the last call shows one.
        ScriptedMessages messages{{QStringLiteral("Not IsNumeric")}};
        QCOMPARE(StoredFMFreqToText(QStringLiteral("01X00000")), QStringLiteral("76.0000"));
    }

    void ctcssList() {
        // 51 tones, from 62.5 up to 254.1.
        QCOMPARE(CtcssToneTexts().size(), 51);
        QCOMPARE(CtcssToneTexts().first(), QStringLiteral("62.5"));
        QCOMPARE(CtcssToneTexts().last(), QStringLiteral("254.1"));
    }

    void channelLabels() {
        // Number 1 is shown as is, 201 and 203 have text labels, and 204 gets none.
        QCOMPARE(GetChannelLabel(1), QStringLiteral("1"));
        QCOMPARE(GetChannelLabel(201), QStringLiteral("VFO1"));
        QCOMPARE(GetChannelLabel(203), QStringLiteral("RT"));
        QCOMPARE(GetChannelLabel(204), QString());
    }

    void copyCutPasteDelete() {
        SetChannels({201, 5, 3, 7});
        // Copy of an unprogrammed channel empties the clipboard; pasting it deletes the target.
        Codeplug::ChannelTable[1].Used = 0;
        // Channel 5 at index 1 was just marked unused. The first argument picks the grid; only
        // grid 0 is served, as the cut with grid 1 below shows.
        ModFreDataFun::CopyChannelToClip(0, 5);
        ModFreDataFun::PasteChannelFromClip(0, 3);
        QCOMPARE(TableNumbers(), (QList<int>{201, 5, 7}));
        // Paste onto an absent number appends, not in number order.
        ModFreDataFun::CopyChannelToClip(0, 7);
        ModFreDataFun::PasteChannelFromClip(0, 2);
        QCOMPARE(TableNumbers(), (QList<int>{201, 5, 7, 2}));
        // Paste onto an existing number overwrites it and keeps its number.
        Codeplug::ChannelTable[0].Name = QStringLiteral("VFO  ");
        ModFreDataFun::CopyChannelToClip(0, 201);
        ModFreDataFun::PasteChannelFromClip(0, 7);
        QCOMPARE(Codeplug::ChannelTable[2].ChannelNo, Integer(7));
        QCOMPARE(Codeplug::ChannelTable[2].Name, QStringLiteral("VFO  "));
        // Cut removes it; other grids are not served.
        ModFreDataFun::CutChannelToClip(1, 201);
        QCOMPARE(Codeplug::ChannelCount, Integer(4));
        ModFreDataFun::CutChannelToClip(0, 201);
        QCOMPARE(TableNumbers(), (QList<int>{5, 7, 2}));
        // Cut moves later entries forward and lowers the count without clearing the freed slot.
        QCOMPARE(Codeplug::ChannelTable[3].ChannelNo, Integer(2)); // leftover behind the count
        // Deleting an absent number changes nothing.
        ModFreDataFun::DeleteChannel(99);
        QCOMPARE(Codeplug::ChannelCount, Integer(3));
    }

    void pasteNeverPastTheTable() {
        Codeplug::ChannelTable = ChannelTableArray{};
        Codeplug::ChannelCount = 0;
        // Every slot is filled here, so the next append must fail.
        for (int no = 1; no <= kChannelSlots; ++no)
            QVERIFY(ModFreDataFun::AppendChannel(ModFreDataFun::MakeDefaultChannelRecord(Integer(no))));
        QVERIFY(!ModFreDataFun::AppendChannel(ModFreDataFun::MakeDefaultChannelRecord(300)));
        // Marking the source used makes the copy non-empty, so the paste would add channel 250 if
        // there were room.
        Codeplug::ChannelTable[0].Used = 1;
        ModFreDataFun::CopyChannelToClip(0, 1);
        ModFreDataFun::PasteChannelFromClip(0, 250);
        QCOMPARE(Codeplug::ChannelCount, Integer(kChannelSlots));
        QVERIFY(!ModFreDataFun::ChannelExists(250));
    }

    void channelNoList() {
        SetChannels({});
        // An empty table still offers "1"; numbers 201 and 203 are left out, and the rest are
        // sorted numerically, not in table order.
        QCOMPARE(ChannelNoListItems(), QStringList{QStringLiteral("1")});
        SetChannels({201, 12, 3, 203, 100});
        QCOMPARE(ChannelNoListItems(), (QStringList{"3", "12", "100"}));
    }

    void channelSelections() {
        SetChannels({201, 4, 9, 202});
        // Option numbers are zero-based: 3 stands for channel 4.
        Codeplug::OptionsMain.OptionChannelNo1 = 3; // channel 4
        Codeplug::OptionsMain.OptionChannelNo2 = 4; // channel 5, absent
        FixChannelSelections();
        QCOMPARE(Codeplug::OptionsMain.OptionChannelNo1, Integer(3));
        // A selection of an absent channel moves to 8, channel 9, the last normal channel; when no
        // normal channel exists it becomes 0.
        QCOMPARE(Codeplug::OptionsMain.OptionChannelNo2, Integer(8)); // last normal channel
        SetChannels({201, 202});
        FixChannelSelections();
        QCOMPARE(Codeplug::OptionsMain.OptionChannelNo1, Integer(0));
    }

    void toneRefs() {
        auto& twoTone = Codeplug::SettingsMain.TwoTone.Entries;
        auto& fiveTone = Codeplug::SettingsMain.FiveTone.Codes;
        // Only entries 6 and 40 are filled, so every invalid or out-of-range number, including -1,
        // 500 and 32000, maps to them.
        twoTone[6].EmptyFlag = 0;
        fiveTone[40].EmptyFlag = 0;
        QCOMPARE(FindValid2ToneNo(6), Integer(6));
        QCOMPARE(FindValid2ToneNo(3), Integer(6));
        QCOMPARE(FindValid2ToneNo(-1), Integer(6));
        QCOMPARE(FindValid2ToneNo(500), Integer(6));
        QCOMPARE(FindValid5ToneNo(99), Integer(40));
        QCOMPARE(FindValid5ToneNo(32000), Integer(40));

        SetChannels({1, 2, 3});
        // OptSignal 2 uses the two-tone number and 3 the five-tone number; channel 3 with
        // OptSignal 1 keeps its bad two-tone number untouched.
        Codeplug::ChannelTable[0].OptSignal = 2;
        Codeplug::ChannelTable[0].TwoToneNo = 31;
        Codeplug::ChannelTable[1].OptSignal = 3;
        Codeplug::ChannelTable[1].FiveToneNo = -7;
        Codeplug::ChannelTable[2].OptSignal = 1;
        Codeplug::ChannelTable[2].TwoToneNo = 31;
        int redraws = 0;
        // The hook counts list redraws, and exactly one redraw is expected for the whole fix.
        Codeplug::ShowListByDataHook = [&] { ++redraws; };
        FixChannelToneRefs();
        // Cleared right away, because the lambda captures a local by reference.
        Codeplug::ShowListByDataHook = nullptr;
        QCOMPARE(redraws, 1);
        QCOMPARE(Codeplug::ChannelTable[0].TwoToneNo, Integer(6));
        QCOMPARE(Codeplug::ChannelTable[1].FiveToneNo, Integer(40));
        QCOMPARE(Codeplug::ChannelTable[2].TwoToneNo, Integer(31));

        // With entry 40 emptied no five-tone code is left, so an AlarmIdType 2 alarm that
        // referenced code 40 is reset to 0.
        fiveTone[40].EmptyFlag = 1;
        Codeplug::SettingsMain.Alert.AlarmIdType = 2;
        Codeplug::SettingsMain.Alert.AlarmIdCode = 40;
        Fix5ToneSettingRef();
        QCOMPARE(Codeplug::SettingsMain.Alert.AlarmIdCode, Byte(0));
    }
};

QTEST_MAIN(tst_ModShowFreFun)
#include "tst_ModShowFreFun.moc"
