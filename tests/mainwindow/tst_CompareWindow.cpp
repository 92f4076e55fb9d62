// File > Compare..., Program > Verify and Program > Compare with radio: the compare window's
// rows are the lines the command line prints for the same two codeplugs, grouped by block
// with counts, filtered, copied and said plainly when equal; the radio commands read the
// simulated radio and leave the document as it was.
#include "core/CodeplugDocument.h"
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/CodeplugFiles.h"
#include "formats/text/CodeplugYaml.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "mainwindow/FrmCompare.h"
#include "mainwindow/frmMain.h"
#include "support/ChannelListFixture.h"
#include "support/CliRun.h"
#include "support/CodeplugYamlFixture.h"
#include "support/LinkFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioSim.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

using CodeplugYaml::Document;

namespace {

// A codeplug that differs from the template in most blocks.
Document Edited(Document d) {
    d.Channels[0].Name = QStringLiteral("BRAV7");
    d.Channels[1].Power = 2;
    d.Header.Settings.Options.BacklightLevel = 3;
    d.Header.Settings.Options.KeyBeep = 4;
    d.Header.Settings.Dtmf.OwnId = QStringLiteral("12345");
    d.Header.ToneTips[1].Tones[2].Frequency = 100;
    d.Header.Contacts[2].BookName = QStringLiteral("ANNA   ");
    return d;
}

// The top level of the window's list: each block's header.
QStringList Headers(const FrmCompare* window) {
    QStringList headers;
    const QAbstractItemModel* model = window->ListDifferences->model();
    for (int r = 0; r < model->rowCount(); ++r)
        headers << model->index(r, 0).data().toString();
    return headers;
}

} // namespace

class tst_CompareWindow : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<frmMain> window;

    // Runs a command of the window that opens the compare window, lets `look` act on it and
    // closes it with Esc.
    void inCompareWindow(const char* action, const std::function<void(FrmCompare*)>& look) {
        bool closed = false;
        WhenModal<FrmCompare>([&](FrmCompare* d) {
            look(d);
            QTest::keyClick(d, Qt::Key_Escape);
            closed = !d->isVisible();
        });
        window->findChild<QAction*>(QLatin1String(action))->trigger();
        QVERIFY(closed);
    }

    void open(const QString& path) {
        ScriptedMessages none;
        ModPreFile::DataFileName = path;
        QVERIFY(CodeplugFiles::Open());
    }

private slots:
    void init() {
        NewFolder();
        window = NewDocumentWindow(1);
    }
    void cleanup() {
        window.reset();
        folder.reset();
        ModFunLang::UseLanguage(1);
    }

    // The same pair of files gives the window's rows and Copy the lines `km290q-cli diff`
    // prints, a data file or a codeplug text alike.
    void rowsAreTheCommandLinesLines_data() {
        QTest::addColumn<QString>("other");
        QTest::newRow("data file") << "b.dat";
        QTest::newRow("codeplug text") << "b.yaml";
    }
    void rowsAreTheCommandLinesLines() {
        QFETCH(QString, other);
        const Document a = TemplateDocument(1);
        const QString pathA = folder->file(QStringLiteral("a.dat"));
        const QString pathB = folder->file(other);
        WriteBytes(pathA, CodeplugYaml::DataFileBytes(a));
        WriteBytes(pathB, other.endsWith(QLatin1String(".yaml")) ? CodeplugYaml::Decode(Edited(a))
                                                                 : CodeplugYaml::DataFileBytes(Edited(a)));
        open(pathA);
        const CodeplugDocument::Working before = CodeplugDocument::CaptureWorking();

        QStringList lines, headers;
        QString copied;
        inCompareWindow("mnuFileCompare", [&](FrmCompare* d) {
            ScriptedFiles files({pathB});
            ScriptedMessages none;
            d->findChild<QPushButton*>(QStringLiteral("CommandFile"))->click();
            // Beside the document, codeplugs of either kind shown.
            QCOMPARE(files.asked.size(), 1);
            QCOMPARE(files.asked[0].startName, QFileInfo(pathA).absolutePath());
            QVERIFY2(files.asked[0].filter.startsWith(QStringLiteral("Every codeplug (*.dat *.yaml *.yml)")),
                     qPrintable(files.asked[0].filter));
            lines = d->ShownLines();
            headers = Headers(d);
            d->CommandCopy->click();
            copied = QGuiApplication::clipboard()->text();
        });
        const CliResult cli = RunCli({QStringLiteral("diff"), pathA, pathB});
        QCOMPARE(cli.status, 1);
        QCOMPARE(copied, cli.out);
        QCOMPARE(lines, cli.out.trimmed().split(QLatin1Char('\n')));
        QCOMPARE(headers,
                 (QStringList{"Channels (2)", "Options (2)", "DTMF (1)", "Tone tips (1)", "Contacts (1)"}));
        QCOMPARE(CodeplugDocument::CaptureWorking(), before);
    }

    // The edits since the last save under their blocks; the filter narrows the rows and the
    // count says so; with nothing changed the window says the two are equal.
    void unsavedChangesFilteredAndEqual() {
        const int channel = Codeplug::ChannelTable[0].ChannelNo;
        Codeplug::ChannelTable[0].Power = Codeplug::ChannelTable[0].Power == 2 ? 0 : 2;
        Codeplug::OptionsMain.BacklightLevel = Codeplug::OptionsMain.BacklightLevel == 3 ? 1 : 3;
        const CodeplugDocument::Working before = CodeplugDocument::CaptureWorking();
        inCompareWindow("mnuFileCompare", [&](FrmCompare* d) {
            QVERIFY(!d->CommandCopy->isEnabled());
            d->findChild<QPushButton*>(QStringLiteral("CommandSaved"))->click();
            QCOMPARE(Headers(d), (QStringList{"Channels (1)", "Options (1)"}));
            const QList<DifferenceRows::Row> rows = d->ShownRows();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows[0].place, CodeplugText::ChannelSubject(channel) + QStringLiteral(", power"));
            QCOMPARE(rows[1].place, QStringLiteral("Options, backlight"));
            QCOMPARE(d->LabelSummary->text(), QStringLiteral("2 differences."));
            d->TextFilter->setText(QStringLiteral("BACKLIGHT"));
            QCOMPARE(d->ShownLines().size(), 1);
            QCOMPARE(Headers(d), QStringList{"Options (1)"});
            QCOMPARE(d->LabelSummary->text(), QStringLiteral("1 of 2 differences shown."));
            // A block's name lets all its rows through.
            d->TextFilter->setText(QStringLiteral("channels"));
            QCOMPARE(Headers(d), QStringList{"Channels (1)"});
            d->TextFilter->setText(QStringLiteral("no such thing"));
            QVERIFY(Headers(d).isEmpty());
            QVERIFY(!d->CommandCopy->isEnabled());
        });
        QCOMPARE(CodeplugDocument::CaptureWorking(), before);
        QVERIFY(ModPreFile::IsDataChanged());

        ModPreFile::PrepareSavedCopy();
        inCompareWindow("mnuFileCompare", [&](FrmCompare* d) {
            d->findChild<QPushButton*>(QStringLiteral("CommandSaved"))->click();
            QCOMPARE(d->LabelSummary->text(), QStringLiteral("Equal: nothing differs."));
            QVERIFY(Headers(d).isEmpty());
        });
    }

    // A damaged file (bytes of its own in the channel slots past the count, values outside a
    // list) is equal to itself and to its own text, and has no unsaved changes: the document's
    // side is what a save writes, and a text is read onto the document.
    void damagedFileEqualToItself_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("source");
        QTest::newRow("unsaved changes") << QString() << "CommandSaved";
        QTest::newRow("the same data file") << "d.dat"
                                            << "CommandFile";
        QTest::newRow("its own text") << "d.yaml"
                                      << "CommandFile";
    }
    void damagedFileEqualToItself() {
        QFETCH(QString, other);
        QFETCH(QString, source);
        Document damaged = TemplateDocument(1);
        damaged.Channels[size_t(damaged.Header.ChannelCount) + 1].Name = QStringLiteral("JUNK");
        damaged.Channels[size_t(damaged.Header.ChannelCount) + 2].RxFreq = QStringLiteral("1234\x01678");
        damaged.Channels[0].Power = 7;
        damaged.Header.FmChannels[8].InUse = 1;
        damaged.Header.FmChannels[8].FmFreq = QStringLiteral("0000000\f");
        const QString path = folder->file(QStringLiteral("d.dat"));
        WriteBytes(path, CodeplugYaml::DataFileBytes(damaged));
        if (other.endsWith(QLatin1String(".yaml")))
            WriteBytes(folder->file(other), CodeplugYaml::Decode(damaged));
        open(path);
        const CodeplugDocument::Working before = CodeplugDocument::CaptureWorking();
        inCompareWindow("mnuFileCompare", [&](FrmCompare* d) {
            ScriptedFiles files({other.isEmpty() ? QString() : folder->file(other)});
            ScriptedMessages none;
            d->findChild<QPushButton*>(source)->click();
            QVERIFY2(d->ShownLines().isEmpty(), qPrintable(d->ShownLines().join(QLatin1Char('\n'))));
            QCOMPARE(d->LabelSummary->text(), QStringLiteral("Equal: nothing differs."));
        });
        QCOMPARE(CodeplugDocument::CaptureWorking(), before);
        if (!other.isEmpty()) {
            const CliResult cli = RunCli({QStringLiteral("diff"), path, folder->file(other)});
            QVERIFY2(cli.status == 0, qPrintable(cli.err + cli.out));
            QCOMPARE(RunCli({QStringLiteral("diff"), folder->file(other), path}).status, 0);
        }
    }

    // A file that cannot be read says so as File > Open does and leaves the window as it was.
    void unreadableFileChangesNothing() {
        const QString bad = folder->file(QStringLiteral("bad.dat"));
        WriteBytes(bad, QByteArray("not a codeplug"));
        const CodeplugDocument::Working before = CodeplugDocument::CaptureWorking();
        inCompareWindow("mnuFileCompare", [&](FrmCompare* d) {
            ScriptedFiles files({bad});
            ScriptedMessages messages{
                {QStringLiteral("File Data Error!\r\n%1\r\n14 bytes, a data file has 45,755").arg(bad)}};
            d->findChild<QPushButton*>(QStringLiteral("CommandFile"))->click();
            QCOMPARE(d->LabelSummary->text(), ModFunLang::GetLangText(6235));
        });
        QCOMPARE(CodeplugDocument::CaptureWorking(), before);
    }

    // The window opens with the size it was closed with, inside the screen.
    void sizeIsKept() {
        inCompareWindow("mnuFileCompare", [](FrmCompare* d) {
            QVERIFY(d->width() <= FrmCompare::kDefaultWidth && d->height() <= FrmCompare::kDefaultHeight);
            QVERIFY(d->screen()->availableGeometry().size().expandedTo(d->size()) ==
                    d->screen()->availableGeometry().size());
            d->resize(700, 420);
        });
        inCompareWindow("mnuFileCompare", [](FrmCompare* d) {
            QCOMPARE(d->size(), QSize(700, 420));
            d->resize(5000, 5000);
        });
        inCompareWindow("mnuFileCompare", [](FrmCompare* d) {
            QVERIFY2(
                d->screen()->availableGeometry().contains(
                    QRect(QPoint(0, 0), d->size()).translated(d->screen()->availableGeometry().topLeft())),
                qPrintable(QDebug::toString(d->size())));
        });
    }

    // Verify and Compare with radio against a radio that differs from the document in one
    // channel and then in one option too: each says which it is, names the fields alike with
    // the radio on the same side, says what to do, and neither changes the document. Verify
    // asks and ends as a verify.
    void radioCommands() {
        window.reset();
        window = NewDocumentWindow(0);
        ModCommSpeed::InitBitmapRange();
        RadioSim radio;
        ConnectRadio(radio);
        {
            ScriptedMessages script{{ModMain::CommMessageTable.WriteConfirm[1]},
                                    {ModFunLang::GetLangText(2005)}};
            window->TCommWrite->trigger();
        }
        QCOMPARE(radio.countOf('E'), 1);
        const auto verify = [&](const std::function<void(FrmCompare*)>& look) {
            ScriptedMessages script{
                {QStringLiteral("Verify the radio: read it and compare it with what a write of "
                                "this codeplug would send.\nDo you wish to continue?")},
                {QStringLiteral("The radio was read for the verify: the result follows.")}};
            inCompareWindow("mnuProVerify", look);
        };
        verify([](FrmCompare* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Verify"));
            QCOMPARE(d->LabelSummary->text(), QStringLiteral("The radio holds what the file would write."));
        });

        const int index = ModPreFile::FindChannelIndex(1);
        QVERIFY(index >= 0);
        const int channel = 1;
        const QString oldName = Codeplug::ChannelTable[size_t(index)].Name.trimmed();
        Codeplug::ChannelTable[size_t(index)].Name = QStringLiteral("EDIT7");
        const int written = radio.countOf('W');
        const QString nameLine = QStringLiteral("channels.%1.name: EDIT7 -> ").arg(channel);
        verify([&](FrmCompare* d) {
            QCOMPARE(d->LabelSummary->text(),
                     QStringLiteral("1 difference. The radio does not hold what the file would write: write "
                                    "the file again."));
            QCOMPARE(d->ShownLines().size(), 1);
            QVERIFY2(d->ShownLines()[0].startsWith(nameLine), qPrintable(d->ShownLines()[0]));
        });
        Codeplug::OptionsMain.KeyBeep = Codeplug::OptionsMain.KeyBeep == 4 ? 2 : 4;
        const CodeplugDocument::Working edited = CodeplugDocument::CaptureWorking();
        const bool changed = ModPreFile::IsDataChanged();
        // The same rows from both commands: the document's value first, the radio's second.
        const auto sameRows = [&](FrmCompare* d, const QString& title, const QString& left) {
            QCOMPARE(d->windowTitle(), title);
            const QList<DifferenceRows::Row> rows = d->ShownRows();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows[0].group, DifferenceRows::Group::Channels);
            QVERIFY2(rows[0].place.startsWith(CodeplugText::ChannelSubject(channel) + QStringLiteral(", ")),
                     qPrintable(rows[0].place));
            QCOMPARE(rows[0].left, QStringLiteral("EDIT7"));
            QCOMPARE(rows[0].right, oldName);
            QCOMPARE(rows[1].group, DifferenceRows::Group::Options);
            QCOMPARE(d->ListDifferences->model()->headerData(1, Qt::Horizontal).toString(), left);
            QCOMPARE(d->ListDifferences->model()->headerData(2, Qt::Horizontal).toString(),
                     QStringLiteral("Radio"));
            QCOMPARE(Headers(d), (QStringList{"Channels (1)", "Options (1)"}));
            QVERIFY2(d->ShownLines().filter(nameLine).size() == 1, qPrintable(d->ShownLines().join('\n')));
        };
        QList<DifferenceRows::Row> verified;
        verify([&](FrmCompare* d) {
            sameRows(d, QStringLiteral("Verify"), QStringLiteral("File"));
            verified = d->ShownRows();
        });
        QCOMPARE(radio.countOf('W'), written);
        {
            ScriptedMessages script{{ModMain::CommMessageTable.ReadConfirm[1]},
                                    {ModFunLang::GetLangText(2004)}};
            inCompareWindow("mnuProCompare", [&](FrmCompare* d) {
                sameRows(d, QStringLiteral("Compare with radio"), QStringLiteral("This document"));
                for (int i = 0; i < 2; ++i)
                    QCOMPARE(d->ShownRows()[i].place, verified[i].place);
                QVERIFY2(d->LabelSummary->text().endsWith("To make them the same, write this document to the "
                                                          "radio, or read the radio into it."),
                         qPrintable(d->LabelSummary->text()));
            });
        }
        QCOMPARE(CodeplugDocument::CaptureWorking(), edited);
        QCOMPARE(ModPreFile::IsDataChanged(), changed);
        QCOMPARE(ModFun_Pro::LinkOperation, 0L);
    }

    // A radio of the other band is refused as a write refuses it, and no window opens.
    void verifyOfAnotherBand() {
        window.reset();
        window = NewDocumentWindow(0);
        ModCommSpeed::InitBitmapRange();
        RadioSim radio;
        radio.band = 1;
        ConnectRadio(radio);
        bool opened = false;
        WhenModal<FrmCompare>([&](FrmCompare* d) {
            opened = true;
            d->reject();
        });
        {
            ScriptedMessages script{{ModFunLang::GetLangText(7851)},
                                    {ModMain::BilingualText(ModMain::CommMessageTable.BandErrorMessage)},
                                    {ModFunLang::GetLangText(7853)}};
            window->mnuProVerify->trigger();
        }
        QTest::qWait(50);
        QVERIFY(!opened);
        QCOMPARE(radio.countOf('W'), 0);
    }
};

QTEST_MAIN(tst_CompareWindow)
#include "tst_CompareWindow.moc"
