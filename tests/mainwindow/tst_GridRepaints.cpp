// The channel grid paints its coloured header texts without keeping anything: a repaint, which
// every paste, undo and scroll makes, leaves the heap as it found it.
#include "mainwindow/frmMain.h"
#include "support/ChannelTableFixture.h"
#include "support/MainWindowFixture.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count; its allocator keeps malloc's figures out of it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
// What the program has allocated and not yet freed.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
} // namespace

class tst_GridRepaints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void repaintsKeepNoMemory_data() {
        QTest::addColumn<int>("band");
        QTest::newRow("band 0") << 0;
        QTest::newRow("band 1") << 1;
    }
    void repaintsKeepNoMemory() {
        QFETCH(int, band);
        TempProgramAndSettingsFolder folder;
        const std::unique_ptr<frmMain> w = NewDocumentWindow(band);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableWidget* grid = w->MSFlexGrid1[0];
        auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(corner);
        const auto repaint = [&] {
            grid->horizontalHeader()->viewport()->repaint();
            grid->verticalHeader()->viewport()->repaint();
            corner->repaint();
        };
        // The first paints fill the style's caches.
        for (int i = 0; i < 5; ++i)
            repaint();
        const std::size_t before = HeapInUse();
        for (int i = 0; i < 50; ++i)
            repaint();
        const qint64 kept = qint64(HeapInUse()) - qint64(before);
        QVERIFY2(kept < 32 * 1024, qPrintable(QStringLiteral("%1 bytes kept by 50 repaints").arg(kept)));
    }
};

QTEST_MAIN(tst_GridRepaints)
#include "tst_GridRepaints.moc"
