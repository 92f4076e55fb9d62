// Every caption and list item of the settings dialogs has a text of its own in both languages.
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "settings/FrmAlert.h"
#include "settings/FrmKey.h"
#include "settings/FrmOption.h"
#include "settings/FrmScan.h"
#include "settings/FrmTestData.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {
// Texts of the controls named in exempt may stay empty (they have none by design).
QStringList badTexts(QDialog* dialog, const QStringList& exempt) {
    QStringList bad;
    if (dialog->windowTitle().isEmpty())
        bad << QStringLiteral("title");
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().isEmpty() && !exempt.contains(label->objectName()))
            bad << label->objectName();
    for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
        if (box->title().isEmpty() && !exempt.contains(box->objectName()))
            bad << box->objectName();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().isEmpty())
            bad << button->objectName();
    // Items are found by their text, so two equal items of one list would show the wrong one.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).trimmed().isEmpty() || combo->itemText(i).startsWith(QLatin1Char(' ')) ||
                combo->findText(combo->itemText(i), Qt::MatchExactly | Qt::MatchCaseSensitive) != i)
                bad << combo->objectName() + QLatin1Char('/') + QString::number(i);
    return bad;
}
} // namespace

class tst_SettingsTexts : public QObject {
    Q_OBJECT
private slots:
    void allTextsPresent_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dialog");
        for (int language : {1, 2})
            for (const char* dialog : {"FrmOption", "FrmKey", "FrmScan", "FrmAlert", "FrmTestData"})
                QTest::addRow("%s %d", dialog, language) << language << QString::fromLatin1(dialog);
    }
    void allTextsPresent() {
        QFETCH(int, language);
        QFETCH(QString, dialog);
        TempProgramFolder folder;
        ModMain::LanguageIndex = Integer(language);
        ModMain::LanguageFilePath = language == 2 ? QStringLiteral("\\language\\chinese.ini")
                                                  : QStringLiteral("\\language\\english.ini");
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
        const QStringList exempt = dialog == QLatin1String("FrmTestData")
                                       ? QStringList{"Frame1", "Label1_5", "Label1_15", "Label1_16"}
                                       : QStringList();
        QCOMPARE(badTexts(form.get(), exempt), QStringList());
        ModMain::LanguageIndex = 1;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\english.ini");
    }
};

QTEST_MAIN(tst_SettingsTexts)
#include "tst_SettingsTexts.moc"
