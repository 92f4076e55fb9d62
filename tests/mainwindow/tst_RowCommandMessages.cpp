// What the Edit commands on selected channel rows say when they refuse, pressed as a user
// presses them in the channel grid: in the chosen language, naming the channels concerned,
// and nothing changed.
#include "core/ModPreFile.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>
#include <memory>

// Each test gets a fresh program and settings folder from init, and cleanup releases it, so
// nothing one data row writes carries over into the next.
class tst_RowCommandMessages : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramAndSettingsFolder> folder;

private slots:
    // Test mode sends QStandardPaths to test locations, so the window's settings stay out of the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { folder = std::make_unique<TempProgramAndSettingsFolder>(); }
    void cleanup() { folder.reset(); }

    // The new document's normal channels are 1 and 2: deleting or cutting both is refused.
    void everyNormalChannelSelected_data() {
        // The row names show that language 1 is English and 2 is Chinese; Delete alone deletes and
        // Shift+Delete cuts.
        QTest::addColumn<int>("language");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("message");
        const QString english = QStringLiteral(
            "Leave at least one normal channel! The selection holds every normal channel (1, 2).");
        const QString chinese =
            QStringLiteral("请至少保留一个普通信道！所选的行包含了全部普通信道（1, 2）。");
        QTest::newRow("delete, English") << 1 << QKeySequence(Qt::Key_Delete) << english;
        QTest::newRow("cut, English") << 1 << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << english;
        QTest::newRow("delete, Chinese") << 2 << QKeySequence(Qt::Key_Delete) << chinese;
        QTest::newRow("cut, Chinese") << 2 << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << chinese;
    }
    void everyNormalChannelSelected() {
        QFETCH(int, language);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, message);
        const std::unique_ptr<frmMain> window = NewDocumentWindow(1);
        frmMain& w = *window;
        // The language is chosen after the window is made, and Form_ReLoad follows so the window
        // takes it up.
        ModFunLang::UseLanguage(language);
        w.Form_ReLoad();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableWidget* grid = w.MSFlexGrid1[0];
        grid->setFocus();
        // The data file's bytes before the command; the refused command must leave them equal.
        const QByteArray before = ModPreFile::DataFileBytes();
        // Selecting row 1, column 1 and then extending down with Shift selects rows 1 and 2, which
        // are both normal channels.
        w.SetGridCell(0, 1, 1);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        {
            // The script is scoped to this block, so it answers only the one key press below.
            ScriptedMessages script{{message}};
            // The sequence's first combination is split back into a key and its modifiers for
            // keyClick.
            QTest::keyClick(grid, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
        }
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        // Row 1 still holds text and row 2 still matches it, so neither row was removed or
        // emptied.
        QCOMPARE(w.CellText(0, 2, 1), w.CellText(0, 1, 1));
        QVERIFY(!w.CellText(0, 1, 1).isEmpty());
    }
};

QTEST_MAIN(tst_RowCommandMessages)
#include "tst_RowCommandMessages.moc"
