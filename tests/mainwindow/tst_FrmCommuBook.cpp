#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "mainwindow/FrmCommuBook.h"
#include "platform/UserSettingsStore.h"
#include "platform/widgets/FileDialog.h"
#include "support/FileFailures.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace Codeplug;

namespace {

void Type(FrmCommuBook& dlg, int row, int col, const QString& keys) {
    dlg.MSFlexGrid1->setCurrentCell(row, col);
    QVERIFY(!dlg.Text1->isHidden());
    dlg.Text1->selectAll();
    QTest::keyClicks(dlg.Text1, keys);
}

} // namespace

class tst_FrmCommuBook : public QObject {
    Q_OBJECT
    TempProgramAndSettingsFolder Folder;

private slots:
    void init() {
        DataHeaderMain = DataFileHeader{};
        for (int i = 0; i < kBookEntries; ++i)
            DataHeaderMain.Contacts[i].BookNo = Integer(i);
        ModMain::LanguageIndex = 1;
        ModMain::InitCommMessages();
    }

    void typingFollowsTheFieldRules() {
        FrmCommuBook dlg;
        QCOMPARE(dlg.MSFlexGrid1->item(1, 0)->text(), QStringLiteral("0"));
        QCOMPARE(dlg.MSFlexGrid1->item(128, 0)->text(), QStringLiteral("127"));
        Type(dlg, 1, 1, QStringLiteral("12a3"));
        Type(dlg, 1, 2, QStringLiteral("ab-1 z"));
        Type(dlg, 2, 2, QStringLiteral("abc"));
        Type(dlg, 3, 1, QStringLiteral("4567890")); // at most 5 digits
        dlg.MSFlexGrid1->setCurrentCell(4, 1);
        QCOMPARE(dlg.MSFlexGrid1->item(1, 1)->text(), QStringLiteral("123"));
        QCOMPARE(dlg.MSFlexGrid1->item(1, 2)->text(), QStringLiteral("AB1 Z"));
        QCOMPARE(dlg.BookBuffer[0].CallId, QStringLiteral("123") + QChar(0) + QLatin1Char(' '));
        QCOMPARE(dlg.BookBuffer[1].BookName, QStringLiteral("ABC") + QChar(0) + QStringLiteral("   "));
        QCOMPARE(dlg.BookBuffer[2].CallId, QStringLiteral("45678"));
        // Clearing a call ID stores two NULs and three blanks.
        Type(dlg, 1, 1, QString());
        dlg.Text1->clear();
        dlg.MSFlexGrid1->setCurrentCell(5, 2);
        QCOMPARE(dlg.BookBuffer[0].CallId, QString(2, QChar(0)) + QStringLiteral("   "));
        QCOMPARE(dlg.MSFlexGrid1->item(1, 1)->text(), QString());
        // Nothing reaches the document before OK.
        QCOMPARE(DataHeaderMain.Contacts[1].BookName, BookEntry{}.BookName);
    }

    void okStoresCancelDrops() {
        {
            FrmCommuBook dlg;
            Type(dlg, 1, 2, QStringLiteral("xy"));
            dlg.CommandCancel->click();
        }
        QCOMPARE(DataHeaderMain.Contacts[0].BookName, BookEntry{}.BookName);
        FrmCommuBook dlg;
        Type(dlg, 1, 2, QStringLiteral("xy"));
        dlg.CommandOK->click(); // commits the open cell
        QCOMPARE(DataHeaderMain.Contacts[0].BookName,
                 QStringLiteral("XY") + QChar(0) + QStringLiteral("    "));
        QCOMPARE(DataHeaderMain.Contacts[0].BookNo, Integer(0));
    }

    // A cell opened and left without typing keeps its stored bytes, which a store of its text
    // would write back with a NUL after it.
    void cellOnlyLookedAtKeepsItsBytes() {
        BookEntry& e = DataHeaderMain.Contacts[0];
        e.CallId = QStringLiteral("123  ");
        e.BookName = QStringLiteral("AB     ");
        const BookEntry stored = e;
        FrmCommuBook dlg;
        dlg.MSFlexGrid1->setCurrentCell(1, 1);
        dlg.MSFlexGrid1->setCurrentCell(1, 2);
        dlg.CommandOK->click();
        QCOMPARE(DataHeaderMain.Contacts[0].CallId, stored.CallId);
        QCOMPARE(DataHeaderMain.Contacts[0].BookName, stored.BookName);
    }

    // Esc in the editor ends the cell's edit (the cell keeps its text) and leaves the dialog open.
    void escEndsTheCellEditOnly() {
        FrmCommuBook dlg;
        dlg.show();
        Type(dlg, 1, 2, QStringLiteral("xy"));
        QTest::keyClick(dlg.Text1, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.Text1->isHidden());
        QCOMPARE(dlg.MSFlexGrid1->item(1, 2)->text(), QString());
        dlg.MSFlexGrid1->setCurrentCell(2, 2);
        dlg.CommandOK->click();
        QCOMPARE(DataHeaderMain.Contacts[0].BookName, BookEntry{}.BookName);
    }

    // Export writes the book over the start of a longer file and keeps the rest of it; a new
    // file is the book alone, and importing it gives the same grid.
    void exportThenImport() {
        const QString longer = Folder.file(QStringLiteral("older.cb"));
        Folder.write(QStringLiteral("older.cb"), QByteArray(3000, 'x'));
        const QString file = Folder.file(QStringLiteral("book.cb"));
        FrmCommuBook dlg;
        Type(dlg, 7, 1, QStringLiteral("777"));
        Type(dlg, 7, 2, QStringLiteral("seven"));
        {
            ScriptedFiles answer({longer, file});
            dlg.CommandOutput->click();
            dlg.CommandOutput->click();
        }
        QCOMPARE(ModPreFile::BookFileName, file);
        const QByteArray book = RecordCodec::encodeContactBook(dlg.BookBuffer);
        QCOMPARE(Folder.read(QStringLiteral("older.cb")), book + QByteArray(3000 - book.size(), 'x'));
        QCOMPARE(Folder.read(QStringLiteral("book.cb")), book);
        QCOMPARE(book.size(), RecordCodec::kContactBookSize);

        FrmCommuBook other;
        {
            ScriptedFiles answer({file}, ScriptedFiles::WhenDone::RepeatLast);
            other.CommandInput->click();
        }
        for (int row = 1; row <= kBookEntries; ++row)
            for (int col = 1; col < 3; ++col)
                QCOMPARE(other.MSFlexGrid1->item(row, col)->text(), dlg.MSFlexGrid1->item(row, col)->text());
        QCOMPARE(other.MSFlexGrid1->item(7, 2)->text(), QStringLiteral("SEVEN"));
        QVERIFY(other.BookBuffer == dlg.BookBuffer);
    }

    // The book's dialogs start in the folder last used for contact books, not the one of the
    // data files, else in the home folder; the book's name is preset.
    void dialogsStartInTheBooksFolder() {
        QTemporaryDir user;
        ModPreFile::BookFileName = QStringLiteral("new.cb");
        UserSettingsStore::saveSetting(qAppName(), QStringLiteral("Settings"),
                                       QStringLiteral("ContactBookFolder"),
                                       QString()); // none used before
        UserSettingsStore::saveSetting(qAppName(), QStringLiteral("Settings"),
                                       QStringLiteral("DataFileFolder"), user.path());
        FrmCommuBook dlg;
        ScriptedFiles answer({QString(), user.filePath(QStringLiteral("book.cb")), QString()});
        dlg.CommandInput->click(); // cancelled
        dlg.CommandOutput->click();
        ModPreFile::BookFileName = QStringLiteral("new.cb");
        dlg.CommandInput->click();
        const QString home = QDir::homePath();
        QCOMPARE(answer.startNames(),
                 (QStringList{home + "/new.cb", home + "/new.cb", user.filePath(QStringLiteral("new.cb"))}));
    }

    // A cancelled file dialog does nothing; a file that cannot be read gives the message and
    // leaves the book and the program as they were.
    void importFailures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString notABook =
            QStringLiteral("\"%1\" is not a contact book file: a contact book is exactly 1792 bytes long.");
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
        QTest::newRow("missing file")
            << "missing.cb" << QByteArray()
            << QStringLiteral("The file cannot be read:\r\n%1\r\n") + SystemReason(ENOENT);
        QTest::newRow("short file") << "short.cb" << QByteArray(100, '1') << notABook;
        QTest::newRow("one byte long") << "long.cb" << QByteArray(1793, '1') << notABook;
        // A whole data file once imported as garbage names.
        QTest::newRow("data file") << "a.dat" << QByteArray(45755, '1') << notABook;
    }
    void importFailures() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (!content.isEmpty())
            Folder.write(name, content);
        ModPreFile::BookFileName = QStringLiteral("new.cb");
        FrmCommuBook dlg;
        Type(dlg, 1, 2, QStringLiteral("keep"));
        dlg.MSFlexGrid1->setCurrentCell(2, 2);
        const ContactBook before = dlg.BookBuffer;
        {
            ScriptedMessages messages;
            if (!message.isEmpty())
                messages.expect(message.arg(Folder.file(name)));
            ScriptedFiles answer({name.isEmpty() ? QString() : Folder.file(name)},
                                 ScriptedFiles::WhenDone::RepeatLast);
            dlg.CommandInput->click();
        }
        QVERIFY(dlg.BookBuffer == before);
        QCOMPARE(ModPreFile::BookFileName, QStringLiteral("new.cb"));
        QCOMPARE(dlg.MSFlexGrid1->item(1, 2)->text(), QStringLiteral("KEEP"));
    }

    void exportFailureKeepsDialog() {
        FrmCommuBook dlg;
        // Below a plain file no folder can be made, whoever runs the test.
        Folder.write(QStringLiteral("plain"), QByteArray("x"));
        const QString path = Folder.file(QStringLiteral("plain/book.cb"));
        ScriptedMessages messages(
            {{QStringLiteral("The file cannot be written:\r\n%1\r\n%2").arg(path, SystemReason(ENOTDIR))}});
        ScriptedFiles answer({path}, ScriptedFiles::WhenDone::RepeatLast);
        dlg.CommandOutput->click();
        QCOMPARE(dlg.result(), 0);
    }
};

QTEST_MAIN(tst_FrmCommuBook)
#include "tst_FrmCommuBook.moc"
