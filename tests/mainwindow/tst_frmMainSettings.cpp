// The main window opens the settings dialogs from their menu entries and tree nodes.
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "mainwindow/frmMain.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/Frm_AutoTest.h"
#include "settings/Mod_AutoTest.h"
#include "support/ModalDriver.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
// Only the children of the first top-level node are searched, by the key in their UserRole data;
// with no tree or no match it returns nullptr.
QTreeWidgetItem* treeNode(frmMain& w, const QString& key) {
    QTreeWidgetItem* root = w.tvTreeView->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == key)
            return root->child(i);
    return nullptr;
}

// Runs open and reports whether a dialog of type T came up modally (it is cancelled).
template <typename T> bool Opens(const std::function<void()>& open) {
    bool seen = false;
    WhenModal<T>([&seen](T* dialog) {
        seen = true;
        dialog->reject();
    });
    open();
    return seen;
}
} // namespace

// init gives each test a fresh folder, band 0 and default data, and cleanup drops the folder.
class tst_frmMainSettings : public FolderPerTest {
    Q_OBJECT

private slots:
    void init() {
        NewFolder();
        ModMain::BandIndex = 0;
        ModInitData::NewDefaultData();
    }
    void cleanup() { folder.reset(); }

    void menusAndNodesOpenTheDialogs() {
        frmMain w;
        w.show();
        QVERIFY(Opens<FrmOption>([&] { w.MnuViewSetMode->trigger(); }));
        // Node N4 opens the same dialog as the mode menu entry, and N16 the same as the key menu
        // entry.
        QVERIFY(Opens<FrmOption>([&] { w.tvTreeView_NodeClick(treeNode(w, QStringLiteral("N4"))); }));
        QVERIFY(Opens<FrmKey>([&] { w.MnuViewKey->trigger(); }));
        QVERIFY(Opens<FrmKey>([&] { w.tvTreeView_NodeClick(treeNode(w, QStringLiteral("N16"))); }));
        QVERIFY(Opens<Frm_AutoTest>([&] { w.MnuHelpAutoTest->trigger(); }));
        // Cancelling the auto-test dialog leaves the auto-test mode at 0.
        QCOMPARE(int(Mod_AutoTest::AutoTestMode), 0);
    }
};

QTEST_MAIN(tst_frmMainSettings)
#include "tst_frmMainSettings.moc"
