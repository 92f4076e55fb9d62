// Every language key the sources use with a literal number has a text in both language files,
// every key of one language file has a text in the other, and the sources hold no Chinese text
// of their own: the texts the program shows live in the language files.
#include "core/ModMain.h"
#include "platform/ProfileIni.h"
#include "signalling/ModRBTone.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <tuple>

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

// "SECTION/KEY" -> text of a language file (the first of a key given twice), as a look-up reads
// it: trimmed, one pair of quotes taken off.
QMap<QString, QString> fileTexts(const QString& file) {
    QFile ini(QStringLiteral(KM_SOURCE_DIR "/language/") + file);
    if (!ini.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> texts;
    QString section;
    for (const QString& raw : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char(';')) || eq <= 0)
            continue;
        const QString id = section + QLatin1Char('/') + line.left(eq).trimmed().toUpper();
        if (!texts.contains(id))
            texts.insert(
                id, ProfileIni::getString(section, line.left(eq).trimmed(), QString(), 4096, ini.fileName()));
    }
    return texts;
}

// The texts of string literals of one source file, comments left out, with the line of each.
QList<std::pair<int, QString>> stringLiterals(const QString& code) {
    QList<std::pair<int, QString>> literals;
    int line = 1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (code.mid(i, 2) == QLatin1String("//")) {
            i = code.indexOf(QLatin1Char('\n'), i) - 1;
            if (i < 0)
                break;
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            line += int(code.mid(i, end - i).count(QLatin1Char('\n')));
            i = end < 0 ? code.size() : end + 1;
        } else if (c == QLatin1Char('\'')) {
            // A character literal: '"' must not open a string.
            while (++i < code.size() && code[i] != QLatin1Char('\''))
                if (code[i] == QLatin1Char('\\'))
                    ++i;
        } else if (c == QLatin1Char('"')) {
            QString text;
            while (++i < code.size() && code[i] != QLatin1Char('"')) {
                if (code[i] == QLatin1Char('\\'))
                    text += code[i++];
                text += code[i];
            }
            literals.append({line, text});
        }
    }
    return literals;
}

bool holdsChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
    });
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

    // A key added to one language file only shows blank in the other language.
    void everyKeyOfTheFilesHasBothLanguages() {
        const QMap<QString, QString> english = fileTexts(QStringLiteral("english.ini"));
        const QMap<QString, QString> chinese = fileTexts(QStringLiteral("chinese.ini"));
        QVERIFY(english.contains(QStringLiteral("OTHER/101")));
        QStringList missing;
        for (const auto& [texts, other, name] :
             {std::tuple{&english, &chinese, "chinese.ini"}, std::tuple{&chinese, &english, "english.ini"}}) {
            for (auto it = texts->begin(); it != texts->end(); ++it) {
                if (other->value(it.key()).trimmed().isEmpty())
                    missing << QStringLiteral("%1: no text for %2").arg(QLatin1String(name), it.key());
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // The program's own texts are looked up by key; the only Chinese written in the sources is
    // that of the built-in texts below, each with the reason it is built in.
    void noChineseTextInTheSources() {
        struct Allowed {
            const char* file;    // or the folder of files
            const char* literal; // nullptr: every literal of the file
            const char* reason;
        };
        static const Allowed allowed[] = {
            {"src/core/ModMain.cpp", nullptr, "the message table of the links and files is built in"},
            {"src/core/ModFunLang.cpp", nullptr, "the Close, Print and Help caption pairs are built in"},
            {"src/core/ModPrintEnglish.cpp", nullptr, "the print-list captions are built in"},
            {"src/signalling/ModRBTone.cpp", nullptr,
             "the tone tips' texts are the built-in keys above 10000"},
            {"src/settings/FrmTestData.cpp", nullptr,
             "the test-data dialog's rows and captions are built in"},
            {"src/settings/Frm_AutoTest.cpp", nullptr,
             "the production-file dialog is Chinese in both languages"},
            {"src/settings/Mod_AutoTest.cpp", nullptr, "the production file's field names are Chinese"},
            {"src/link/ModEMG.cpp", nullptr, "the radio-information labels are built in"},
            {"src/mainwindow/", "开关调试数据（含读写显示）", "the test button's tooltip is fixed"},
            {"src/platform/QtTranslations.cpp", nullptr,
             "Qt's own file-dialog texts its Chinese translation lacks, below the language files"},
        };
        QStringList found;
        QDirIterator it(QStringLiteral(KM_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        int scanned = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString where = QDir(QStringLiteral(KM_SOURCE_DIR)).relativeFilePath(path);
            for (const auto& [line, literal] : stringLiterals(QString::fromUtf8(file.readAll()))) {
                // A lambda may not capture a structured binding (C++20 lets it; clang 14 does not).
                const QString& text = literal;
                ++scanned;
                if (!holdsChinese(text))
                    continue;
                const bool isAllowed =
                    std::any_of(std::begin(allowed), std::end(allowed), [&](const Allowed& a) {
                        return where.startsWith(QLatin1String(a.file)) &&
                               (!a.literal || text == QString::fromUtf8(a.literal));
                    });
                if (!isAllowed)
                    found << QStringLiteral("%1:%2: \"%3\"").arg(where).arg(line).arg(text);
            }
        }
        // The scan reads literals: a scanner that stopped finding them would pass silently.
        QVERIFY(scanned > 1000);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_LanguageKeys)
#include "tst_LanguageKeys.moc"
