/*
 * Tests the special-call composer FrmSpecial against a live Frm5Tone editor. Each test sets the
 * static FrmSpecial::SpecialCallMode before building a composer, because the constructor reads it
 * to pick the target: 0 is the code list, 1 is PTT-ID begin, 2 is PTT-ID end. The test then fills
 * the composer's boxes, clicks OK or Cancel, and checks the working settings, the editor's grid
 * and its PTT-ID boxes. Every test starts from a fresh temporary program folder, language 1, a
 * blank main header and own ID "54321 ".
 */
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmSpecial.h"
#include "support/DialogTexts.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

// The composer writes into the working copy; SettingsMain only changes when the editor's own OK is
// clicked, as separatorIsKept shows.
FiveToneData& Work5() {
    return Codeplug::SettingsWork.FiveTone;
}

// Looks up a text of the OPTION section in the language set by ModFunLang::UseLanguage.
QString Opt(const char* key) {
    return ModFunLang::GetIniText(QStringLiteral("OPTION"), QLatin1String(key));
}

} // namespace

class tst_FrmSpecial : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder;
    // Owner of every composer; the composer writes into this editor's grid and PTT-ID boxes.
    std::unique_ptr<Frm5Tone> editor;

private slots:
    void init() {
        folder = std::make_unique<TempProgramFolder>();
        ModFunLang::UseLanguage(1);
        Codeplug::DataHeaderMain = DataFileHeader{};
        // The trailing space never reaches a composed code: the ANI row expects "12345D54321".
        Codeplug::SettingsMain.FiveTone.OwnId = QStringLiteral("54321 ");
        editor = std::make_unique<Frm5Tone>();
    }
    // The editor is destroyed first, while its program folder still exists.
    void cleanup() {
        editor.reset();
        folder.reset();
    }

    // What each call type composes into each target.
    void compose_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        // Texts in braces are placeholders that compose() swaps for language texts before
        // comparing.
        QTest::addColumn<QString>("typeCell"); // "{message}": the message call's type text
        QTest::addColumn<QString>("codeCell"); // "{label}": the message label
        QTest::addColumn<QString>("stored");   // the code list entry (mode 0) or the PTT-ID box
        const auto row = [](const char* tag, int mode, int type, const char* id, const char* message,
                            const char* typeCell, const char* codeCell, const char* stored) {
            QTest::newRow(tag) << mode << type << QString(id) << QString(message) << QString(typeCell)
                               << QString(codeCell) << QString(stored);
        };
        // Message letters are stored as the two hex digits of their character code, 'H' giving 48,
        // after the "E1"+ID prefix and an E separator.
        row("list, message", 0, 0, "23456", "HI", "{message}", "23456 {label}HI", "E123456E4849");
        // The rows expect every 1 of the ID after the leading "E1" to be sent as E, while equal
        // hex digits inside the message ("4141", "4444") stay as they are.
        row("list, message with equal tones", 0, 0, "11123", "AA", "{message}", "11123 {label}AA",
            "E1EEE23E4141");
        row("list, message with equal digits", 0, 0, "23456", "DD", "{message}", "23456 {label}DD",
            "E123456E4444");
        // Sixteen letters, the longest message these rows use.
        row("list, longest message", 0, 0, "23456", "ABCDEFGHIJKLMNOP", "{message}",
            "23456 {label}ABCDEFGHIJKLMNOP", "E123456E4142434445464748494A4B4C4D4E4F50");
        // In the code list the own ID appears as the text "SelfID"; in the PTT-ID boxes it is the
        // actual own ID, trimmed to "54321".
        row("list, ANI", 0, 1, "12345", "", "ANI", "12345D", "12345DSelfID");
        row("list, PTT-ID", 0, 2, "", "", "PTTID", "", "E6SelfID");
        row("begin, message", 1, 0, "23456", "HI", "", "", "E123456E4849");
        row("begin, ANI", 1, 1, "12345", "", "", "", "12345D54321");
        row("end, PTT-ID", 2, 2, "", "", "", "", "E654321");
        row("end, longest message", 2, 0, "23456", "ABCDEFGHIJKLMNOP", "", "",
            "E123456E4142434445464748494A4B4C4D4E4F50");
    }
    void compose() {
        QFETCH(int, mode);
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(QString, message);
        QFETCH(QString, typeCell);
        QFETCH(QString, codeCell);
        QFETCH(QString, stored);
        typeCell.replace("{message}", Opt("60073"));
        codeCell.replace("{label}", Opt("60084"));
        // Must be set before construction, since the composer reads the mode only then.
        FrmSpecial::SpecialCallMode = Integer(mode);
        FrmSpecial composer(editor.get());
        // The entry picker is offered only for the code list.
        QCOMPARE(composer.Combo1[0]->isHidden(), mode != 0);
        composer.Combo1[1]->setCurrentIndex(type);
        QCOMPARE(composer.Frame2->isVisibleTo(&composer), type == 0);
        QCOMPARE(composer.Frame4->isVisibleTo(&composer), type == 1);
        // The separator defaults to D, which is why SeparatorDigit ends as 13 below.
        QCOMPARE(composer.Combo3->currentText(), "D");
        // Entry index 9 targets Codes[9], shown in grid row 10.
        composer.Combo1[0]->setCurrentIndex(9);
        // PTT-ID (type 2) has no ID box to fill.
        if (type <= 1)
            QTest::keyClicks(composer.Text1[type], id);
        // Typed in lower case to prove the box converts to upper case.
        QTest::keyClicks(composer.Text2, message.toLower());
        composer.CommandOK->click();
        QCOMPARE(composer.result(), int(QDialog::Accepted));
        const FiveToneCodeEntry& e = Work5().Codes[9];
        if (mode == 0) {
            QCOMPARE(editor->MSHFlexGrid1->TextMatrix(10, 1), typeCell);
            QCOMPARE(editor->MSHFlexGrid1->TextMatrix(10, 2), codeCell);
            // The code is stored padded, so it is trimmed; CodeLength counts the unpadded
            // characters and EmptyFlag 0 marks the entry used.
            QCOMPARE(e.Code.trimmed(), stored);
            QCOMPARE(int(e.CodeLength), stored.size());
            QCOMPARE(int(e.EmptyFlag), 0);
        } else {
            // Text4[0] takes begin (mode 1), Text4[1] end (mode 2); the other box and code list
            // entry 9 stay untouched.
            QCOMPARE(editor->Text4[mode - 1]->text(), stored);
            QCOMPARE(editor->Text4[2 - mode]->text(), QString());
            QCOMPARE(e.EmptyFlag, Integer(1));
            QCOMPARE(editor->MSHFlexGrid1->TextMatrix(10, 1), QString());
        }
        QCOMPARE(Work5().SeparatorDigit, Integer(13));
    }

    // The separator chosen is kept for the next call, also after the editor's OK.
    void separatorIsKept() {
        FrmSpecial::SpecialCallMode = 1;
        {
            FrmSpecial composer(editor.get());
            composer.Combo1[1]->setCurrentIndex(1);
            QTest::keyClicks(composer.Text1[1], "12345");
            // Index 15 is separator F, stored as 15.
            composer.Combo3->setCurrentIndex(15);
            composer.CommandOK->click();
        }
        QCOMPARE(editor->Text4[0]->text(), "12345F54321");
        QCOMPARE(Work5().SeparatorDigit, Integer(15));
        FrmSpecial again(editor.get());
        QCOMPARE(again.Combo3->currentText(), "F");
        // The editor's OK copies the working settings, separator included, into SettingsMain.
        editor->CommandOK->click();
        QCOMPARE(Codeplug::SettingsMain.FiveTone.SeparatorDigit, Integer(15));
        QCOMPARE(Codeplug::SettingsMain.FiveTone.PttIdBegin.Code.trimmed(), "12345F54321");
    }

    void shortIdIsRefused_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("message") << 0;
        QTest::newRow("ANI") << 1;
    }
    void shortIdIsRefused() {
        QFETCH(int, type);
        FrmSpecial::SpecialCallMode = 0;
        FrmSpecial composer(editor.get());
        composer.Combo1[1]->setCurrentIndex(type);
        // Four digits, one short of what the composer accepts.
        QTest::keyClicks(composer.Text1[type], "1234");
        // The changed separator must not be stored either, since the settings are compared whole
        // below.
        composer.Combo3->setCurrentIndex(2);
        const SettingsRecord before = Codeplug::SettingsWork;
        {
            // ScriptedMessages expects exactly this refusal text and answers it.
            ScriptedMessages messages{{ModFunLang::GetIniText("MSG", "900C", 512)}};
            composer.CommandOK->click();
        }
        QCOMPARE(composer.result(), int(QDialog::Rejected));
        QVERIFY(Codeplug::SettingsWork == before);
        // Nothing reached the grid's first row.
        QCOMPARE(editor->MSHFlexGrid1->TextMatrix(1, 1), QString());
    }

    // Typed, pasted or dropped, the boxes take only their characters.
    void boxesTakeOnlyTheirCharacters() {
        FrmSpecial::SpecialCallMode = 0;
        FrmSpecial composer(editor.get());
        // Rejected keys are dropped one by one: "1a-b2" keeps 1, A and 2.
        QTest::keyClicks(composer.Text1[0], "1a-b2");
        QCOMPARE(composer.Text1[0]->text(), "1A2");
        QTest::keyClicks(composer.Text2, "hi there");
        QCOMPARE(composer.Text2->text(), "HITHERE");
        // Pasting is all or nothing: text containing any rejected character leaves the box empty,
        // unlike typing.
        QGuiApplication::clipboard()->setText("no-way");
        composer.Text2->clear();
        composer.Text2->paste();
        QCOMPARE(composer.Text2->text(), QString());
        QGuiApplication::clipboard()->setText("ok2");
        composer.Text2->paste();
        QCOMPARE(composer.Text2->text(), "OK2");
        QGuiApplication::clipboard()->setText("12b45");
        composer.Text1[0]->clear();
        composer.Text1[0]->paste();
        QCOMPARE(composer.Text1[0]->text(), QString());
    }

    // The editor's three buttons open the composer for their targets.
    void openedByTheEditorsButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("code list") << 1 << "60063";
        QTest::newRow("PTT-ID begin") << 2 << "60302";
        QTest::newRow("PTT-ID end") << 3 << "60303";
    }
    void openedByTheEditorsButtons() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        editor->show();
        // Grid row 6 should preselect entry "6" in the composer.
        editor->MSHFlexGrid1->setCurrentCell(6, 1);
        bool seen = false;
        // WhenModal runs this check on the composer once it opens modally; seen proves it did.
        WhenModal<FrmSpecial>([&](FrmSpecial* composer) {
            seen = true;
            // Buttons 1 to 3 open modes 0 to 2.
            QCOMPARE(FrmSpecial::SpecialCallMode, Integer(button - 1));
            QCOMPARE(composer->Label1[0]->text(), Opt(caption.toLatin1().constData()));
            QCOMPARE(composer->Combo1[0]->currentText(), "6");
            composer->CommandCancel->click();
        });
        QPushButton* buttons[] = {editor->Command1, editor->Command2, editor->Command3};
        buttons[button - 1]->click();
        QVERIFY(seen);
    }

    void texts_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("mode");
        for (int language : {1, 2})
            for (int mode : {0, 1, 2})
                QTest::addRow("language %d mode %d", language, mode) << language << mode;
    }
    void texts() {
        QFETCH(int, language);
        QFETCH(int, mode);
        ModFunLang::UseLanguage(language);
        FrmSpecial::SpecialCallMode = Integer(mode);
        FrmSpecial composer(editor.get());
        // Every dialog text but the three named frames must be filled in both languages.
        QCOMPARE(MissingDialogTexts(&composer, {"Frame1", "Frame3", "Frame4"}), QStringList());
        composer.Combo1[1]->setCurrentIndex(1);
        // The ANI frame keeps this title in every language.
        QCOMPARE(composer.Frame4->title(), "ANI");
        QVERIFY(!Opt("60084").isEmpty());
    }
};

QTEST_MAIN(tst_FrmSpecial)
#include "tst_FrmSpecial.moc"
