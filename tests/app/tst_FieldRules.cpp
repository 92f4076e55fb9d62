// One rule for each text field an editor filters: the editor's box, the codeplug text, the
// fleet table and (for channel names) the channel list take the same values, and a value a
// file already holds outside the rule comes back unchanged.
#include "core/Codeplug.h"
#include "core/FieldRules.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "fleet/FleetTable.h"
#include "formats/csv/ChannelCsv.h"
#include "formats/text/CodeplugYaml.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmCommuBook.h"
#include "settings/FrmOption.h"
#include "signalling/Frm2Tone.h"
#include "signalling/Frm5Tone.h"
#include "signalling/FrmDTMF.h"
#include "support/ChannelListFixture.h"
#include "support/TempProgramFolder.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QValidator>
#include <QtTest>
#include <functional>
#include <memory>

using CodeplugYaml::Document;
using FieldRules::TextField;

Q_DECLARE_METATYPE(FieldRules::TextField)

namespace {

// A field: its key in the text and the fleet table, and where a document holds it.
struct FieldPlace {
    TextField Field;
    const char* Key;
    std::function<QString&(Document&)> Stored;
};

const QList<FieldPlace>& Places() {
    static const QList<FieldPlace> places = {
        {TextField::ChannelName, "channels.1.name",
         [](Document& d) -> QString& { return d.Channels[0].Name; }},
        {TextField::PowerOnText, "power_on.text",
         [](Document& d) -> QString& { return d.Header.Settings.Options.PowerOnText; }},
        {TextField::PowerOnPassword, "power_on.password",
         [](Document& d) -> QString& { return d.Header.Settings.Options.PowerOnPassword; }},
        {TextField::ContactCallId, "contacts.1.call_id",
         [](Document& d) -> QString& { return d.Header.Contacts[0].CallId; }},
        {TextField::ContactName, "contacts.1.name",
         [](Document& d) -> QString& { return d.Header.Contacts[0].BookName; }},
        {TextField::DtmfOwnId, "dtmf.own_id",
         [](Document& d) -> QString& { return d.Header.Settings.Dtmf.OwnId; }},
        {TextField::TwoToneName, "two_tone.entries.1.name",
         [](Document& d) -> QString& { return d.Header.Settings.TwoTone.Entries[0].Name; }},
        {TextField::FiveToneName, "five_tone.codes.1.name",
         [](Document& d) -> QString& { return d.Header.Settings.FiveTone.Codes[0].Name; }},
        {TextField::FiveToneSpecialName, "five_tone.specials.1.name",
         [](Document& d) -> QString& { return d.Header.Settings.FiveTone.SpecialRecords[0].Name; }},
    };
    return places;
}

const FieldPlace& PlaceOf(TextField field) {
    for (const FieldPlace& p : Places())
        if (p.Field == field)
            return p;
    qFatal("a field without a place");
}

// What the editor's boxes make of a text: one box for the whole text, or one box a character
// (a blank left empty); null when a box refuses it.
QString BoxesTake(const QList<QLineEdit*>& boxes, const QString& text) {
    int pos = 0;
    if (boxes.size() == 1) {
        QString t = text;
        return boxes[0]->validator()->validate(t, pos) == QValidator::Acceptable ? t : QString();
    }
    if (text.size() > boxes.size())
        return {};
    QString taken;
    for (int i = 0; i < text.size(); ++i) {
        QString c = text[i] == QLatin1Char(' ') ? QString() : QString(text[i]);
        if (boxes[i]->validator()->validate(c, pos) != QValidator::Acceptable)
            return {};
        taken += c.isEmpty() ? QStringLiteral(" ") : c;
    }
    return taken;
}

// The editor of a field, opened on the current document, with the boxes that take it.
QString EditorTakes(TextField field, const QString& text) {
    switch (field) {
    case TextField::ChannelName: {
        FrmCHEdit editor;
        return BoxesTake({editor.Text1.begin() + 2, editor.Text1.begin() + 7}, text);
    }
    case TextField::PowerOnText: {
        FrmOption editor;
        return BoxesTake({editor.Text1.begin(), editor.Text1.begin() + 7}, text);
    }
    case TextField::PowerOnPassword:
        return BoxesTake({FrmOption().Text2}, text);
    case TextField::ContactCallId:
    case TextField::ContactName: {
        FrmCommuBook editor;
        editor.MSFlexGrid1->setCurrentCell(1, field == TextField::ContactCallId ? 1 : 2);
        return BoxesTake({editor.Text1}, text);
    }
    case TextField::DtmfOwnId:
        return BoxesTake({FrmDTMF().Text3}, text);
    case TextField::TwoToneName:
        return BoxesTake({Frm2Tone().Text3}, text);
    case TextField::FiveToneName:
        return BoxesTake({Frm5Tone().Text6}, text);
    case TextField::FiveToneSpecialName:
        return BoxesTake({Frm5Tone().Text7}, text);
    }
    return {};
}

QByteArray YamlQuoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + t.toUtf8() + '"';
}

// The text giving one value at a key, in flow style ("contacts.1.name" gives the first
// contact's name: "contacts: [{name: ...}]"; a channel gives what a channel may not leave out).
QByteArray Setting(const QStringList& parts, int i, const QString& value) {
    const QByteArray key = parts[i].toUtf8();
    if (i == parts.size() - 1)
        return key + ": " + YamlQuoted(value);
    if (parts[i + 1] == QLatin1String("1"))
        return key + ": [{" + (key == "channels" ? "number: 1, rx: 440.0, " : "") +
               Setting(parts, i + 2, value) + "}]";
    return key + ": {" + Setting(parts, i + 1, value) + '}';
}

QByteArray TextSetting(const QString& key, const QString& value) {
    return "km290q-codeplug: 1\nband: 1\n" + Setting(key.split(QLatin1Char('.')), 0, value) + '\n';
}

QString Shown(const Document& d, const QString& key) {
    return FleetTable::ShownValue(d, key);
}

// A reader's verdict: the value it stores, null when refused; warned when it said it changed it.
struct Taken {
    QString Value;
    bool Warned = false;
};

Taken TextTakes(const Document& base, const QString& key, const QString& value) {
    const CodeplugYaml::ReadResult read = CodeplugYaml::Encode(TextSetting(key, value), &base);
    return {read.Accepted() ? Shown(read.Result, key) : QString()};
}

Taken FleetTakes(const Document& base, const QString& key, const QString& value) {
    QString cell = value;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const FleetTable::ReadResult read =
        FleetTable::Read((key + QStringLiteral("\n\"") + cell + QStringLiteral("\"\n")).toUtf8(), base);
    if (!read.Accepted())
        return {};
    const CodeplugYaml::ReadResult applied = FleetTable::Applier(base).Apply(read.Result.Rows.value(0).Cells);
    return {applied.Accepted() ? Shown(applied.Result, key) : QString()};
}

Taken ChannelListTakes(const Document& base, const QString& value) {
    const ChannelCsv::ImportResult read =
        ChannelCsv::ImportChannels((QStringLiteral("Location,Name\n1,") + value + QLatin1Char('\n')).toUtf8(),
                                   base.Channels, base.Header.ChannelCount, {});
    if (!read.Accepted())
        return {};
    for (int i = 0; i < read.Count; ++i)
        if (read.Table[size_t(i)].ChannelNo == 1)
            return {ModShowFreFun::ShownText(read.Table[size_t(i)].Name), !read.Warnings.isEmpty()};
    return {};
}

} // namespace

class tst_FieldRules : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    // The new document of band 1 with a channel 1, whose name the readers change.
    const Document base = [] {
        ModMain::LanguageIndex = 1;
        LoadTemplate(1);
        return CodeplugYaml::Encode("km290q-codeplug: 1\nband: 1\nchannels: [{number: 1, rx: 440.0}]\n")
            .Result;
    }();

private slots:
    // Every reader takes what the editor's box takes and stores what the box shows; where the
    // box makes capitals of small letters, a reader refuses them or makes them too and says so.
    void everyReaderTakesWhatTheEditorTakes_data() {
        QTest::addColumn<TextField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("taken"); // by the editor; null when refused
        QTest::addColumn<bool>("capitals");
        const auto row = [](const char* name, TextField f, const char* text, const char* taken,
                            bool caps = false) {
            QTest::newRow(name) << f << QString::fromLatin1(text)
                                << (taken ? QString::fromLatin1(taken) : QString()) << caps;
        };
        row("password of digits", TextField::PowerOnPassword, "123456", "123456");
        row("password with letters", TextField::PowerOnPassword, "12AB", nullptr);
        row("password with a blank", TextField::PowerOnPassword, "12 3", nullptr);
        row("password of 7 digits", TextField::PowerOnPassword, "1234567", nullptr);
        row("power-on text", TextField::PowerOnText, "UNIT-1", "UNIT-1");
        row("power-on text with an empty box", TextField::PowerOnText, "A B", "A B");
        row("power-on text in small letters", TextField::PowerOnText, "hello", "HELLO", true);
        row("power-on text of 8 characters", TextField::PowerOnText, "ABCDEFGH", nullptr);
        row("power-on text with a sign", TextField::PowerOnText, "AB!", nullptr);
        row("channel name", TextField::ChannelName, "CH-1", "CH-1");
        row("channel name in small letters", TextField::ChannelName, "ch1", "CH1", true);
        row("channel name with a sign", TextField::ChannelName, "C!", nullptr);
        row("contact call ID", TextField::ContactCallId, "12345", "12345");
        row("contact call ID with a letter", TextField::ContactCallId, "12A", nullptr);
        row("contact name", TextField::ContactName, "BOB 1", "BOB 1");
        row("contact name in small letters", TextField::ContactName, "bob", "BOB", true);
        row("contact name with a dash", TextField::ContactName, "BOB-1", nullptr);
        row("DTMF own ID", TextField::DtmfOwnId, "123", "123");
        row("DTMF own ID with a star", TextField::DtmfOwnId, "12*", nullptr);
        row("2-tone name", TextField::TwoToneName, "Ab 1", "Ab 1");
        row("2-tone name with a tilde", TextField::TwoToneName, "A~", nullptr);
        row("5-tone name", TextField::FiveToneName, "x-1", "x-1");
        row("5-tone name with a backslash", TextField::FiveToneName, "A\\", nullptr);
        row("5-tone special name", TextField::FiveToneSpecialName, "A~\\", "A~\\");
        row("5-tone special name beyond ASCII", TextField::FiveToneSpecialName, "\xE9", nullptr);
    }
    void everyReaderTakesWhatTheEditorTakes() {
        QFETCH(TextField, field);
        QFETCH(QString, text);
        QFETCH(QString, taken);
        QFETCH(bool, capitals);
        Codeplug::DataHeaderMain = base.Header;
        Codeplug::ChannelTable = base.Channels;
        QCOMPARE(EditorTakes(field, text), taken);

        const QString key = QString::fromLatin1(PlaceOf(field).Key);
        QList<std::pair<const char*, Taken>> readers = {{"text", TextTakes(base, key, text)},
                                                        {"fleet table", FleetTakes(base, key, text)}};
        if (field == TextField::ChannelName)
            readers.append({"channel list", ChannelListTakes(base, text)});
        for (const auto& [reader, got] : readers) {
            if (capitals && !got.Value.isNull()) {
                QVERIFY2(got.Value == taken && got.Warned, reader);
                continue;
            }
            QVERIFY2(got.Value == taken || (capitals && got.Value.isNull()), reader);
        }
    }

    // A value the file already holds outside the rule is written as stored and read back as
    // it was, and the same value written by a person is refused.
    void heldValuesOutsideTheRuleComeBack() {
        Document held = base;
        const QList<std::pair<TextField, QString>> odd = {
            {TextField::ChannelName, QStringLiteral("ch!  ")},
            {TextField::PowerOnText, QStringLiteral("hello 12")},
            {TextField::PowerOnPassword, QStringLiteral("12AB  ")},
            {TextField::ContactCallId, QStringLiteral("1A   ")},
            {TextField::ContactName, QStringLiteral("a-b    ")},
            {TextField::DtmfOwnId, QStringLiteral("12*  ")},
            {TextField::TwoToneName, QStringLiteral("a~b    ")},
            {TextField::FiveToneName, QStringLiteral("a\\b    ")},
            {TextField::FiveToneSpecialName, QStringLiteral("\xE9      ")}};
        for (const auto& [field, value] : odd)
            PlaceOf(field).Stored(held) = value;
        // As a data file holds them.
        RecordCodec::decodeDataFile(CodeplugYaml::DataFileBytes(held), held.Header, held.Channels);
        for (const auto& [field, value] : odd)
            QCOMPARE(PlaceOf(field).Stored(held), value);
        const CodeplugYaml::ReadResult back = CodeplugYaml::Encode(CodeplugYaml::Decode(held), &held);

        QVERIFY2(back.Accepted(),
                 qPrintable(CodeplugYaml::ProblemLines(back, QStringLiteral("t")).join('\n')));
        QCOMPARE(back.Result, held);
        for (const auto& [field, value] : odd) {
            if (field == TextField::ChannelName)
                continue; // the channel's name is judged by what it changes: held is unchanged
            const QString key = QString::fromLatin1(PlaceOf(field).Key);
            QVERIFY2(TextTakes(base, key, value.trimmed()).Value.isNull(), PlaceOf(field).Key);
        }
    }
};

QTEST_MAIN(tst_FieldRules)
#include "tst_FieldRules.moc"
