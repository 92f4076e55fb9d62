/*
 * Tests ModRBTone's built-in texts and its counts of tone tips and their tones against a codeplug
 * header that init resets before each test. The texts depend on the global ModMain::LanguageIndex,
 * 1 for English and 2 for Chinese, which cleanup puts back to 1 so that later tests see English.
 */
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "signalling/ModRBTone.h"

#include <QtTest>

class tst_ModRBTone : public QObject {
    Q_OBJECT
private slots:
    void init() { Codeplug::DataHeaderMain = DataFileHeader{}; }
    void cleanup() { ModMain::LanguageIndex = 1; }

    // The built-in texts, also those no dialog of the editor shows; keys without an entry
    // give nothing in either language.
    void builtInTexts_data() {
        QTest::addColumn<long>("key");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("menu entry") << 10221L << "&Roger Beep"
                                    << "RB音(&R)";
        QTest::newRow("12014") << 12014L << "Roger Beep"
                               << "RB音";
        QTest::newRow("Off") << 29200L << "Off"
                             << "关";
        QTest::newRow("None") << 29201L << "None"
                              << "无";
        QTest::newRow("no entry") << 29008L << ""
                                  << "";
        QTest::newRow("below the tone tips") << 10001L << ""
                                             << "";
    }
    void builtInTexts() {
        QFETCH(long, key);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // The same key is asked under both languages, so one row checks both texts.
        ModMain::LanguageIndex = 1;
        QCOMPARE(ModRBTone::GetToneTipsText(key), english);
        ModMain::LanguageIndex = 2;
        QCOMPARE(ModRBTone::GetToneTipsText(key), chinese);
    }

    void toneTipInUse_data() {
        QTest::addColumn<int>("recycle");
        QTest::addColumn<int>("lengthTone"); // 1-based tone with a length, 0 = none
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("inUse");
        // Every tip gets RecycleTimes 1 and its tone 14 a length of 1, which is enough for all
        // tips to count as in use.
        QTest::newRow("only tone 14") << 1 << 14 << 1 << 3 << 3 << true;
        // A tip counts as in use only with both a positive RecycleTimes and a tone of positive
        // length; zero or a negative value in either gives 0 tips.
        QTest::newRow("no repetition") << 0 << 1 << 50 << 3 << 0 << false;
        QTest::newRow("negative repetition") << -1 << 1 << 50 << 3 << 0 << false;
        QTest::newRow("no length") << 5 << 0 << 0 << 3 << 0 << false;
        QTest::newRow("negative length") << 5 << 2 << -3 << 3 << 0 << false;
        // Items 0 and 9 give a tone count of 0 although every tip in the record is in use.
        QTest::newRow("item 0") << 1 << 1 << 10 << 0 << 0 << true;
        QTest::newRow("item 9") << 1 << 1 << 10 << 9 << 0 << true;
    }
    void toneTipInUse() {
        QFETCH(int, recycle);
        QFETCH(int, lengthTone);
        QFETCH(int, length);
        QFETCH(int, item);
        QFETCH(int, count);
        QFETCH(bool, inUse);
        // The same setting goes into every tip, so CountUsedToneTips is either kToneTipItems or 0;
        // lengthTone 0 leaves all lengths as the reset left them.
        for (ToneTipItem& tip : Codeplug::DataHeaderMain.ToneTips) {
            tip.RecycleTimes = Integer(recycle);
            if (lengthTone > 0)
                tip.Tones[std::size_t(lengthTone - 1)].Length = Integer(length);
        }
        QCOMPARE(ModRBTone::GetToneTipToneCount(item), count);
        QCOMPARE(ModRBTone::CountUsedToneTips(), inUse ? kToneTipItems : 0);
    }

    void countsTheTipsInUse() {
        ToneTipsRecord& tips = Codeplug::DataHeaderMain.ToneTips;
        for (int i : {1, 4, 7}) {
            tips[std::size_t(i)].RecycleTimes = 1;
            tips[std::size_t(i)].Tones[5].Length = 2;
        }
        tips[4].RecycleTimes = 3; // no length
        // Indexes 1, 4 and 7 have both a repetition and a length, so three tips count; the later
        // RecycleTimes 3 on index 4 keeps it counted.
        QCOMPARE(ModRBTone::CountUsedToneTips(), 3);
        QCOMPARE(ModRBTone::GetToneTipToneCount(5), 5);
        QCOMPARE(ModRBTone::GetToneTipToneCount(6), 0);
    }
};

QTEST_MAIN(tst_ModRBTone)
#include "tst_ModRBTone.moc"
