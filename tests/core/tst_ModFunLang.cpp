/*
 * Tests ModFunLang's text look-up from the language files in a temporary program folder, the
 * built-in text hook, cache scopes, and the translation of system error reasons. They also test
 * Module1::ApplyFormLanguage, which retitles tagged widgets, menus and tool tips, and the
 * per-language communication message table. init resets the language to English. Tests that
 * connect BuiltInTextHook disconnect it again, because the hook is a global function that would
 * otherwise answer later look-ups.
 */
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/widgets/Module1.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>
#include <cerrno>
#include <cstring>

class tst_ModFunLang : public QObject {
    Q_OBJECT

private slots:
    void init() { ModFunLang::UseLanguage(1); }

    void lookUp_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<long>("key");
        QTest::addColumn<QString>("expected");
        // The leading spaces in "101=  OK" are dropped, a key with no entry gives an empty string,
        // and key 10000 still reads the file.
        QTest::newRow("101 english") << 1 << 101L << "OK";
        QTest::newRow("101 chinese") << 2 << 101L << QString::fromUtf8("确定");
        QTest::newRow("missing key") << 1 << 9999L << "";
        QTest::newRow("10000 reads the file") << 1 << 10000L << "file ten thousand";
        // Keys above 10000 go to the hook even when the file has an entry for them, as the "not
        // this" entries show.
        QTest::newRow("10221 built in") << 1 << 10221L << "built-in 10221";
        QTest::newRow("29000 built in chinese") << 2 << 29000L << "built-in 29000";
    }
    void lookUp() {
        QFETCH(int, language);
        QFETCH(long, key);
        QFETCH(QString, expected);
        TempProgramFolder folder(false);
        folder.write("language/english.ini", "[OTHER]\n101=  OK\n10000=file ten thousand\n10221=not this\n");
        folder.write("language/chinese.ini", "[OTHER]\n101=\xE7\xA1\xAE\xE5\xAE\x9A\n29000=not this\n");
        ModFunLang::UseLanguage(language);
        // The hook is set after UseLanguage and answers for both languages with the same text.
        ModFunLang::BuiltInTextHook = [](long k) { return QStringLiteral("built-in %1").arg(k); };
        QCOMPARE(ModFunLang::GetLangText(key), expected);
        // Without the built-in texts connected, their keys give "" and never read the file.
        ModFunLang::BuiltInTextHook = nullptr;
        // Only the hook-served keys are checked again, since keys up to 10000 still come from the
        // file.
        if (key > 10000)
            QCOMPARE(ModFunLang::GetLangText(key), QString());
    }

    // An edited language file takes effect at the next look-up, or within a cache scope (a
    // command's decode or encode, a dialog's redraw) at the next scope; a language switch at once.
    void editedFileTakesEffect() {
        TempProgramFolder folder(false);
        folder.write("language/english.ini", "[OTHER]\n101=OK\n");
        folder.write("language/chinese.ini", "[OTHER]\n101=\xE7\xA1\xAE\xE5\xAE\x9A\n");
        QCOMPARE(ModFunLang::GetLangText(101), QString("OK"));
        folder.write("language/english.ini", "[OTHER]\n101=Edited\n");
        QCOMPARE(ModFunLang::GetLangText(101), QString("Edited"));
        {
            // Inside a scope, a value once read is kept even after the file changes on disk.
            const ModFunLang::TextCacheScope scope;
            QCOMPARE(ModFunLang::GetLangText(101), QString("Edited"));
            folder.write("language/english.ini", "[OTHER]\n101=Edited again\n");
            QCOMPARE(ModFunLang::GetLangText(101), QString("Edited"));
            // A language switch bypasses the scope's cache, and switching back re-reads the
            // English file, which now says "Edited again".
            ModFunLang::UseLanguage(2);
            QCOMPARE(ModFunLang::GetLangText(101), QString::fromUtf8("确定"));
            ModFunLang::UseLanguage(1);
            QCOMPARE(ModFunLang::GetLangText(101), QString("Edited again"));
        }
        folder.write("language/english.ini", "[OTHER]\n101=Third\n");
        // A new scope starts with no cached values, so it sees the latest edit.
        const ModFunLang::TextCacheScope next;
        QCOMPARE(ModFunLang::GetLangText(101), QString("Third"));
    }

    // The reasons a user meets most (a file gone, no permission, a full disk) follow the chosen
    // language in every file message; a reason the files do not know stays as the system gave it.
    void systemReasonFollowsTheLanguage_data() {
        // Error 0 marks a reason the language files do not know; an empty expected value means the
        // reason must come back unchanged.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("english gone") << 1 << ENOENT << "No such file or directory";
        QTest::newRow("chinese gone") << 2 << ENOENT << QString::fromUtf8("没有那个文件或目录");
        QTest::newRow("chinese denied") << 2 << EACCES << QString::fromUtf8("权限不够");
        QTest::newRow("chinese full") << 2 << ENOSPC << QString::fromUtf8("设备上没有空间");
        QTest::newRow("chinese read-only") << 2 << EROFS << QString::fromUtf8("只读文件系统");
        QTest::newRow("chinese unknown") << 2 << 0 << QString();
    }
    void systemReasonFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(int, error);
        QFETCH(QString, shown);
        TempProgramFolder folder;
        ModFunLang::UseLanguage(language);
        // qt_error_string gives Qt's wording of the errno; for the unknown case a made-up system
        // text is used instead.
        const QString reason = error ? qt_error_string(error) : QStringLiteral("Unknown error 12345");
        if (shown.isEmpty())
            shown = reason;
        QCOMPARE(ModFunLang::SystemReason(reason), shown);
        // The C library's own English words are known too, whatever Qt made of them.
        if (error)
            QCOMPARE(ModFunLang::SystemReason(QString::fromLocal8Bit(std::strerror(error))), shown);
        // The file-read message ends with the translated reason, which ties SystemReason to the
        // messages the user sees.
        QVERIFY(ModPreFile::FileReadErrorMessage(QStringLiteral("x.dat"), reason).endsWith(shown));
    }

    void missingFileReasonInChinese() {
        TempProgramFolder folder;
        ModFunLang::UseLanguage(2);
        // The file is never created, so open fails and errorString carries the system's own
        // missing-file reason.
        QFile file(folder.path() + QStringLiteral("/gone.dat"));
        QVERIFY(!file.open(QIODevice::ReadOnly));
        const QString message = ModPreFile::FileReadErrorMessage(file.fileName(), file.errorString());
        QVERIFY2(message.endsWith(QString::fromUtf8("没有那个文件或目录")), qPrintable(message));
    }

    void missingFileGivesEmptyText() {
        TempProgramFolder folder(false);
        // With no language files, both the keyed look-up and the section look-up give an empty
        // string rather than failing.
        QCOMPARE(ModFunLang::GetLangText(101), QString());
        QCOMPARE(ModFunLang::GetIniText("MSG", "9001"), QString());
    }

    void applyFormLanguageFollowsASwitch() {
        TempProgramFolder folder(false);
        folder.write("language/english.ini",
                     "[OTHER]\n20=DejaVu Sans\n21=9\n1000=Main\n1041=&File\n1042=&Open\n"
                     "1100=Name\n1101=Name tip\n1102=Open tip\n101=OK\n");
        folder.write("language/chinese.ini",
                     "[OTHER]\n21=10\n1000=\xE4\xB8\xBB\n1041=\xE6\x96\x87\xE4\xBB\xB6\n"
                     "1042=\xE6\x89\x93\xE5\xBC\x80\n1100=\xE5\x90\x8D\n"
                     "1101=\xE5\x90\x8D\xE6\x8F\x90\xE7\xA4\xBA\n"
                     "1102=\xE6\x89\x93\xE5\xBC\x80\xE6\x8F\x90\xE7\xA4\xBA\n101=\xE7\xA1\xAE\n");
        QMainWindow window;
        // SetTag gives the window a text key, so its title comes from key 1000.
        Module1::SetTag(&window, 1000);
        // The menu has no tag; its design caption is the key itself, and the expected Tag property
        // shows that ApplyFormLanguage records that key on the menu.
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("1041")); // a design caption holding its key
        QAction* open = file->addAction(QStringLiteral("design"));
        Module1::SetTag(open, 1042);
        Module1::SetToolTipKey(open, 1102);
        window.addToolBar(QStringLiteral("tools"))->addAction(open);
        // A menu outside the menu bar is still found through the window's children and retitled
        // from its caption key.
        auto* popup = new QMenu(QStringLiteral("1042"), &window); // in no menu bar
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        auto* name = new QLabel(QStringLiteral("design name"), central);
        Module1::SetTag(name, 1100);
        Module1::SetToolTipKey(name, 1101);
        auto* untagged = new QLabel(QStringLiteral("keeps"), central);
        auto* ok = new QPushButton(QStringLiteral("x"), central);
        // The tool tip text itself is the key; after the first pass it reads "OK", yet the Chinese
        // pass still finds key 101, so the key must be kept apart from the text shown.
        ok->setToolTip(QStringLiteral("101")); // a design tool tip holding its key

        Module1::ApplyFormLanguage(&window);
        QCOMPARE(window.windowTitle(), QString("Main"));
        QCOMPARE(file->title(), QString("&File"));
        // The Tag property keeps the key after the title has been replaced, which lets a later
        // language switch retitle the menu again.
        QCOMPARE(file->property("Tag").toString(), QString("1041"));
        QCOMPARE(open->text(), QString("&Open"));
        QCOMPARE(popup->title(), QString("&Open"));
        QCOMPARE(open->toolTip(), QString("Open tip"));
        QCOMPARE(name->text(), QString("Name"));
        QCOMPARE(name->toolTip(), QString("Name tip"));
        QCOMPARE(untagged->text(), QString("keeps"));
        QCOMPARE(ok->toolTip(), QString("OK"));
        // The font family and point size come from keys 20 and 21 of the current language file.
        QCOMPARE(window.font().family(), QString("DejaVu Sans"));
        QCOMPARE(window.font().pointSize(), 9);

        // The second pass must find every key again, even though all captions now hold English
        // text instead of keys.
        ModFunLang::UseLanguage(2);
        Module1::ApplyFormLanguage(&window);
        QCOMPARE(window.windowTitle(), QString::fromUtf8("主"));
        QCOMPARE(file->title(), QString::fromUtf8("文件"));
        QCOMPARE(open->text(), QString::fromUtf8("打开"));
        QCOMPARE(popup->title(), QString::fromUtf8("打开"));
        QCOMPARE(open->toolTip(), QString::fromUtf8("打开提示"));
        QCOMPARE(name->text(), QString::fromUtf8("名"));
        QCOMPARE(name->toolTip(), QString::fromUtf8("名提示"));
        QCOMPARE(untagged->text(), QString("keeps"));
        QCOMPARE(ok->toolTip(), QString::fromUtf8("确"));
        // The Chinese file has no key 20, so only the point size is checked after the switch.
        QCOMPARE(window.font().pointSize(), 10);
    }

    void readConfirmInChinese() {
        // InitCommMessages fills the table by language index: 1 is English and 2 is Chinese. The
        // checks show LinkTitle[2][1] holds English text while index 3 and index 0 stay empty.
        ModMain::InitCommMessages();
        QCOMPARE(ModMain::CommMessageTable.ReadConfirm[2],
                 QString::fromUtf8("从对讲机读取数据。\r\n是否继续？"));
        QCOMPARE(ModMain::CommMessageTable.ReadConfirm[1],
                 QString("Read data from radio.\r\nDo you wish continue?"));
        QCOMPARE(ModMain::CommMessageTable.LinkTitle[2][1], QString("Write data to radio"));
        QVERIFY(ModMain::CommMessageTable.LinkTitle[3][1].isEmpty());
        QVERIFY(ModMain::CommMessageTable.WarningTitle[0].isEmpty());
    }
};

QTEST_MAIN(tst_ModFunLang)
#include "tst_ModFunLang.moc"
