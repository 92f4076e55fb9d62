// Every caption and list item of the settings dialogs has a text of its own in both languages.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "settings/FrmAlert.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/FrmScan.h"
#include "settings/FrmTestData.h"
#include "support/ChannelTableFixture.h"
#include "support/DialogTexts.h"
#include "support/TempProgramFolder.h"

#include <QtTest>
#include <memory>

// Builds each settings dialog in both languages and expects MissingDialogTexts to report no
// caption or list item without a text.
class tst_SettingsTexts : public QObject {
    Q_OBJECT
private slots:
    void allTextsPresent_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dialog");
        // Two languages times five dialogs make ten rows, each named after its dialog and
        // language.
        for (int language : {1, 2})
            for (const char* dialog : {"FrmOption", "FrmKey", "FrmScan", "FrmAlert", "FrmTestData"})
                QTest::addRow("%s %d", dialog, language) << language << QString::fromLatin1(dialog);
    }
    void allTextsPresent() {
        QFETCH(int, language);
        QFETCH(QString, dialog);
        TempProgramFolder folder;
        // The language and a fresh header with channels 1 and 2 are set before the dialog is
        // built, since its texts and lists come from them.
        ModFunLang::UseLanguage(language);
        Codeplug::DataHeaderMain = DataFileHeader{};
        SetChannelNumbers({1, 2});
        std::unique_ptr<QDialog> form;
        if (dialog == QLatin1String("FrmOption"))
            form = std::make_unique<FrmOption>();
        else if (dialog == QLatin1String("FrmKey"))
            form = std::make_unique<FrmKey>();
        else if (dialog == QLatin1String("FrmScan"))
            form = std::make_unique<FrmScan>();
        else if (dialog == QLatin1String("FrmAlert"))
            form = std::make_unique<FrmAlert>();
        else
            form = std::make_unique<FrmTestData>();
        // Only FrmTestData has controls left out of the check: these four names.
        const QStringList exempt = dialog == QLatin1String("FrmTestData")
                                       ? QStringList{"Frame1", "Label1_5", "Label1_15", "Label1_16"}
                                       : QStringList();
        QCOMPARE(MissingDialogTexts(form.get(), exempt), QStringList());
        // Switches back to language 1 so later rows start from the same language.
        ModFunLang::UseLanguage(1);
    }
};

QTEST_MAIN(tst_SettingsTexts)
#include "tst_SettingsTexts.moc"
