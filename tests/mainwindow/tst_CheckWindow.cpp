// Program > Check: the findings of the document in a window of their own, filtered, a
// double-click going to the channel; and the check before a write, off at first, that shows
// the findings and lets the user go on or not. Nothing of the document changes.
#include "core/CodeplugDocument.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "mainwindow/CheckCommands.h"
#include "mainwindow/FrmCheck.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"
#include "support/LinkFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace Codeplug;

namespace {
// Channel 2 of the template moved off channel 1's frequency: nothing left to report.
void MendTemplate() {
    for (int i = 0; i < ChannelCount; ++i)
        if (ChannelTable[size_t(i)].ChannelNo == 2)
            ChannelTable[size_t(i)].RxFreq = QStringLiteral("047650000");
}
} // namespace

class tst_CheckWindow : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<RadioSim> radio;

private slots:
    void init() {
        folder.reset();
        NewFolder();
        ModFunLang::UseLanguage(1);
        ModMain::InitCommMessages();
        UseBand(0);
        ModCommSpeed::InitBitmapRange();
        ModInitData::NewDefaultData();
        radio = std::make_unique<RadioSim>();
        ConnectRadio(*radio);
    }
    void cleanup() {
        radio.reset();
        folder.reset();
    }

    void checkWindowListsFiltersAndGoes() {
        frmMain w;
        w.show();
        const CodeplugDocument::Working before = CodeplugDocument::CaptureWorking();
        w.mnuProCheck->trigger();
        auto* window = w.findChild<FrmCheck*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->ShownPlaces(), QStringList{"channels.2.rx"});
        QTreeWidgetItem* row = window->ListFindings->topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("Warning"));
        QVERIFY(row->text(2).startsWith("Channel 2 is a copy of channel 1"));
        QVERIFY(window->LabelAdvice->text().endsWith(
            "\nDelete one of them, or change what should tell them apart."));

        window->TextFilter->setText("copy");
        QCOMPARE(window->ShownPlaces(), QStringList{"channels.2.rx"});
        window->TextFilter->setText("options");
        QCOMPARE(window->ShownPlaces(), QStringList());
        QCOMPARE(window->LabelSummary->text(), QStringLiteral("0 of 1 findings shown"));
        window->TextFilter->clear();

        window->ListFindings->setCurrentItem(row);
        emit window->ListFindings->itemActivated(row, 1);
        QCOMPARE(w.GridRow(0), 2);
        QVERIFY(CodeplugDocument::CaptureWorking() == before);

        // The window is brought up to date, not opened twice.
        MendTemplate();
        w.mnuProCheck->trigger();
        QCOMPARE(w.findChildren<FrmCheck*>().size(), 1);
        QCOMPARE(window->ShownPlaces(), QStringList());
        QCOMPARE(window->LabelSummary->text(),
                 QStringLiteral("Nothing to report: the check found no likely mistake."));
    }

    // Off at first: the write is as it always was. On, the findings come first; Cancel keeps the
    // radio as it was, "Write anyway" writes. With nothing to report the write asks nothing more.
    void checkBeforeWriting_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("mended");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("off") << false << false << "" << true;
        QTest::newRow("on, cancelled") << true << false << "cancel" << false;
        QTest::newRow("on, written anyway") << true << false << "write" << true;
        QTest::newRow("on, nothing to report") << true << true << "" << true;
    }
    void checkBeforeWriting() {
        QFETCH(bool, on);
        QFETCH(bool, mended);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QVERIFY(!CheckCommands::CheckBeforeWrite());
        frmMain w;
        w.show();
        QVERIFY(!w.mnuProCheckBeforeWrite->isChecked());
        if (on)
            w.mnuProCheckBeforeWrite->trigger();
        QCOMPARE(CheckCommands::CheckBeforeWrite(), on);
        if (mended)
            MendTemplate();
        bool shown = false;
        if (!answer.isEmpty())
            WhenModal<FrmCheck>([&](FrmCheck* d) {
                shown = true;
                QCOMPARE(d->ShownPlaces(), QStringList{"channels.2.rx"});
                QVERIFY(d->CommandWrite->isVisible());
                (answer == "write" ? d->CommandWrite : d->CommandClose)->click();
            });
        {
            ScriptedMessages messages;
            if (written) {
                messages.expect(ModMain::CommMessageTable.WriteConfirm[1]);
                messages.expect(ModFunLang::GetLangText(2005));
            }
            w.MnuProWrite->trigger();
        }
        QCOMPARE(shown, !answer.isEmpty());
        QCOMPARE(radio->countOf('W') > 0, written);
    }
};

QTEST_MAIN(tst_CheckWindow)
#include "tst_CheckWindow.moc"
