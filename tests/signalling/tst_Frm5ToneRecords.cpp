// The 5-tone dialog's special-function records: the checks of a record, what its type enables, and what is
// stored when the type or the record changes.
#include "core/ModFunLang.h"
#include "signalling/Frm5Tone.h"
#include "support/FiveToneFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// One special-function record as a row gives it: the type number and the code. When it is written
// into the settings, the code's length is taken from the string's character count.
struct Record {
    int type;
    QString code;
};

} // namespace

// Registers Record with Qt's meta-type system so that QList<Record> can serve as a QTest data
// column.
Q_DECLARE_METATYPE(Record)

class tst_Frm5ToneRecords : public FiveToneTestCase {
    Q_OBJECT

private slots:
    // Every test function and every data row runs between the fixture's StartTest and EndTest.
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // ------------------------------------------------------------ special-function records

    void recordCheck_data() {
        // Records are written in order from record 0. The message keys are expected, in the order
        // listed, while OK runs. An empty list means OK has to be accepted.
        QTest::addColumn<QList<Record>>("records");
        QTest::addColumn<QStringList>("messages");
        // The two message keys the rows expect. Only the row "kill and stun, same code" expects
        // both, and it expects noWaken first.
        const QString noWaken = "60300";
        const QString clash = "60301";
        // A kill record (type 3) with no waken record (type 5) anywhere in the list expects only
        // noWaken.
        QTest::newRow("kill without waken") << QList<Record>{{3, "12345"}} << QStringList{noWaken};
        QTest::newRow("kill and waken") << QList<Record>{{3, "12345"}, {5, "54321"}, {0, "1"}, {0, "2"},
                                                         {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
                                        << QStringList{};
        // Kill and waken both set to "11111": the waken is present, so only the clash message is
        // expected.
        QTest::newRow("kill and waken, same code")
            << QList<Record>{{3, "11111"}, {5, "11111"}, {0, "1"}, {0, "2"},
                             {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
            << QStringList{clash};
        QTest::newRow("kill and stun, same code")
            << QList<Record>{{3, "11111"}, {4, "11111"}, {0, "1"}, {0, "2"},
                             {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
            << QStringList{noWaken, clash};
        // Two kill records with the same code raise no clash, only the missing-waken message.
        QTest::newRow("two kills, same code") << QList<Record>{{3, "11111"}, {3, "11111"}, {0, "1"}, {0, "2"},
                                                               {0, "3"},     {0, "4"},     {0, "5"}, {0, "6"}}
                                              << QStringList{noWaken};
        // A call (type 0) and a stun sharing "12345" clash whichever comes first (compare the next
        // row), with a waken present in both rows.
        QTest::newRow("call before stun, same code")
            << QList<Record>{{0, "12345"}, {4, "12345"}, {5, "99999"}, {0, "1"},
                             {0, "2"},     {0, "3"},     {0, "4"},     {0, "5"}}
            << QStringList{clash};
        QTest::newRow("stun before call, same code")
            << QList<Record>{{4, "12345"}, {0, "12345"}, {5, "99999"}, {0, "1"},
                             {0, "2"},     {0, "3"},     {0, "4"},     {0, "5"}}
            << QStringList{clash};
        // Only records 0 and 1 are written here; the records after them keep the values they
        // started with.
        QTest::newRow("empty kill code, empty defaults")
            << QList<Record>{{3, ""}, {5, "99999"}} << QStringList{clash};
        // Six empty type-0 records ahead of the empty kill code still give the clash message.
        QTest::newRow("defaults before empty kill code")
            << QList<Record>{{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}, {5, "99999"}, {3, ""}}
            << QStringList{clash};
    }
    void recordCheck() {
        QFETCH(QList<Record>, records);
        QFETCH(QStringList, messages);
        // FixedText pads each code to 12 characters. CodeLength is the row string's length, so the
        // empty codes store length 0.
        for (int i = 0; i < records.size(); ++i) {
            FiveToneSpecialRecord& r = Main5().SpecialRecords[i];
            r.FunctionType = Byte(records[i].type);
            r.Code = FixedText(records[i].code, 12);
            r.CodeLength = Byte(records[i].code.size());
        }
        // Snapshot taken before the dialog opens. OK must leave the settings bytes exactly equal
        // to it whenever a message was shown.
        const QByteArray before = SettingsBytes();
        auto f = open();
        f->Combo1[4]->setCurrentIndex(7);
        {
            // The scripted messages exist only for the OK click: each key in the row is expected
            // in turn as OK runs.
            ScriptedMessages scripted;
            for (const QString& key : messages)
                scripted.expect(Opt(key.toLatin1().constData()));
            f->CommandOK->click();
        }
        // A refused OK keeps the dialog visible and leaves the bytes untouched. An accepted OK
        // closes it and the bytes differ from the snapshot.
        QCOMPARE(f->isVisible(), !messages.isEmpty());
        QCOMPARE(SettingsBytes() == before, !messages.isEmpty());
    }

    void typeEnablesResponseAndName_data() {
        // Columns: the type chosen in Combo7[0]; then, for the response list Combo7[1], whether it
        // is enabled, how many items it has and which one is selected; and whether the name box
        // Text7 is enabled.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("responseEnabled");
        QTest::addColumn<int>("responses");
        QTest::addColumn<int>("response");
        QTest::addColumn<bool>("nameEnabled");
        // For example, type 0 keeps a 3-item response list enabled and keeps item 1 selected, but
        // disables the name box. Type 1 enables a 2-item list reset to item 0.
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
        // Record 0 starts as type 2 with the name "NAME", so every row has a name that a type
        // without a name must clear.
        Main5().SpecialRecords[0].FunctionType = 2;
        Main5().SpecialRecords[0].Name = FixedText("NAME", 7);
        auto f = open();
        QCOMPARE(f->Text7->text(), "NAME");
        // Item 1 is chosen before the type change, so each row shows whether the change keeps that
        // response or resets it.
        f->Combo7[1]->setCurrentIndex(1);
        // For type 2, the start type, this first switches to 0 so that the next call is a real
        // change. For other types the next call repeats the same index and does nothing.
        f->Combo7[0]->setCurrentIndex(type == 2 ? 0 : type);
        f->Combo7[0]->setCurrentIndex(type);
        QCOMPARE(f->Combo7[1]->isEnabled(), responseEnabled);
        QCOMPARE(f->Combo7[1]->count(), responses);
        QCOMPARE(f->Combo7[1]->currentIndex(), response);
        QCOMPARE(f->Text7->isEnabled(), nameEnabled);
        // A type that disables the name box must also empty it.
        if (!nameEnabled)
            QCOMPARE(f->Text7->text(), QString());
    }

    // A record given a new type stores what its boxes show: a type with a name the name its
    // box shows, empty too, not one held under a type without a name (which keeps it); a list
    // of responses that has an item for the stored one shows it. Opened again, the record
    // shows what it showed before OK.
    void newTypeStoresWhatTheRecordShows_data() {
        // Columns: the start type, the stored response option, the new type, the text typed into
        // the name box, the name expected to be stored, and the response index expected both shown
        // and stored.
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
        // Worked cases: "6 to 0" stores the old "BOB" although nothing was typed. "0 kept" leaves
        // type and option 1 alone. "1 to 0" keeps option 2 although type 1's list has only 2
        // items.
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
        // Record 0 always starts with the name "BOB", so the rows can show whether that name
        // survives the type change.
        FiveToneSpecialRecord& r = Main5().SpecialRecords[0];
        r.FunctionType = Byte(from);
        r.ResponseOption = Byte(option);
        r.Name = FixedText("BOB", 7);
        auto f = open();
        f->Combo7[0]->setCurrentIndex(to);
        QTest::keyClicks(f->Text7, typed);
        // Captured before OK so the reopened dialog can be compared with what the user saw.
        const QString shown = f->Text7->text();
        QCOMPARE(f->Combo7[1]->currentIndex(), shownOption);
        f->CommandOK->click();
        QCOMPARE(int(Main5().SpecialRecords[0].FunctionType), to);
        QCOMPARE(Main5().SpecialRecords[0].Name, FixedText(name, 7));
        QCOMPARE(int(Main5().SpecialRecords[0].ResponseOption), shownOption);
        // A second open reads back the stored record, proving that what was shown before OK is
        // what got stored.
        auto again = open();
        QCOMPARE(again->Text7->text(), shown);
        QCOMPARE(again->Combo7[1]->currentIndex(), shownOption);
    }

    void switchingRecordsStoresTheOneShown() {
        // Record 1 starts as a waken record with code "777", so switching to it must show that
        // code in Text5.
        Main5().SpecialRecords[1].FunctionType = 5;
        Main5().SpecialRecords[1].Code = FixedText("777", 12);
        Main5().SpecialRecords[1].CodeLength = 3;
        auto f = open();
        // The frame title is language text 3005 followed by the 1-based number of the record
        // shown.
        QCOMPARE(f->Frame3->title(), ModFunLang::GetLangText(3005) + "1");
        f->Combo7[0]->setCurrentIndex(4);
        // The typed "12ab" is stored in capitals as "12AB" with length 4.
        QTest::keyClicks(f->Text5, "12ab");
        QTest::keyClicks(f->Text7, "Stun!");
        // Choosing record 2 stores record 1's boxes into the working copy Work5, not Main5. Type 4
        // stores response 2 without any response being chosen, matching the "4 stun" row above.
        f->Combo6->setCurrentIndex(1);
        QCOMPARE(f->Frame3->title(), ModFunLang::GetLangText(3005) + "2");
        QCOMPARE(f->Text5->text(), "777");
        const FiveToneSpecialRecord& r = Work5().SpecialRecords[0];
        QCOMPARE(int(r.FunctionType), 4);
        QCOMPARE(int(r.ResponseOption), 2);
        QCOMPARE(r.Code, FixedText("12AB", 12));
        QCOMPARE(int(r.CodeLength), 4);
        QCOMPARE(r.Name, FixedText("Stun!", 7));
        // Going back to record 1 shows the values just stored in the working copy, not the
        // original empty record.
        f->Combo6->setCurrentIndex(0);
        QCOMPARE(f->Text5->text(), "12AB");
        QCOMPARE(f->Combo7[0]->currentIndex(), 4);
    }
};

// QTEST_MAIN generates main. The .moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(tst_Frm5ToneRecords)
#include "tst_Frm5ToneRecords.moc"
