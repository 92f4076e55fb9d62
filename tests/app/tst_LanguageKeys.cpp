// Every language key the sources use with a literal number has a text in both language files.
#include "core/ModMain.h"
#include "platform/ProfileIni.h"
#include "signalling/ModRBTone.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Use {
    QString section;
    QString key;
    QString where;
};

QList<Use> scanSources() {
    // GetLangText(1234), SetTag(x, 1234), SetToolTipKey(x, 1234), GetIniText("MSG", "9001")
    // (the texts may be wrapped in QStringLiteral).
    const QRegularExpression otherKey(QStringLiteral(
        R"((?:\bGetLangText\s*\(\s*|\b(?:SetTag|SetToolTipKey)\s*\([^,()]*(?:\([^()]*\))?[^,()]*,\s*)(\d+)\s*\))"));
    const QRegularExpression iniKey(QStringLiteral(
        R"re(\bGetIniText\s*\(\s*(?:QStringLiteral\s*\(\s*)?"(\w+)"\s*\)?\s*,\s*(?:QStringLiteral\s*\(\s*)?"(\w+)")re"));
    QList<Use> uses;
    QDirIterator it(QStringLiteral(KM_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString where = QDir(QStringLiteral(KM_SOURCE_DIR)).relativeFilePath(path);
        for (auto m = otherKey.globalMatch(text); m.hasNext();)
            uses.append({QStringLiteral("OTHER"), m.next().captured(1), where});
        for (auto m = iniKey.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            uses.append({match.captured(1), match.captured(2), where});
        }
    }
    return uses;
}

} // namespace

class tst_LanguageKeys : public QObject {
    Q_OBJECT

private slots:
    void everyKeyHasTextsInBothLanguages() {
        const QList<Use> uses = scanSources();
        // The scan sees the OK caption's key: a pattern that stopped matching would pass silently.
        QVERIFY(std::any_of(uses.begin(), uses.end(),
                            [](const Use& u) { return u.key == QLatin1String("101"); }));
        QStringList missing;
        for (const Use& use : uses) {
            // Keys past 10000 are the program's built-in texts, one for each language; the
            // others are looked up in each language file.
            if (use.section == QLatin1String("OTHER") && use.key.toLong() > 10000) {
                for (int language = 1; language <= 2; ++language) {
                    ModMain::LanguageIndex = static_cast<std::int16_t>(language);
                    if (ModRBTone::GetToneTipsText(use.key.toLong()).trimmed().isEmpty())
                        missing << QStringLiteral("built-in %1 language %2 (%3)")
                                       .arg(use.key)
                                       .arg(language)
                                       .arg(use.where);
                }
                continue;
            }
            for (const char* file : {"english.ini", "chinese.ini"}) {
                const QString path = QStringLiteral(KM_SOURCE_DIR "/language/") + QLatin1String(file);
                if (ProfileIni::getString(use.section, use.key, QString(), 255, path).trimmed().isEmpty())
                    missing << QStringLiteral("%1 [%2] %3 (%4)")
                                   .arg(QLatin1String(file), use.section, use.key, use.where);
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // Union merges of the language files can leave a key twice in a section; a look-up
    // takes the first, so the second text would silently never show.
    void noKeyTwiceInASection_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("english") << QStringLiteral("english.ini");
        QTest::newRow("chinese") << QStringLiteral("chinese.ini");
    }
    void noKeyTwiceInASection() {
        QFETCH(QString, file);
        QFile ini(QStringLiteral(KM_SOURCE_DIR "/language/") + file);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'));
        QString section;
        QHash<QString, int> firstLine; // "SECTION/KEY" -> line number
        QStringList twice;
        for (int n = 0; n < lines.size(); ++n) {
            const QString line = lines[n].trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed().toUpper();
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            const QString id = section + QLatin1Char('/') + line.left(eq).trimmed().toUpper();
            if (firstLine.contains(id))
                twice << QStringLiteral("[%1] lines %2 and %3").arg(id).arg(firstLine[id]).arg(n + 1);
            else
                firstLine.insert(id, n + 1);
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_LanguageKeys)
#include "tst_LanguageKeys.moc"
