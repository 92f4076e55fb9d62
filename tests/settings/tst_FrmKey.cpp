/*
 * Qt Test cases for the key-assignment dialog FrmKey and the function button picker FrmFunBTN.
 * They check the static conversion between key codes and names, the items of the mode-key lists
 * (Combo1) and shortcut-key lists (Combo2), and how codes in the shared Codeplug::OptionsMain
 * record are shown and written back. Each slot that builds a dialog first creates a
 * TempProgramFolder that lives until the slot ends. Cancel must leave the record alone, and OK may
 * change only what the user chose.
 */
#include "core/Codeplug.h"
#include "settings/FrmFunBTN.h"
#include "settings/FrmKey.h"
#include "support/TempProgramFolder.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class tst_FrmKey : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot and resets the shared data header to a default-constructed one, so
    // header state cannot carry over from an earlier slot.
    void init() { Codeplug::DataHeaderMain = DataFileHeader{}; }

    // Columns: a code, the name it must give, and the code that name gives back. Codes 1 to 16
    // round-trip; 0, negatives, 17 and 40 all show NULL, and NULL converts to 17.
    void codeNameConversion_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("back");
        QTest::newRow("A/B") << 1 << "A/B" << 1;
        QTest::newRow("CAL") << 9 << "CAL" << 9;
        QTest::newRow("RDW") << 16 << "RDW" << 16;
        QTest::newRow("17") << 17 << "NULL" << 17;
        QTest::newRow("0") << 0 << "NULL" << 17;
        QTest::newRow("negative") << -3 << "NULL" << 17;
        QTest::newRow("40") << 40 << "NULL" << 17;
    }
    void codeNameConversion() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(int, back);
        QCOMPARE(FrmKey::KeyCodeToName(code), name);
        // Converts the fetched name, not the first call's result, so each direction is checked
        // against the table on its own.
        QCOMPARE(int(FrmKey::KeyNameToCode(name)), back);
    }

    // Lookup is case-sensitive, and an unknown or empty name gives 0, which is not the 17 that
    // NULL gives.
    void nameToCodeIsExact() {
        QCOMPARE(int(FrmKey::KeyNameToCode(QStringLiteral("SQL  "))), 3); // trailing blanks go
        QCOMPARE(int(FrmKey::KeyNameToCode(QStringLiteral("sql"))), 0);
        QCOMPARE(int(FrmKey::KeyNameToCode(QString())), 0);
    }

    // Mode-key list 11 holds 16 items ending in NULL, and shortcut list 3 holds 14 items starting
    // at V/M. No mode-key list offers CAL, and shortcut list 0 offers neither NULL nor A/B, so
    // loaded codes of those kinds have no item of their own.
    void lists() {
        TempProgramFolder folder;
        FrmKey dialog;
        QCOMPARE(dialog.Combo1[11]->count(), 16);
        QCOMPARE(dialog.Combo1[11]->itemText(15), QStringLiteral("NULL"));
        QCOMPARE(dialog.Combo2[3]->count(), 14);
        QCOMPARE(dialog.Combo2[3]->itemText(0), QStringLiteral("V/M"));
        for (int i = 0; i < 12; ++i)
            QVERIFY(dialog.Combo1[i]->findText(QStringLiteral("CAL")) < 0);
        QVERIFY(dialog.Combo2[0]->findText(QStringLiteral("NULL")) < 0);
        QVERIFY(dialog.Combo2[0]->findText(QStringLiteral("A/B")) < 0);
    }

    // Loaded code -> shown name; an untouched OK keeps the code, also one without an item;
    // picking the shown item writes its code.
    void loadShowWrite_data() {
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("picked");
        // A code with no item of its own shows the fallback item: NULL for mode keys, V/M for
        // shortcut keys. The picked column is the code stored once that shown item is chosen. For
        // example, mode key 8 loaded with CAL (9) shows NULL and stores 17 when it is chosen.
        QTest::newRow("mode key CAL") << false << 8 << 9 << "NULL" << 17;
        QTest::newRow("mode key 0") << false << 3 << 0 << "NULL" << 17;
        QTest::newRow("mode key 40") << false << 3 << 40 << "NULL" << 17;
        QTest::newRow("mode key TRF") << false << 11 << 15 << "TRF" << 15;
        QTest::newRow("mode key A/B") << false << 0 << 1 << "A/B" << 1;
        QTest::newRow("shortcut A/B") << true << 0 << 1 << "V/M" << 2;
        QTest::newRow("shortcut NULL") << true << 2 << 17 << "V/M" << 2;
        QTest::newRow("shortcut 40") << true << 1 << 40 << "V/M" << 2;
        QTest::newRow("shortcut RDW") << true << 3 << 16 << "RDW" << 16;
    }
    void loadShowWrite() {
        QFETCH(bool, shortcut);
        QFETCH(int, element);
        QFETCH(int, loaded);
        QFETCH(QString, shown);
        QFETCH(int, picked);
        TempProgramFolder folder;
        OptionsRecord& options = Codeplug::OptionsMain;
        (shortcut ? options.ShortcutKeyCodes[element] : options.ModeKeyCodes[element]) = Integer(loaded);
        // Snapshot taken after loading, so the first OK must leave the record equal to it even
        // when the loaded code has no item.
        const OptionsRecord before = options;
        {
            // Scoped so this dialog is gone before a second one reads the record again.
            FrmKey dialog;
            QComboBox* combo = shortcut ? dialog.Combo2[element] : dialog.Combo1[element];
            QCOMPARE(combo->currentText(), shown);
            dialog.CommandOK->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(Codeplug::OptionsMain, before);
        }
        FrmKey dialog;
        QComboBox* combo = shortcut ? dialog.Combo2[element] : dialog.Combo1[element];
        // Emits activated for the index already shown, as a user choosing it would. The test then
        // expects OK to store that item's code. A setCurrentIndex to the same index would not
        // report any change.
        emit combo->activated(combo->currentIndex());
        dialog.CommandOK->click();
        // Only the one element may differ from the snapshot; every other field must still match.
        OptionsRecord expected = before;
        (shortcut ? expected.ShortcutKeyCodes[element] : expected.ModeKeyCodes[element]) = Integer(picked);
        QCOMPARE(Codeplug::OptionsMain, expected);
    }

    // Cancel must discard list changes. OK then stores the codes of the texts made current: MON as
    // 13 and NULL as 17 in mode-key lists, DIR as 14 in a shortcut list.
    void choiceWrittenOnOkOnly() {
        TempProgramFolder folder;
        // Code 40 has no item, so this element starts on NULL, and setting MON must still
        // overwrite it.
        Codeplug::OptionsMain.ModeKeyCodes[3] = 40;
        const OptionsRecord before = Codeplug::OptionsMain;
        {
            FrmKey dialog;
            dialog.Combo1[3]->setCurrentText(QStringLiteral("MON"));
            dialog.Combo2[1]->setCurrentText(QStringLiteral("DIR"));
            dialog.CommandCancel->click();
        }
        QCOMPARE(Codeplug::OptionsMain, before);
        FrmKey dialog;
        dialog.Combo1[3]->setCurrentText(QStringLiteral("MON"));
        dialog.Combo1[4]->setCurrentText(QStringLiteral("NULL"));
        dialog.Combo2[1]->setCurrentText(QStringLiteral("DIR"));
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::OptionsMain.ModeKeyCodes[3]), 13);
        QCOMPARE(int(Codeplug::OptionsMain.ModeKeyCodes[4]), 17);
        QCOMPARE(int(Codeplug::OptionsMain.ShortcutKeyCodes[1]), 14);
    }

    // Clicking the eighth picture button sets the static FunctionButtonIndex to 7 and accepts the
    // picker.
    void functionButtonPicker() {
        FrmFunBTN picker;
        QCOMPARE(picker.windowTitle(), QStringLiteral("Function Button Select"));
        picker.Picture1[7]->click();
        QCOMPARE(FrmFunBTN::FunctionButtonIndex, 7);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(tst_FrmKey)
#include "tst_FrmKey.moc"
