// The main window's read, write and radio-information commands against the simulated radio.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "link/widgets/FrmEMG.h"
#include "mainwindow/frmMain.h"
#include "platform/SerialComm.h"
#include "support/LinkFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include <QAction>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Answer = MessageBox::Answer;
using namespace Codeplug;

// Each test runs in a fresh folder against a simulated radio. Both commands have to finish their
// link operation and close the port, which cleanup checks.
class tst_LinkCommands : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<RadioSim> radio;

private slots:
    // The old folder is dropped before a new one is made. Language 1, band 0 and default data are
    // set before the radio is built and connected, so every test starts from the same document.
    void init() {
        folder.reset();
        NewFolder();
        ModMain::LanguageIndex = 1;
        ModMain::InitCommMessages();
        ModMain::BandIndex = 0;
        ModCommSpeed::InitBitmapRange();
        ModInitData::NewDefaultData();
        radio = std::make_unique<RadioSim>();
        ConnectRadio(*radio);
    }
    // Runs before the radio is destroyed, so a command that left the link busy or the port open
    // fails here and not in the next test.
    void cleanup() {
        QCOMPARE(ModFun_Pro::LinkOperation, 0L);
        QVERIFY(!ModFun_Pro::MSComm1().isOpen());
        radio.reset();
        folder.reset();
    }

    // Confirming the write sends 'W' frames and exactly one 'E' frame, then shows message 2005.
    void writeThenReadBack() {
        frmMain w;
        w.show();
        const QString readConfirm = ModMain::CommMessageTable.ReadConfirm[1];
        const QString savePrompt = ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("9001"), 512);
        {
            ScriptedMessages script{{ModMain::CommMessageTable.WriteConfirm[1]},
                                    {ModFunLang::GetLangText(2005)}};
            w.TCommWrite->trigger();
        }
        QVERIFY(radio->countOf('W') > 0);
        QCOMPARE(radio->countOf('E'), 1);

        // A modified document asks first; Cancel leaves everything as it was.
        const Integer count = ChannelCount;
        ChannelTable[0].Name = QStringLiteral("EDIT ");
        QVERIFY(ModPreFile::IsDataChanged());
        // The frames are cleared so that the size checks below count only what the reads send.
        radio->frames.clear();
        {
            // Cancel at the save prompt stops the read before any frame goes out.
            ScriptedMessages script{{savePrompt, Answer::Cancel}};
            w.TCommRead->trigger();
        }
        QCOMPARE(radio->frames.size(), 0);
        {
            // No skips saving, but Cancel at the read confirmation still sends nothing.
            ScriptedMessages script{{savePrompt, Answer::No}, {readConfirm, Answer::Cancel}};
            w.mnuProRead->trigger();
        }
        QCOMPARE(radio->frames.size(), 0);
        {
            // Passing both prompts reads the radio and ends with message 2004. The table comes
            // back as written, so the edit is gone.
            ScriptedMessages script{{savePrompt, Answer::No}, {readConfirm}, {ModFunLang::GetLangText(2004)}};
            w.mnuProRead->trigger();
        }
        QCOMPARE(ChannelCount, count);
        QVERIFY(ChannelTable[0].Name != QStringLiteral("EDIT "));
        QVERIFY(!ModPreFile::IsDataChanged()); // the read is the saved state
        // The read keeps the document's file name.
        QCOMPARE(ModPreFile::DataFileName, QStringLiteral("new.dat"));
    }

    // The radio information command shows no prompt. The handler closes the dialog, and the wait
    // is bounded by the simulator's hang time. Exactly 16 'R' frames are read.
    void radioInformationAsksNothing() {
        frmMain w;
        w.show();
        bool shown = false;
        WhenModal<FrmEMG>([&shown](FrmEMG* d) {
            shown = true;
            d->CommandClose->click();
        });
        w.MnuEMg->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(shown, RadioSim::kHangMs);
        QCOMPARE(radio->countOf('R'), 16);
    }
};

QTEST_MAIN(tst_LinkCommands)
#include "tst_LinkCommands.moc"
