// The undo history over the whole document: every change, undone, gives back every value.
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "document/DocumentHistory.h"
#include "support/BandFixture.h"
#include "support/DataFileFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>
#include <functional>

namespace {

using Change = std::function<void()>;

// Returns a reference into the live global channel table, so a change made through it is a change
// to the document the history watches.
ChannelRecord& Channel(int i) {
    return Codeplug::ChannelTable[size_t(i)];
}

// Every step in these tests shares the id 4101; only the argument tells steps apart when it is
// read back through UndoName or RedoName.
StepName Named(const char* argument) {
    return {4101, QString::fromLatin1(argument)};
}

} // namespace

class tst_DocumentHistory : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    // One history is shared by all slots, so init resets it before each one.
    DocumentHistory history;

private slots:
    // Runs before each test and each data row: band 0, the default data, and then a reset history.
    void init() {
        UseBand(0);
        ModInitData::NewDefaultData();
        history.Reset();
    }

    // Each change, undone, gives back the whole document; redone, the changed one.
    void undoAndRedoGiveBackEveryValue_data() {
        // The rows reach every part of the document: a reserved byte, a record past the channel
        // count, the count itself, options, 5-tone codes, contacts, text with no Latin-1 byte, the
        // band, and a file name and untitled flag.
        QTest::addColumn<Change>("change");
        QTest::newRow("channel frequency") << Change([] { Channel(3).RxFreq = QStringLiteral("047655000"); });
        QTest::newRow("reserved byte of a channel") << Change([] { Channel(0).Reserved[99] = 0xA5; });
        QTest::newRow("record behind the count") << Change([] { Channel(150).ChannelNo = 77; });
        QTest::newRow("channel deleted") << Change([] {
            // Channel 1 moves to the end of the used range and the rest shift down; with a count
            // of 5 the order becomes 0, 2, 3, 4, 1 and the count drops to 4, so the deleted record
            // stays in the table behind the count.
            std::rotate(&Channel(1), &Channel(2), &Channel(int(Codeplug::ChannelCount)));
            --Codeplug::ChannelCount;
        });
        QTest::newRow("option") << Change([] { Codeplug::OptionsMain.SquelchLevelA = 7; });
        QTest::newRow("5-tone code") << Change(
            [] { Codeplug::SettingsMain.FiveTone.Codes[40].Code[3] = 'B'; });
        QTest::newRow("contact name")
            << Change([] { Codeplug::DataHeaderMain.Contacts[5].BookName[1] = 'Z'; });
        QTest::newRow("text outside Latin-1")
            << Change([] { Channel(2).Name = QStringLiteral("信道  ").left(5).leftJustified(5); });
        QTest::newRow("band and its limits") << Change([] { UseBand(1); });
        QTest::newRow("new document from a radio") << Change([] {
            UseBand(1);
            Channel(0).RxFreq = QStringLiteral("044000000");
            ModPreFile::DataFileName = QStringLiteral("new.dat");
            ModPreFile::IsUntitled = true;
            ModPreFile::PrepareSavedCopy();
        });
    }
    void undoAndRedoGiveBackEveryValue() {
        QFETCH(Change, change);
        // Saving first and calling Saved() makes the state before the change the saved one, so
        // after Undo the document must report itself unchanged.
        ModPreFile::DataFileName = folder.file(QStringLiteral("before.dat"));
        QVERIFY(ModPreFile::SaveDataFile());
        history.Saved();
        const DocumentState before;
        change();
        const DocumentState after;
        QVERIFY(!(after == before));
        QVERIFY(history.Record(Named("x")));
        QVERIFY(history.Undo());
        QVERIFY(DocumentState() == before);
        QVERIFY(!ModPreFile::IsDataChanged());
        QVERIFY(!history.CanUndo());
        QVERIFY(history.Redo());
        QVERIFY(DocumentState() == after);
        QVERIFY(!history.CanRedo());
    }

    void unchangedDocumentAddsNoStep() {
        // Record refuses a step when the document matches the last recorded state, even when a
        // value was changed and then changed back.
        QVERIFY(!history.Record(Named("nothing")));
        Channel(0).Power = 1;
        Channel(0).Power = 0;
        QVERIFY(!history.Record(Named("back as it was")));
        QVERIFY(!history.CanUndo());
    }

    // Three steps back, two forward, then a new step drops the one left to redo.
    void backAndForthThenANewStep() {
        // states[i] is the document after i steps; states[0] is the start.
        QList<DocumentState> states{DocumentState()};
        for (int i = 1; i <= 3; ++i) {
            Codeplug::OptionsMain.SquelchLevelA = Integer(i);
            QVERIFY(history.Record({4101, QString::number(i)}));
            states.append(DocumentState());
        }
        QCOMPARE(history.UndoName().Argument, QStringLiteral("3"));
        for (int i = 2; i >= 0; --i) {
            QVERIFY(history.Undo());
            QVERIFY(DocumentState() == states[i]);
        }
        // A fourth undo fails because only three steps were recorded.
        QVERIFY(!history.Undo());
        QVERIFY(history.Redo());
        QVERIFY(history.Redo());
        QVERIFY(DocumentState() == states[2]);
        QCOMPARE(history.RedoName().Argument, QStringLiteral("3"));
        Codeplug::OptionsMain.KeyBeep = 1;
        // Recording after two redos drops step "3", which was still waiting to be redone.
        QVERIFY(history.Record(Named("new")));
        QVERIFY(!history.CanRedo());
        QCOMPARE(history.UndoName().Argument, QStringLiteral("new"));
        QVERIFY(history.Undo());
        QVERIFY(DocumentState() == states[2]);
    }

    // A save between steps is the document's origin for every state of that file: undoing back
    // to what was saved is unmodified, and undoing past a radio read gives back the file before.
    void saveReachesEveryStateOfItsFile() {
        ModPreFile::DataFileName = folder.file(QStringLiteral("a.dat"));
        QVERIFY(ModPreFile::SaveDataFile());
        history.Saved();
        const DocumentState fileA;
        Codeplug::OptionsMain.KeyBeep = 1;
        QVERIFY(history.Record(Named("edit")));
        ModPreFile::DataFileName = folder.file(QStringLiteral("b.dat"));
        QVERIFY(ModPreFile::SaveDataFile());
        history.Saved();
        QVERIFY(history.Undo());
        // Undoing past the save of b.dat counts as changed, but the file name stays b.dat.
        QVERIFY(ModPreFile::IsDataChanged());
        QCOMPARE(ModPreFile::DataFileName, folder.file(QStringLiteral("b.dat")));
        QVERIFY(history.Redo());
        QVERIFY(!ModPreFile::IsDataChanged());
        const DocumentState fileB;

        ModPreFile::DataFileName = QStringLiteral("new.dat");
        ModPreFile::IsUntitled = true;
        Channel(0).RxFreq = QStringLiteral("047700000");
        // A radio read is changed data, a new untitled name and a prepared saved copy, all
        // recorded together as one step.
        ModPreFile::PrepareSavedCopy();
        QVERIFY(history.Record(Named("read")));
        QVERIFY(history.Undo());
        QVERIFY(DocumentState() == fileB);
        QVERIFY(history.Undo());
        QVERIFY(ModPreFile::IsDataChanged());
        QVERIFY(!(DocumentState() == fileA));
        // Only the working part matches fileA; the rest of the state does not.
        QVERIFY(DocumentState().working == fileA.working);
    }

    void oldestStepsGo() {
        // Step i sets TimeOutTimer to i + 1, so once the first five steps are dropped the oldest
        // undo lands on the value after step 5, which is 5.
        for (int i = 0; i < DocumentHistory::kMaxSteps + 5; ++i) {
            Codeplug::OptionsMain.TimeOutTimer = Integer(i + 1);
            QVERIFY(history.Record(Named("step")));
        }
        int undone = 0;
        while (history.Undo())
            ++undone;
        QCOMPARE(undone, DocumentHistory::kMaxSteps);
        QCOMPARE(Codeplug::OptionsMain.TimeOutTimer, Integer(5));
    }
};

// QTEST_GUILESS_MAIN builds main() without a GUI application object.
QTEST_GUILESS_MAIN(tst_DocumentHistory)
#include "tst_DocumentHistory.moc"
