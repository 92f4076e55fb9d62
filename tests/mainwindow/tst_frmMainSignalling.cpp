// The signalling editors as the main window opens them: menu entries follow the view flags,
// tree nodes open the same dialogs.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "mainwindow/frmMain.h"
#include "signalling/Frm2Tone.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmDTMF.h"
#include "support/ModalDriver.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
DtmfData& Dtmf() {
    return Codeplug::SettingsMain.Dtmf;
}
} // namespace

class tst_frmMainSignalling : public FolderPerTest {
    Q_OBJECT

private slots:
    void init() {
        NewFolder();
        ModFunLang::UseLanguage(1);
        ModInitData::NewDefaultData();
    }
    void cleanup() { folder.reset(); }

    // Reached from the main window's menu entry while the DTMF flag is set, and from node N5.
    void openedFromTheMainWindow() {
        const auto restore = qScopeGuard([] { ModMain::ShowDtmfFlag = 0; });
        {
            frmMain hidden;
            QVERIFY(!hidden.MnuViewDTMF->isVisible());
        }
        ModMain::ShowDtmfFlag = 1;
        frmMain w;
        w.show();
        QVERIFY(w.MnuViewDTMF->isVisible());
        Dtmf().GroupDigit = 255;
        QList<int> shownGroup;
        const auto answer = [&shownGroup](FrmDTMF* dialog) {
            shownGroup << dialog->Combo1[6]->currentIndex();
            dialog->Combo1[6]->setCurrentIndex(2);
            dialog->CommandOK->click();
        };
        WhenModal<FrmDTMF>(answer);
        w.MnuViewDTMF->trigger();
        QCOMPARE(Dtmf().GroupDigit, Integer(11));
        Dtmf().GroupDigit = 255;
        QTreeWidgetItem node;
        node.setData(0, Qt::UserRole, QStringLiteral("N5"));
        WhenModal<FrmDTMF>(answer);
        w.tvTreeView_NodeClick(&node);
        QCOMPARE(shownGroup, (QList<int>{0, 0}));
        QCOMPARE(Dtmf().GroupDigit, Integer(11));
    }

    // Start-up hides the five-tone editor; with its flag set afterwards, the menu entry and
    // the tree's node N7 (which the tree is never given) open it.
    void fiveToneEditorFromTheMainWindow() {
        const auto restore = qScopeGuard([] { ModMain::ShowFiveToneFlag = 0; });
        ModMain::ShowFiveToneFlag = 1;
        frmMain w;
        w.show();
        QVERIFY(w.MnuView5Tone->isVisible());
        int opened = 0;
        const auto cancel = [&opened](Frm5Tone* dialog) {
            ++opened;
            dialog->CommandCancel->click();
        };
        WhenModal<Frm5Tone>(cancel);
        w.MnuView5Tone->trigger();
        QTreeWidgetItem node;
        node.setData(0, Qt::UserRole, QStringLiteral("N7"));
        WhenModal<Frm5Tone>(cancel);
        w.tvTreeView_NodeClick(&node);
        QCOMPARE(opened, 2);
    }

    // Reached from the menu entry while the 2-tone flag is set, and from node N6.
    void twoToneOpenedFromTheMainWindow() {
        const auto restore = qScopeGuard([] { ModMain::ShowTwoToneFlag = 0; });
        {
            frmMain hidden;
            QVERIFY(!hidden.MnuView2Tone->isVisible());
        }
        ModMain::ShowTwoToneFlag = 1;
        frmMain w;
        w.show();
        QVERIFY(w.MnuView2Tone->isVisible());
        WhenModal<Frm2Tone>([](Frm2Tone* dialog) {
            dialog->Combo2[1]->setCurrentIndex(2);
            emit dialog->Combo2[1]->activated(2);
            dialog->CommandOK->click();
        });
        w.MnuView2Tone->trigger();
        QCOMPARE(Codeplug::SettingsMain.TwoTone.DecodeResponse, Byte(2));
        QTreeWidgetItem node;
        node.setData(0, Qt::UserRole, QStringLiteral("N6"));
        bool opened = false;
        WhenModal<Frm2Tone>([&opened](Frm2Tone* dialog) {
            opened = dialog->Combo2[1]->currentIndex() == 2;
            dialog->CommandCancel->click();
        });
        w.tvTreeView_NodeClick(&node);
        QVERIFY(opened);
    }
};

QTEST_MAIN(tst_frmMainSignalling)
#include "tst_frmMainSignalling.moc"
