// File > Print Preview..., File > Export PDF... and View > Band Chart: the sheet and the chart of
// the document as edited, the items chosen beside the preview, a chart that follows the
// document, names the channels under the pointer and selects the one clicked in the grid.
#include "core/Codeplug.h"
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "mainwindow/FrmBandChart.h"
#include "mainwindow/frmMain.h"
#include "support/ChannelTableFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

namespace {

QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void Trigger(frmMain& window, const char* action) {
    window.findChild<QAction*>(QLatin1String(action))->trigger();
}

} // namespace

class tst_PrintAndChart : public MainWindowTestCase {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // What is exported is the document as edited, not as saved.
    void exportHoldsTheEdits() {
        auto window = makeWindow();
        const auto first =
            std::find_if(Codeplug::ChannelTable.begin(), Codeplug::ChannelTable.end(),
                         [](const ChannelRecord& r) { return r.IsProgrammed() && r.ChannelNo == 1; });
        first->Name = QStringLiteral("EDIT1");
        window->ShowListByData();
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        answerFiles({out});
        Trigger(*window, "mnuFileExportPdf");
        const QString text = PdfText(out);
        QVERIFY(text.contains(QLatin1String("KM290Q Radio Programming Information")));
        QVERIFY2(text.contains(QLatin1String("EDIT1")), qPrintable(text.left(1500)));
    }

    // The preview offers every item, those that hold nothing disabled, and redraws when one is
    // left out.
    void previewChoosesItems() {
        FillEveryChannel(47600000);
        auto window = makeWindow();
        int withAll = 0, withoutOptions = 0;
        bool dtmfEnabled = true;
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            withAll = preview->pageCount();
            dtmfEnabled = dialog->findChild<QCheckBox*>(QStringLiteral("PrintItem_dtmf"))->isEnabled();
            dialog->findChild<QCheckBox*>(QStringLiteral("PrintItem_options"))->setChecked(false);
            dialog->findChild<QCheckBox*>(QStringLiteral("PrintItem_chart"))->setChecked(false);
            QCoreApplication::processEvents();
            withoutOptions = preview->pageCount();
            dialog->reject();
        });
        Trigger(*window, "mnuFilePrintPreview");
        QVERIFY(withAll > 1);
        QVERIFY(withoutOptions > 0 && withoutOptions < withAll);
        QVERIFY(!dtmfEnabled);
    }

    // The chart opens filling its window, follows an edit, names the channel under the pointer
    // and selects it when clicked.
    void chartFollowsAndSelects() {
        auto window = makeWindow();
        Trigger(*window, "MnuViewBandChart");
        auto* chart = window->findChild<FrmBandChart*>();
        QVERIFY(chart && chart->isVisible());
        const QWidget* room = chart->findChild<QScrollArea*>()->viewport();
        QTRY_COMPARE(chart->view()->size(), room->size());
        QCOMPARE(chart->windowTitle(), QStringLiteral("Band Chart"));
        const auto marks = [&] { return chart->view()->chartLayout().placed.size(); };
        const qsizetype before = marks();

        SetChannelNumbers({1, 2, 5});
        for (int i = 0; i < 3; ++i) {
            ChannelRecord& r = Codeplug::ChannelTable[size_t(i)];
            r.Used = 1;
            r.RxFreq = QStringLiteral("0476%1").arg(10000 + i * 25000, 5, 10, QLatin1Char('0'));
            r.Name = QStringLiteral("CH%1  ").arg(r.ChannelNo).left(5);
        }
        window->ShowListByData();
        QTRY_COMPARE(marks(), qsizetype(3));
        QVERIFY(before != 3);

        const QPoint third = chart->view()->chartLayout().placed[2].rx.toPoint();
        QMouseEvent move(QEvent::MouseMove, third, chart->view()->mapToGlobal(third), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart->view(), &move);
        QTRY_VERIFY(QToolTip::text().contains(QLatin1String("CH5")));
        QTest::mouseClick(chart->view(), Qt::LeftButton, {}, third);
        QCOMPARE(window->MSFlexGrid1[0]->currentRow(), 5 - 1);

        ModFunLang::UseLanguage(2);
        chart->refresh();
        QCOMPARE(chart->windowTitle(), ModFunLang::GetLangText(7738));
        QVERIFY(chart->windowTitle() != QLatin1String("Band Chart"));
        ModFunLang::UseLanguage(1);
    }

    // On a dark desktop the chart is drawn dark, its texts light (a copy is left in the tests'
    // folder to look at).
    void chartTakesTheDarkTheme() {
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Window, QColor(40, 40, 40));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        FillEveryChannel(47600625);
        auto window = makeWindow();
        Trigger(*window, "MnuViewBandChart");
        auto* chart = window->findChild<FrmBandChart*>();
        chart->resize(1000, 450);
        QCoreApplication::processEvents();
        const QImage image = chart->view()->grab().toImage();
        image.save(dir.filePath(QStringLiteral("chart-dark.png")));
        QApplication::setPalette(light);
        QCOMPARE(image.pixelColor(2, image.height() - 2), QColor(30, 30, 30));
        int lightPixels = 0;
        for (int x = 0; x < image.width(); ++x)
            lightPixels += image.pixelColor(x, int(chart->view()->chartLayout().axisY)).lightness() > 128;
        QVERIFY(lightPixels > image.width() / 2); // the axis
    }
};

QTEST_MAIN(tst_PrintAndChart)
#include "tst_PrintAndChart.moc"
