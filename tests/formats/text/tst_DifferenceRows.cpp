// The compare window's rows: each difference of the codeplug text named in words of the chosen
// language, under its block, with values as the program shows them; and every key of the text
// and every word of its lists has its words in both language files.
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/DifferenceRows.h"
#include "support/ChannelListFixture.h"
#include "support/CodeplugYamlFixture.h"
#include "support/TempProgramFolder.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

using CodeplugYaml::Document;
using DifferenceRows::Group;

// Registers the enum with Qt's meta-type system so the data table can hold it in a column and
// QTEST can compare a row's group against it.
Q_DECLARE_METATYPE(DifferenceRows::Group)

namespace {

using Edit = std::function<void(Document&)>;

} // namespace

// The same registration for Edit, so that each data row carries a function that changes one field
// of a copy of the document.
Q_DECLARE_METATYPE(Edit)

class tst_DifferenceRows : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    // Qt Test calls this after each test function. It puts language 1 back, so a row that switched
    // to language 2 does not leave later rows or tests reading the wrong language file.
    void cleanup() { ModFunLang::UseLanguage(1); }

    // In the place column, "%1" stands for channel 1's subject; in the left column, "%2" stands
    // for its trimmed name. placesAndValues substitutes both from the template document, since
    // neither is known here.
    void placesAndValues_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Group>("group");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // Channel 1's subject is the one the verify lines use; the rest are the rows' own.
        const Edit name = [](Document& d) { d.Channels[0].Name = QStringLiteral("BRAVO"); };
        // The rows expect the template's power to show as "High" and 2 to show as "Low" in
        // language 1, and as 高 and 低 in language 2, so a list value shows as its word and not its
        // number.
        const Edit power = [](Document& d) { d.Channels[0].Power = 2; };
        const Edit ownId = [](Document& d) { d.Header.Settings.Dtmf.OwnId = QStringLiteral("12345"); };
        QTest::newRow("channel name") << 1 << name << Group::Channels << "%1, name"
                                      << "%2"
                                      << "BRAVO";
        QTest::newRow("channel power, a list's word") << 1 << power << Group::Channels << "%1, power"
                                                      << "High"
                                                      << "Low";
        // In language 2 the subject and the field are joined by a full-width comma, so the join
        // comes from the language file and not from the code.
        QTest::newRow("channel power in Chinese") << 2 << power << Group::Channels << "%1，功率"
                                                  << "高"
                                                  << "低";
        QTest::newRow("options") << 1
                                 << Edit([](Document& d) { d.Header.Settings.Options.BacklightLevel = 3; })
                                 << Group::Options << "Options, backlight"
                                 << "0"
                                 << "3";
        // Storing 1 shows "On" against the template's "Off": a truth value is shown as a word, not
        // as 0 or 1.
        QTest::newRow("truth value") << 1
                                     << Edit([](Document& d) { d.Header.Settings.Options.AutoPowerOn = 1; })
                                     << Group::Options << "Options, automatic power-on"
                                     << "Off"
                                     << "On";
        QTest::newRow("DTMF") << 1 << ownId << Group::Dtmf << "DTMF, own ID"
                              << "000"
                              << "12345";
        QTest::newRow("DTMF in Chinese") << 2 << ownId << Group::Dtmf << "DTMF，本机 ID"
                                         << "000"
                                         << "12345";
        // Entry index 2 shows as M3. The code, padded with 21 blanks to 24 characters, shows as
        // "123" with the padding dropped, and the template's entry shows empty.
        QTest::newRow("a list's entry") << 1 << Edit([](Document& d) {
            d.Header.Settings.Dtmf.CodeMemory[2].DtmfCode =
                QStringLiteral("123") + QString(21, QLatin1Char(' '));
        }) << Group::Dtmf << "DTMF, code memory M3, code"
                                        << ""
                                        << "123";
        // Both list indices show one-based, giving "tone tip 2, step 3". The value shown is not
        // the one stored: storing 100 reads as "1000", and the template's entry reads "800".
        QTest::newRow("lists in lists")
            << 1 << Edit([](Document& d) { d.Header.ToneTips[1].Tones[2].Frequency = 100; })
            << Group::ToneTips << "tone tip 2, step 3, tone"
            << "800"
            << "1000";
        // Index 2 shows as contact 3, and the trailing blanks of the stored name do not reach the
        // shown value.
        QTest::newRow("contact") << 1 << Edit([](Document& d) {
            d.Header.Contacts[2].BookName = QStringLiteral("ANNA   ");
        }) << Group::Contacts << "contact 3, name"
                                 << ""
                                 << "ANNA";
        // QChar(7) shows as the four characters \x07, and the trailing blanks are trimmed, so the
        // right column holds no raw control character.
        QTest::newRow("a control character made visible") << 1 << Edit([](Document& d) {
            d.Channels[0].Name = QStringLiteral("A") + QChar(7) + QStringLiteral("B  ");
        }) << Group::Channels << "%1, name"
                                                          << "%2"
                                                          << "A\\x07B";
    }
    void placesAndValues() {
        QFETCH(int, language);
        QFETCH(Edit, edit);
        ModFunLang::UseLanguage(language);
        // The copy differs from the template only by the row's edit, so each row must give exactly
        // one difference and one row.
        const Document before = TemplateDocument(1);
        Document after = before;
        edit(after);
        const QList<CodeplugYaml::Difference> differences = CodeplugYaml::Differences(before, after);
        const QList<DifferenceRows::Row> rows = DifferenceRows::FromDifferences(differences);
        QCOMPARE(rows.size(), 1);
        const DifferenceRows::Row& row = rows[0];
        QTEST(row.group, "group");
        QFETCH(QString, place);
        QFETCH(QString, left);
        // The expected place is built from channel 1's number, because the template decides which
        // channel comes first.
        QCOMPARE(row.place, QString(place).replace(QStringLiteral("%1"), CodeplugText::ChannelSubject(
                                                                             before.Channels[0].ChannelNo)));
        QCOMPARE(row.left, QString(left).replace(QStringLiteral("%2"), before.Channels[0].Name.trimmed()));
        QTEST(row.right, "right");
        // The line is the command line's.
        QCOMPARE(row.line, CodeplugYaml::DifferenceLine(differences[0]));
    }

    // A key of the text added without words would show as the bare key in a row.
    void everyKeyAndListWordHasWords() {
        // Gaps are collected rather than failing at the first, so one run lists every missing word
        // in both languages.
        QStringList missing;
        // Only values made of lower-case letters and underscores count as list words. Numbers,
        // ranges and other value descriptions need no FIELDVALUE entry.
        const QRegularExpression word(QStringLiteral("^[a-z_]+$"));
        for (int language : {1, 2}) {
            ModFunLang::UseLanguage(language);
            for (const CodeplugYamlFields::KeyRow& row : CodeplugYamlFields::KeyRows()) {
                // Only the last dotted part of the key is looked up, with any "[]" removed below:
                // a key such as "x.y[]" is looked up as "y".
                QString key = row.key.section(QLatin1Char('.'), -1);
                // A list of records: its entries go by a number.
                const bool list =
                    QRegularExpression(QStringLiteral("^list of \\d+$")).match(row.values).hasMatch();
                key.remove(QStringLiteral("[]"));
                // These keys are left out of the FIELD check. Their list words are not checked
                // either, since the continue skips the whole row.
                if (key == QLatin1String(CodeplugYamlFields::kFormatKey) ||
                    row.key == QLatin1String("unnamed") || row.key == QLatin1String("unnamed.bytes") ||
                    row.key == QLatin1String("channels") || row.key == QLatin1String("kept"))
                    continue;
                const QString words = ModFunLang::GetIniText(QStringLiteral("FIELD"), key);
                // A list's words must hold "%1" so that each entry can be named by its number.
                if (words.isEmpty() || (list && !words.contains(QLatin1String("%1"))))
                    missing << QStringLiteral("%1 FIELD %2").arg(language).arg(row.key);
                for (const QString& value : row.values.split(QStringLiteral(", ")))
                    if (word.match(value).hasMatch() && value != QLatin1String("mapping") &&
                        ModFunLang::GetIniText(QStringLiteral("FIELDVALUE"), value).isEmpty())
                        missing << QStringLiteral("%1 FIELDVALUE %2").arg(language).arg(value);
            }
        }
        // A list word shared by several keys would otherwise be reported once for each key.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_DifferenceRows)
#include "tst_DifferenceRows.moc"
