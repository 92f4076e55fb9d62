// Damaged and hostile files, opened and saved through the main window's own commands: each
// gives one clear message, keeps the codeplug it would have replaced and writes nothing.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"
#include "support/DataFileFixture.h"
#include "support/FileFailures.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDirIterator>
#include <QMap>
#include <QStandardPaths>
#include <QtTest>
#include <functional>
#include <memory>

using Answer = MessageBox::Answer;
using Damage = std::function<void(QByteArray&)>;
Q_DECLARE_METATYPE(Damage)

namespace {

void PutText(QByteArray& bytes, int at, const QByteArray& text) {
    bytes.replace(at, text.size(), text);
}

// Every file below a folder with its bytes: what "nothing written" is checked against.
QMap<QString, QByteArray> FolderContents(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

} // namespace

class tst_DamagedFiles : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<frmMain> window;
    QByteArray goodFile; // the default codeplug of band 0, its channel 1 named "FILE"

    // Opens path through File > Open; the messages the open gives are the script's.
    void open(const QString& path, ScriptedMessages& messages) {
        ScriptedFiles files({path});
        window->mnuFileOpen_Click();
        QVERIFY(messages.done());
    }

    QString write(const QString& name, const QByteArray& bytes) {
        folder->write(name, bytes);
        return folder->file(name);
    }

private slots:
    void init() {
        NewFolder();
        ModFunLang::UseLanguage(1);
        ModMain::InitCommMessages();
        UseBand(0);
        ModInitData::NewDefaultData();
        Codeplug::ChannelTable[3].Name = QStringLiteral("FILE ");
        ModPreFile::PrepareSavedCopy();
        goodFile = RecordCodec::encodeDataFile(Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved);
        // The document an open would replace: band 1, as a user has it before opening.
        UseBand(1);
        ModInitData::NewDefaultData();
        window = std::make_unique<frmMain>();
        window->show();
    }

    void cleanup() {
        if (window) {
            ScriptedMessages closing; // a clean close says nothing
            window->close();
        }
        window.reset();
        folder.reset();
    }

    // ------------------------------------------------------------ refused files

    // The message names the file and what is wrong with it, below the program's own words.
    void refused_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one byte short")
            << Damage([](QByteArray& f) { f.chop(1); }) << "45,754 bytes, a data file has 45,755";
        const QString numbers = QStringLiteral(", a data file numbers channels 1 to 203");
        QTest::newRow("channel numbered 0") << Damage([](QByteArray& f) { PutLe16(f, RecordAt(3), 0); })
                                            << "record 4 has channel number 0" + numbers;
        QTest::newRow("channel numbered 204") << Damage([](QByteArray& f) { PutLe16(f, RecordAt(3), 204); })
                                              << "record 4 has channel number 204" + numbers;
        QTest::newRow("channel numbered -5") << Damage([](QByteArray& f) { PutLe16(f, RecordAt(4), -5); })
                                             << "record 5 has channel number -5" + numbers;
        QTest::newRow("channel 1 twice") << Damage([](QByteArray& f) { PutLe16(f, RecordAt(4), 1); })
                                         << "records 4 and 5 both have channel number 1";
        QTest::newRow("203 records numbered 0") << Damage([](QByteArray& f) {
            PutLe16(f, 6960, 203);
            for (int i = 0; i < 203; ++i)
                PutLe16(f, RecordAt(i), 0);
        }) << "record 1 has channel number 0" + numbers;
        QTest::newRow("band 7") << Damage([](QByteArray& f) { PutLe16(f, 8, 7); })
                                << "band number 7, a data file has 0 (476-478 MHz) or 1 (400-490 MHz)";
        QTest::newRow("count 204") << Damage([](QByteArray& f) { PutLe16(f, 6960, 204); })
                                   << "204 channels, a data file has at most 203";
    }

    void refused() {
        QFETCH(Damage, damage);
        QFETCH(QString, problem);
        QByteArray bytes = goodFile;
        damage(bytes);
        const QString path = write(QStringLiteral("damaged.dat"), bytes);
        const QString message = QStringLiteral("File Data Error!\r\n%1\r\n%2").arg(path, problem);
        const DocumentState before;
        const QString name = ModPreFile::DataFileName;
        const QString title = window->windowTitle();
        const QString cell = window->CellText(0, 2, 1);
        const auto files = FolderContents(folder->path());
        ScriptedMessages messages({{message}});
        open(path, messages);
        QVERIFY(DocumentState() == before);
        QCOMPARE(ModPreFile::DataFileName, name);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->CellText(0, 2, 1), cell);
        QCOMPARE(FolderContents(folder->path()), files);
    }

    // A file that cannot be read is named, with the system's reason.
    void unreadable() {
        const QString missing = folder->file(QStringLiteral("gone.dat"));
        const DocumentState before;
        ScriptedMessages messages(
            {{QStringLiteral("The file cannot be read:\r\n%1\r\n%2").arg(missing, SystemReason(ENOENT))}});
        open(missing, messages);
        QVERIFY(DocumentState() == before);
    }

    // ------------------------------------------------------------ frequencies that are no number

    // The file opens (it is the user's data, kept as it is) with one message naming where the
    // damage is; the grid shows those cells blank and a redraw says nothing more.
    void frequenciesNotNumeric_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message");
        const QString head =
            QStringLiteral("Frequencies in this file that are not numbers are shown blank: %1.");
        // Records 0-4 hold channels 201, 202, 203, 1, 2.
        QTest::newRow("RX of channel 1")
            << Damage([](QByteArray& f) { PutText(f, RecordAt(3) + 6, "04X612500"); })
            << head.arg(QStringLiteral("channel 1 RX"));
        QTest::newRow("offset of VFO1 and FM 3") << Damage([](QByteArray& f) {
            PutText(f, RecordAt(0) + 15, "0000?0000");
            PutLe16(f, 6964 + 14 * 2 + 2, 1);
            PutText(f, 6964 + 14 * 2 + 4, "ABCDEFGH");
        }) << head.arg(QStringLiteral("channel VFO1 offset/TX, FM 3"));
        QTest::newRow("every frequency")
            << Damage([](QByteArray& f) {
                   for (int i = 0; i < 5; ++i) {
                       PutText(f, RecordAt(i) + 6, "ZZZZZZZZZ");
                       PutText(f, RecordAt(i) + 15, "ZZZZZZZZZ");
                   }
                   for (int i = 0; i < 100; ++i) {
                       PutLe16(f, 6964 + 14 * i + 2, 1);
                       PutText(f, 6964 + 14 * i + 4, "ZZZZZZZZ");
                   }
               })
            << head.arg(QStringLiteral("channel VFO1 RX, channel VFO1 offset/TX, channel VFO2 RX, "
                                       "channel VFO2 offset/TX, channel RT RX, channel RT offset/TX, "
                                       "channel 1 RX, channel 1 offset/TX, and 102 more"));
    }

    void frequenciesNotNumeric() {
        QFETCH(Damage, damage);
        QFETCH(QString, message);
        QByteArray bytes = goodFile;
        damage(bytes);
        const QString path = write(QStringLiteral("letters.dat"), bytes);
        const auto files = FolderContents(folder->path());
        ScriptedMessages messages({{message}});
        open(path, messages);
        QCOMPARE(ModPreFile::DataFileName, path);
        QCOMPARE(FolderContents(folder->path()), files);
        // The record keeps what the file holds; only its display is blank.
        DataFileHeader header;
        ChannelTableArray channels;
        RecordCodec::decodeDataFile(bytes, header, channels);
        QCOMPARE(Codeplug::ChannelTable, channels);
        QCOMPARE(Codeplug::DataHeaderMain.FmChannels, header.FmChannels);
        if (QTest::currentDataTag() == QByteArray("RX of channel 1")) {
            QCOMPARE(window->CellText(0, 1, 1), QString());
            QCOMPARE(window->CellText(0, 1, 2), QString());
            QCOMPARE(window->CellText(0, 2, 1), QStringLiteral("477.00000")); // its neighbour is shown
        }
        if (QTest::currentDataTag() == QByteArray("offset of VFO1 and FM 3"))
            QCOMPARE(window->CellText(2, 3, 1), QString());
        ScriptedMessages none;
        window->ShowListByData();
        window->ReShowGrid(0, 1);
    }

    // ------------------------------------------------------------ model codes

    // Files of other models open; their model code forms the template's path only when it is
    // a plain name, else File > New takes the template as when the named one is missing.
    void modelCodeForTemplate_data() {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("ownTemplate");
        QTest::newRow("plain name") << QByteArray("XR-7_b  ") << true;
        QTest::newRow("parent folder") << QByteArray("../X    ") << false;
        QTest::newRow("parent folder, backslash") << QByteArray("..\\X    ") << false;
        QTest::newRow("letter outside ASCII") << QByteArray("X\xC9      ") << false;
        QTest::newRow("inner blank") << QByteArray("X Y     ") << false;
        QTest::newRow("blank") << QByteArray("        ") << false;
    }

    void modelCodeForTemplate() {
        QFETCH(QByteArray, model);
        QFETCH(bool, ownTemplate);
        const QString code = QString::fromLatin1(model).trimmed();
        // The folder a path through "Init/.." needs, as every installation has.
        QDir(folder->path()).mkdir(QStringLiteral("Init"));
        // A template where the code would lead, naming its channel 1 "TRAP".
        QByteArray trap = goodFile;
        PutText(trap, RecordAt(3) + 66, "TRAP ");
        const QString trapName =
            ownTemplate ? QStringLiteral("Init/%1_0.dat").arg(code) : QStringLiteral("X_0.dat");
        write(trapName, trap);
        // A code that is no plain name finds a trap where it would lead, if it were taken.
        if (!ownTemplate && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\')))
            write(QStringLiteral("Init/%1_0.dat").arg(code), trap);
        QByteArray bytes = goodFile;
        PutText(bytes, 0, model);
        const QString path = write(QStringLiteral("other.dat"), bytes);
        {
            ScriptedMessages none;
            open(path, none);
        }
        QCOMPARE(ModMain::ModelCode, code);
        {
            ScriptedMessages messages({{QStringLiteral("All data will be reset."), Answer::Ok}});
            window->mnuFileNew_Click();
        }
        QCOMPARE(Codeplug::ChannelTable[3].Name,
                 ownTemplate ? QStringLiteral("TRAP ") : QStringLiteral("     "));
    }

    // ------------------------------------------------------------ failed saves

    // Below a plain file no folder can be made, whoever runs the test: the save names the
    // file and the system's reason in the program's language, and nothing changes.
    void saveAsFails_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("head");
        QTest::newRow("English") << 1 << "The file cannot be written:";
        QTest::newRow("Chinese") << 2 << "文件无法写入：";
    }

    void saveAsFails() {
        QFETCH(int, language);
        QFETCH(QString, head);
        ModFunLang::UseLanguage(Integer(language));
        const QString path = write(QStringLiteral("plain"), "x") + QStringLiteral("/doc.dat");
        Codeplug::ChannelTable[3].Name = QStringLiteral("EDIT ");
        const DocumentState before;
        const QString name = ModPreFile::DataFileName;
        const QString title = window->windowTitle();
        const auto files = FolderContents(folder->path());
        {
            ScriptedFiles answer({path});
            ScriptedMessages messages(
                {{head + QStringLiteral("\r\n%1\r\n%2")
                             .arg(path, ModFunLang::SystemReason(SystemReason(ENOTDIR)))}});
            QVERIFY(!window->mnuFileSaveAs_Click());
        }
        QVERIFY(DocumentState() == before);
        QVERIFY(ModPreFile::IsDataChanged());
        QCOMPARE(ModPreFile::DataFileName, name);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(FolderContents(folder->path()), files);
        ModFunLang::UseLanguage(1);
        ModInitData::NewDefaultData();
    }

    // The settings files: "Setting.ini" at closing, "mysetup.ini" when the port is stored.
    void settingsFilesFail() {
        QDir(folder->path()).mkdir(QStringLiteral("Setting.ini"));
        QDir(folder->path()).mkpath(QStringLiteral("language/mysetup.ini"));
        {
            // The lines of the file are read first, to keep them.
            ScriptedMessages messages({{QStringLiteral("The file cannot be written:\r\n%1\r\n%2")
                                            .arg(folder->file(QStringLiteral("language/mysetup.ini")),
                                                 QStringLiteral("file to open is a directory"))}});
            ModMain::WriteComPort();
        }
        {
            ScriptedMessages messages({{QStringLiteral("The file cannot be written:\r\n%1\r\n%2")
                                            .arg(folder->file(QStringLiteral("Setting.ini")),
                                                 QStringLiteral("Filename refers to a directory"))}});
            window->close();
        }
        window.reset();
    }
};

QTEST_MAIN(tst_DamagedFiles)
#include "tst_DamagedFiles.moc"
