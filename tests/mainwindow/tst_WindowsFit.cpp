// Every window of the program fits a 1024 x 768 screen in both languages, wide enough for its
// whole title (message boxes too), and the edit dialogs neither move nor resize anything while
// the user edits.
//
// With KM_SHOTS_DIR set and a real display (Xvfb with a window manager), each window is
// also photographed with its frame into that folder, to be looked at.
#include "core/Codeplug.h"
#include "core/CodeplugDocument.h"
#include "formats/text/CodeplugYaml.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModModel.h"
#include "link/ModFun_Pro.h"
#include "link/widgets/FrmComSet.h"
#include "link/widgets/FrmEMG.h"
#include "link/widgets/FrmPassWord.h"
#include "link/widgets/FrmProgress.h"
#include "link/widgets/LoadFrmLink.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmChannelImport.h"
#include "mainwindow/FrmCommuBook.h"
#include "mainwindow/FrmCompare.h"
#include "mainwindow/FrmInit.h"
#include "mainwindow/FrmLanguage.h"
#include "mainwindow/FrmModel.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/widgets/SettingsForms.h"
#include "settings/FrmAlert.h"
#include "settings/FrmFunBTN.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/FrmScan.h"
#include "settings/FrmTestData.h"
#include "settings/Frm_AutoTest.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm2Tone.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmDTMF.h"
#include "signalling/FrmDTMFSpecial.h"
#include "signalling/FrmSpecial.h"
#include "signalling/FrmToneTips.h"
#include "support/BandFixture.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A window to look at, and what owns it (a dialog opened from another is that one's child).
struct Made {
    // Destroying owner destroys the window too, whether the window is owner itself or a child that
    // Qt parenting ties to it.
    std::unique_ptr<QWidget> owner;
    // The window that is shown and measured.
    QWidget* window;
};
using Maker = std::function<Made()>;

// For windows that need only default construction; owner and window are the same object.
template <typename T> Maker make() {
    return [] {
        auto window = std::make_unique<T>();
        QWidget* shown = window.get();
        return Made{std::move(window), shown};
    };
}

// The list is built once, on first call, and its order must not change, since data rows refer to
// it by index. Each Maker runs only inside its test row, after init and the language switch, so
// the window is built in that row's language.
const QList<std::pair<const char*, Maker>>& windows() {
    static const QList<std::pair<const char*, Maker>> list{
        {"frmMain", make<frmMain>()},
        {"FrmCHEdit", make<FrmCHEdit>()},
        {"FrmCommuBook", make<FrmCommuBook>()},
        {"FrmInit", make<FrmInit>()},
        {"FrmLanguage", make<FrmLanguage>()},
        {"FrmChannelImport refusing a list",
         [] {
             // The dialog keeps this reader so it can import again with other options. It opens on
             // the Merge result for a one-row list with frequency 512 and a TSQL-R tone.
             const auto read = [](const ChannelCsv::ImportOptions& options) {
                 return ChannelCsv::ImportChannels("Location,Frequency,Tone\r\n1,512,TSQL-R\r\n",
                                                   Codeplug::ChannelTable, Codeplug::ChannelCount, options);
             };
             auto dialog = std::make_unique<FrmChannelImport>(read, read(ChannelCsv::ImportMode::Merge));
             QWidget* shown = dialog.get();
             return Made{std::move(dialog), shown};
         }},
        {"FrmCompare",
         [] {
             // The document against itself with a field of each kind changed.
             const CodeplugDocument::Working working = CodeplugDocument::CaptureWorking();
             // The document is compared with a copy where one name, power, Rx frequency, option,
             // DTMF ID, FM frequency and contact name differ, so rows of each kind appear.
             const CodeplugYaml::Document a{working.Header, working.Channels};
             CodeplugYaml::Document b = a;
             b.Channels[0].Name = QStringLiteral("BRAV7");
             b.Channels[0].Power = 2;
             b.Channels[1].RxFreq = QStringLiteral("044600625");
             b.Header.Settings.Options.BacklightLevel = 3;
             b.Header.Settings.Dtmf.OwnId = QStringLiteral("12345");
             b.Header.FmChannels[1].FmFreq = QStringLiteral("08810000");
             b.Header.Contacts[2].BookName = QStringLiteral("ANNA   ");
             auto dialog = std::make_unique<FrmCompare>();
             // Show takes a title text, a file name for the other side, the difference rows and an
             // empty last text.
             dialog->Show({ModFunLang::GetLangText(6226), QStringLiteral("fleet-2024.yaml"),
                           DifferenceRows::FromDifferences(CodeplugYaml::Differences(a, b)), QString()});
             QWidget* shown = dialog.get();
             return Made{std::move(dialog), shown};
         }},
        {"FrmCompare choosing",
         [] {
             auto dialog = std::make_unique<FrmCompare>();
             // The choosing state: three sources, each given a language text, an object name and
             // an empty third part.
             dialog->SetSources({{ModFunLang::GetLangText(6231), QStringLiteral("CommandFile"), {}},
                                 {ModFunLang::GetLangText(6232), QStringLiteral("CommandSaved"), {}},
                                 {ModFunLang::GetLangText(6230), QStringLiteral("CommandRadio"), {}}});
             QWidget* shown = dialog.get();
             return Made{std::move(dialog), shown};
         }},
        {"FrmModel", make<FrmModel>()},
        {"frmAbout", make<frmAbout>()},
        {"frmSplash", make<frmSplash>()},
        {"FrmComSet", make<FrmComSet>()},
        {"FrmEMG", make<FrmEMG>()},
        {"FrmPassWord", make<FrmPassWord>()},
        {"FrmProgress", make<FrmProgress>()},
        {"FrmProgress reading reset data",
         [] {
             // LinkOperation is set only while the window is built and reset right after, so later
             // rows see 0.
             ModFun_Pro::LinkOperation = 4; // the longest of its titles
             auto progress = std::make_unique<FrmProgress>();
             ModFun_Pro::LinkOperation = 0;
             QWidget* shown = progress.get();
             return Made{std::move(progress), shown};
         }},
        {"LoadFrmLink", make<LoadFrmLink>()},
        {"FrmOption", make<FrmOption>()},
        {"FrmKey", make<FrmKey>()},
        {"FrmFunBTN", make<FrmFunBTN>()},
        {"FrmScan", make<FrmScan>()},
        {"FrmAlert", make<FrmAlert>()},
        {"FrmTestData", make<FrmTestData>()},
        {"Frm_AutoTest", make<Frm_AutoTest>()},
        {"FrmDTMF", make<FrmDTMF>()},
        {"FrmDTMFSpecial",
         [] {
             auto dtmf = std::make_unique<FrmDTMF>();
             // Created with the FrmDTMF as parent, so Qt deletes it with owner. The child is what
             // gets measured.
             QWidget* special = new FrmDTMFSpecial(dtmf.get());
             return Made{std::move(dtmf), special};
         }},
        {"FrmToneTips", make<FrmToneTips>()},
        {"Frm2Tone", make<Frm2Tone>()},
        {"Frm2Tone decode",
         [] {
             auto editor = std::make_unique<Frm2Tone>();
             // The second tab is made current, so that page is the one shown and measured.
             editor->SSTab1->setCurrentIndex(1);
             QWidget* shown = editor.get();
             return Made{std::move(editor), shown};
         }},
        {"Frm5Tone", make<Frm5Tone>()},
        {"Frm5Tone code list",
         [] {
             auto editor = std::make_unique<Frm5Tone>();
             // As with Frm2Tone, the second page is shown so its list is what gets measured.
             editor->TabPages->setCurrentIndex(1);
             QWidget* shown = editor.get();
             return Made{std::move(editor), shown};
         }},
        {"FrmSpecial",
         [] {
             auto editor = std::make_unique<Frm5Tone>();
             // Same pattern as FrmDTMFSpecial: the Frm5Tone owns the composer, which is the window
             // measured.
             QWidget* special = new FrmSpecial(editor.get());
             return Made{std::move(editor), special};
         }},
    };
    return list;
}

// A message of a signalling editor, and how to make the editor show it.
const QList<std::pair<const char*, std::function<void()>>>& messages() {
    // Each entry builds an editor, sets the data or fields named by the entry, and confirms.
    // messagesFit's timer catches the box this raises and closes it.
    static const QList<std::pair<const char*, std::function<void()>>> list{
        {"five-tone short own ID",
         [] {
             Frm5Tone editor;
             editor.show();
             editor.Text2->setText(QStringLiteral("1234"));
             editor.CommandOK->click();
         }},
        {"five-tone kill without waken",
         [] {
             // Special record 0 gets function type 3 and a five-digit code before the editor
             // opens. The editor then picks index 7 in Combo1[4].
             FiveToneSpecialRecord& kill = Codeplug::SettingsMain.FiveTone.SpecialRecords[0];
             kill.FunctionType = 3;
             kill.Code = FixedText(QStringLiteral("12345"), 12);
             kill.CodeLength = 5;
             Frm5Tone editor;
             editor.show();
             editor.Combo1[4]->setCurrentIndex(7);
             editor.CommandOK->click();
         }},
        {"five-tone reset special call",
         [] {
             // Code entry 0 is marked in use with a 12-character code before the editor opens. Its
             // code-list cell is then double-clicked.
             FiveToneCodeEntry& entry = Codeplug::SettingsMain.FiveTone.Codes[0];
             entry.EmptyFlag = 0;
             entry.Code = FixedText(QStringLiteral("E112345E4142"), 40);
             entry.CodeLength = 12;
             Frm5Tone editor;
             editor.show();
             editor.TabPages->setCurrentIndex(1);
             editor.MSHFlexGrid1->SetRowCol(1, 2);
             emit editor.MSHFlexGrid1->cellDoubleClicked(0, 2);
         }},
        {"special call short ID",
         [] {
             Frm5Tone editor;
             // The mode is set before the composer is built.
             FrmSpecial::SpecialCallMode = 0;
             FrmSpecial composer(&editor);
             composer.show();
             composer.Combo1[1]->setCurrentIndex(0);
             // The ID is typed key by key, the same way a user enters it.
             QTest::keyClicks(composer.Text1[0], QStringLiteral("1234"));
             composer.Combo3->setCurrentIndex(2);
             composer.CommandOK->click();
         }},
        {"DTMF kill code as stun code",
         [] {
             FrmDTMF editor;
             editor.show();
             // The same code goes into both boxes, as the entry's name describes.
             editor.Text2[18]->setText(QStringLiteral("12"));
             editor.Text2[19]->setText(QStringLiteral("12"));
             editor.CommandOK->click();
         }},
    };
    return list;
}

// A title bar shows the whole title in bold, in the program's font or the window's (the window
// manager has its own, much like these), with the program's room beside it for the window's
// icon and three buttons.
int titleBarWidth(const QWidget* window) {
    // The widest bold rendering of the title, in the application font or the window's font, plus
    // the room kTitleBarExtras adds. For example, 200 px in one font and 180 in the other gives
    // 200 plus the extras.
    int title = 0;
    for (QFont font : {QApplication::font(), window->font()}) {
        font.setBold(true);
        title = std::max(title, QFontMetrics(font).horizontalAdvance(window->windowTitle()));
    }
    return title + SettingsForms::kTitleBarExtras;
}

// The whole screen, frames included, into KM_SHOTS_DIR when it is set.
void shoot(const QString& name) {
    // Without the variable nothing happens, so ordinary runs take no pictures and skip the 400 ms
    // wait.
    const QString dir = qEnvironmentVariable("KM_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(400); // the window manager draws the frame
    // grabWindow(0) grabs the whole screen, so window frames are included in the picture.
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Room a dialog has on a 1024 x 768 screen: a title bar and borders around it, and a panel.
const QSize kRoom(1024 - 16, 768 - 44 - 32);

// Where each shown control of the window stands, in the window's coordinates.
QHash<QWidget*, QRect> places(QWidget* window) {
    // Sending posted events first applies queued layouts, so the positions read are the final
    // ones.
    QCoreApplication::sendPostedEvents(); // pending layout requests
    QHash<QWidget*, QRect> at;
    // findChildren searches all levels. isVisibleTo counts controls that show along with the
    // window, and mapping to the window catches a control that moved because its parent moved.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window))
            at.insert(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    return at;
}

// The controls that stand elsewhere than before; controls shown in only one of the two are
// the ones the edit shows or hides.
QStringList moved(const QHash<QWidget*, QRect>& before, const QHash<QWidget*, QRect>& after) {
    QStringList names;
    // Only controls present in both maps are compared. Each moved control is listed as name, old
    // rectangle -> new rectangle, so a failure shows what moved and where.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.contains(it.key()) && after.value(it.key()) != it.value())
            names << it.key()->objectName() + QLatin1Char(' ') + QDebug::toString(it.value()) +
                         QStringLiteral(" -> ") + QDebug::toString(after.value(it.key()));
    return names;
}

} // namespace

// FolderPerTest supplies NewFolder and the folder that cleanup resets.
class tst_WindowsFit : public FolderPerTest {
    Q_OBJECT

private slots:
    void init() {
        // Every row starts from band 1, fresh messages and captions, the model's display name, the
        // default document and channel 1.
        NewFolder();
        UseBand(1);
        ModMain::InitCommMessages();
        ModFunLang::InitCloseHelpCaptions();
        ModMain::ModelDisplayText = ModModel::GetModelName(ModMain::ModelCode);
        ModInitData::NewDefaultData();
        ModMain::CurrentChannelNumber = 1;
    }
    void cleanup() {
        // Rows switch the language, so cleanup puts English back for the next row.
        ModFunLang::UseLanguage(1);
        folder.reset();
    }

    void fits_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("window");
        // There is one row per window and language, so N windows give 2N rows. Each row carries
        // the window's index into windows().
        for (int language : {1, 2})
            for (int w = 0; w < windows().size(); ++w)
                QTest::addRow("%s %s", windows()[w].first, language == 1 ? "english" : "chinese")
                    << language << w;
    }
    void fits() {
        QFETCH(int, language);
        QFETCH(int, window);
        ModFunLang::UseLanguage(language);
        // made lives until the function returns; then owner is destroyed and the window goes with
        // it.
        const Made made = windows()[window].second();
        QWidget* w = made.window;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        shoot(
            QStringLiteral("%1-%2").arg(QLatin1String(windows()[window].first), language == 1 ? "en" : "zh"));
        // The main window has its own rules: it fills the available area and is not held to kRoom.
        // It returns before the title-width check.
        if (auto* main = qobject_cast<frmMain*>(w)) {
            // The main window takes the screen's available area, frame included, and can be made smaller.
            const QRect available = main->screen()->availableGeometry();
            QVERIFY2(available.contains(main->frameGeometry()),
                     qPrintable(QDebug::toString(main->frameGeometry())));
            // Its smallest size hint must fit within 1008 x 692, so the main window can be shrunk
            // onto the screen.
            const QSize least = main->minimumSizeHint();
            QVERIFY2(least.width() <= kRoom.width() && least.height() <= kRoom.height(),
                     qPrintable(QDebug::toString(least)));
            // Every column of the channel grid is in view, without a sideways scroll.
            QTableWidget* grid = main->MSFlexGrid1[0];
            QCoreApplication::sendPostedEvents();
            // A horizontal scroll maximum of 0 means every column fits the viewport. Otherwise the
            // message gives the overshoot and the viewport's width.
            QVERIFY2(grid->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("%1 px past the grid's %2")
                                    .arg(grid->horizontalScrollBar()->maximum())
                                    .arg(grid->viewport()->width())));
            return;
        }
        // Any other window must fit in 1008 x 692 and be at least as wide as titleBarWidth needs
        // for its title.
        QVERIFY2(w->width() <= kRoom.width() && w->height() <= kRoom.height(),
                 qPrintable(QDebug::toString(w->size())));
        QVERIFY2(w->width() >= titleBarWidth(w),
                 qPrintable(w->windowTitle() + QStringLiteral(" in ") + QString::number(w->width())));
    }

    // The import's list of problems wraps its long lines in the dialog's width: nothing is cut
    // at the right edge, and the dialog stays on the screen.
    void importProblemsWrap_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << 1;
        QTest::newRow("chinese") << 2;
    }
    void importProblemsWrap() {
        QFETCH(int, language);
        ModFunLang::UseLanguage(language);
        // Row 2's frequency is 300 fours in a row. Text1 must still show no horizontal scrolling,
        // and the dialog must stay within the room.
        const QByteArray list = "Location,Name,Frequency,Tone,rToneFreq\r\n1,A,512.5,TSQL-R,88.5\r\n2,B," +
                                QByteArray(300, '4') + ",Tone,12.3\r\n";
        const auto read = [&list](const ChannelCsv::ImportOptions& options) {
            return ChannelCsv::ImportChannels(list, Codeplug::ChannelTable, Codeplug::ChannelCount, options);
        };
        FrmChannelImport dialog(read, read(ChannelCsv::ImportMode::Merge));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        shoot(QStringLiteral("FrmChannelImport-long-%1").arg(language == 1 ? "en" : "zh"));
        QVERIFY(!dialog.Text1->toPlainText().isEmpty());
        QCOMPARE(dialog.Text1->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(dialog.width() <= kRoom.width() && dialog.height() <= kRoom.height(),
                 qPrintable(QDebug::toString(dialog.size())));
    }

    // The messages the signalling editors show are boxes wide enough for their title too,
    // short ones included.
    void messagesFit_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("message");
        for (int language : {1, 2})
            for (int m = 0; m < messages().size(); ++m)
                QTest::addRow("%s %s", messages()[m].first, language == 1 ? "english" : "chinese")
                    << language << m;
    }
    void messagesFit() {
        QFETCH(int, language);
        QFETCH(int, message);
        ModFunLang::UseLanguage(language);
        bool shown = false;
        QStringList cut;
        // The timer polls every 5 ms for an active modal message box. When it finds one, it takes
        // a picture, notes the box if it is too narrow for its title or too wide for the screen,
        // and closes it with Escape so the editor can go on.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = true;
            shoot(QStringLiteral("message-%1-%2")
                      .arg(QLatin1String(messages()[message].first), language == 1 ? "en" : "zh"));
            if (box->width() < titleBarWidth(box) || box->width() > kRoom.width())
                cut << box->windowTitle() + QStringLiteral(" in ") + QString::number(box->width()) +
                           QStringLiteral(": ") + box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        watch.start(5);
        messages()[message].second();
        // shown proves the editor really raised a box, and an empty cut list means every box
        // fitted.
        QVERIFY(shown);
        QCOMPARE(cut, QStringList());
    }

    // Choosing a tone type shows or hides the tone lists: the rest stays where it is.
    void channelEditorKeepsItsPlaces_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("list"); // Combo1 index: 5 decode, 10 encode
        for (int language : {1, 2})
            for (int list : {5, 10})
                QTest::addRow("%s %d", language == 1 ? "english" : "chinese", list) << language << list;
    }
    void channelEditorKeepsItsPlaces() {
        QFETCH(int, language);
        QFETCH(int, list);
        ModFunLang::UseLanguage(language);
        FrmCHEdit dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize size = dialog.size();
        const QHash<QWidget*, QRect> before = places(&dialog);
        // The order 1, 2, 0, 2, 1 switches each type on and off more than once. setCurrentIndex
        // does not emit activated, which Qt sends only for a user's choice, so the test emits it
        // itself.
        for (int type : {1, 2, 0, 2, 1}) { // CTCSS, DCS, none, ...
            QComboBox* combo = dialog.Combo1[list];
            combo->setCurrentIndex(type);
            emit combo->activated(type);
            // Every step is compared with the first snapshot, not the previous one, so small
            // shifts cannot add up unseen.
            QCOMPARE(moved(before, places(&dialog)), QStringList());
            QCOMPARE(dialog.size(), size);
            shoot(QStringLiteral("FrmCHEdit-%1-list%2-type%3")
                      .arg(language == 1 ? "en" : "zh")
                      .arg(list)
                      .arg(type));
        }
    }

    // Choosing the call type shows the message or the ANI frame, or none: the rest stays where it is.
    void specialCallKeepsItsPlaces_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << 1;
        QTest::newRow("chinese") << 2;
    }
    void specialCallKeepsItsPlaces() {
        QFETCH(int, language);
        ModFunLang::UseLanguage(language);
        Frm5Tone editor;
        FrmSpecial dialog(&editor);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize size = dialog.size();
        const QHash<QWidget*, QRect> before = places(&dialog);
        // Here setCurrentIndex alone drives the change; no activated signal is emitted.
        for (int type : {1, 2, 0}) {
            dialog.Combo1[1]->setCurrentIndex(type);
            QCOMPARE(moved(before, places(&dialog)), QStringList());
            QCOMPARE(dialog.size(), size);
            shoot(QStringLiteral("FrmSpecial-%1-type%2").arg(language == 1 ? "en" : "zh").arg(type));
        }
    }

    // Ticking the power-on password shows its box: the rest stays where it is.
    void optionsKeepTheirPlaces_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << 1;
        QTest::newRow("chinese") << 2;
    }
    void optionsKeepTheirPlaces() {
        QFETCH(int, language);
        ModFunLang::UseLanguage(language);
        FrmOption dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize size = dialog.size();
        const QHash<QWidget*, QRect> before = places(&dialog);
        // The first click flips Text2's starting visibility and the second flips it back, while
        // nothing else may move.
        const bool shown = dialog.Text2->isVisible();
        for (int click = 0; click < 2; ++click) {
            dialog.Check1[0]->click();
            QCOMPARE(dialog.Text2->isVisible(), click == 0 ? !shown : shown);
            QCOMPARE(moved(before, places(&dialog)), QStringList());
            QCOMPARE(dialog.size(), size);
            shoot(QStringLiteral("FrmOption-%1-password%2").arg(language == 1 ? "en" : "zh").arg(click));
        }
    }
};

// A custom main can set the screen configuration before QApplication exists, which QTEST_MAIN
// cannot.
int main(int argc, char* argv[]) {
    // Without a display, the offscreen platform stands in one of 1024 x 768.
    QTemporaryFile screens;
    // This applies only under the offscreen platform, and only if the temporary file opens.
    // screens is declared before app, so the file outlives the application that reads it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"screens": [{"name": "xga", "x": 0, "y": 0, "width": 1024, "height": 768,
                                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        // The offscreen platform's configfile option gives it one 1024 x 768 screen at 96 dpi with
        // a device pixel ratio of 1.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q")); // the title of the program's messages
    tst_WindowsFit test;
    // This lets QFINDTESTDATA look for files beside this source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WindowsFit.moc"
