// A fixed text is judged and compared by what the program shows of it: a name a radio gives
// back with a NUL after it is the same name to the channel rules, a list import, the clipboard,
// diff and verify; its stored bytes stay while nobody changes it; and no message or difference
// line holds a control character raw.
#include "core/ChannelRules.h"
#include "core/CodeplugText.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/RecordCodec.h"
#include "formats/csv/ChannelClipboard.h"
#include "formats/csv/ChannelCsv.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelListFixture.h"

#include <QtTest>

namespace {

// The name a radio gives back for a name of four characters.
const QString kRadioName = QStringLiteral("NEW9") + QChar(0);

ChannelRecord* Channel(int number) {
    const int at =
        ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, Integer(number));
    return at >= 0 ? &Codeplug::ChannelTable[size_t(at)] : nullptr;
}

// The first normal channel of the document, named as a radio names it.
int NamedByRadio() {
    for (int i = 0; i < Codeplug::ChannelCount; ++i)
        if (Codeplug::ChannelTable[size_t(i)].ChannelNo <= kNormalChannels) {
            Codeplug::ChannelTable[size_t(i)].Name = kRadioName;
            return Codeplug::ChannelTable[size_t(i)].ChannelNo;
        }
    return -1;
}

// A normal channel number the document does not hold.
int FreeChannel() {
    for (int n = kNormalChannels; n >= 1; --n)
        if (!Channel(n))
            return n;
    return -1;
}

bool HoldsControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\n')) || c.unicode() == 0x7F;
    });
}

QString Joined(const ChannelCsv::ImportResult& r) {
    return (r.Problems + r.Warnings).join(QLatin1Char('\n')) + r.FileError;
}

CodeplugYaml::Document Working() {
    CodeplugYaml::Document d;
    d.Header = Codeplug::DataHeaderMain;
    d.Channels = Codeplug::ChannelTable;
    return d;
}

} // namespace

class tst_ShownTexts : public ChannelListTest {
    Q_OBJECT

private slots:
    // The rules see the name the program shows: a NUL, and what a stored text holds after it,
    // are neither a change nor a character of the name.
    void rulesJudgeTheShownName_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("refusal"); // "" none
        const QChar nul(0);
        QTest::newRow("blank padding to NUL") << "NEW9 " << kRadioName << false << "";
        QTest::newRow("NUL to blank padding") << kRadioName << "NEW9 " << false << "";
        QTest::newRow("bytes after the NUL") << "AB   " << QString("AB") + nul + "x\x01y" << false << "";
        QTest::newRow("new channel named by a radio") << "     " << kRadioName << true << "";
        QTest::newRow("another name") << kRadioName << "NEW8 " << false << "";
        QTest::newRow("a control character is shown escaped")
            << "AB   " << QString("A\x01") + "B  " << false << "(not \\x01)";
        QTest::newRow("small letters") << "AB   "
                                       << "ab   " << false << "(not ab)";
    }
    void rulesJudgeTheShownName() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, isNew);
        QFETCH(QString, refusal);
        const int number = NamedByRadio();
        ChannelRecord b = *Channel(number);
        b.Name = before;
        ChannelRecord a = b;
        a.Name = after;
        const QList<ChannelRules::Refusal> refusals =
            ChannelRules::JudgeChange(b, a, isNew, Codeplug::ChannelTable, Codeplug::ChannelCount);
        QStringList reasons;
        for (const ChannelRules::Refusal& r : refusals)
            reasons << r.Reason;
        if (refusal.isEmpty()) {
            QVERIFY2(refusals.isEmpty(), qPrintable(reasons.join('\n')));
        } else {
            QCOMPARE(refusals.size(), 1);
            QVERIFY2(reasons[0].endsWith(refusal), qPrintable(reasons[0]));
            QVERIFY(!HoldsControl(reasons[0]));
        }
    }

    // Edit > Copy and Paste of a channel named by a radio, onto a free channel and onto one the
    // codeplug holds, and an import of its own export placed elsewhere: all taken, and the
    // name's stored bytes stay.
    void radioNameTravelsUnchanged_data() {
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<bool>("ontoHeld");
        QTest::newRow("paste onto a free channel") << true << false;
        QTest::newRow("paste onto a held channel") << true << true;
        QTest::newRow("import --from a free channel") << false << false;
        QTest::newRow("import --from a held channel") << false << true;
    }
    void radioNameTravelsUnchanged() {
        QFETCH(bool, clipboard);
        QFETCH(bool, ontoHeld);
        const int number = NamedByRadio();
        int target = FreeChannel();
        if (ontoHeld)
            for (int i = 0; i < Codeplug::ChannelCount; ++i)
                if (const int n = Codeplug::ChannelTable[size_t(i)].ChannelNo;
                    n != number && n <= kNormalChannels)
                    target = n;
        QVERIFY(target > 0 && target != number);
        ChannelCsv::ImportResult result;
        if (clipboard) {
            result =
                ChannelClipboard::PasteText(QString::fromUtf8(ChannelClipboard::CopyText({number})), target);
        } else {
            ChannelTableArray one{};
            one[0] = *Channel(number);
            const QByteArray list = ChannelCsv::ExportChannels(one, 1);
            result =
                ChannelCsv::ImportChannels(list, Codeplug::ChannelTable, Codeplug::ChannelCount,
                                           ChannelCsv::ImportOptions(ChannelCsv::ImportMode::Merge, target));
        }
        QVERIFY2(result.Accepted(), qPrintable(Joined(result)));
        QVERIFY(!HoldsControl(Joined(result)));
        QVERIFY(Find(result, target));
        QCOMPARE(Find(result, target)->Name, kRadioName);

        // Back onto itself: nothing changes.
        const ChannelCsv::ImportResult same =
            ChannelClipboard::PasteText(QString::fromUtf8(ChannelClipboard::CopyText({number})), number);
        QVERIFY2(same.Accepted(), qPrintable(Joined(same)));
        QVERIFY(!same.ChangesSomething());
    }

    // A cell's control character is named escaped in the refusal.
    void listRefusalShowsControlsEscaped() {
        const int number = NamedByRadio();
        const QByteArray list = "Location,Name\r\n" + QByteArray::number(number) + ",A\x1b[2JB\r\n";
        const ChannelCsv::ImportResult result = ChannelCsv::ImportChannels(
            list, Codeplug::ChannelTable, Codeplug::ChannelCount, ChannelCsv::ImportOptions());
        QVERIFY(!result.Accepted());
        QVERIFY2(result.Problems.join('\n').contains(QStringLiteral("A\\x1B[2JB")),
                 qPrintable(Joined(result)));
        QVERIFY(!HoldsControl(Joined(result)));
    }

    // diff and verify compare what the program shows: the text before a write and the text read
    // back are the same; a change that shows is still named, its control characters escaped.
    void differencesCompareShownTexts() {
        const int number = NamedByRadio();
        const CodeplugYaml::Document written = Working();
        CodeplugYaml::Document readBack = written;
        for (ChannelRecord& r : readBack.Channels)
            if (r.ChannelNo == number)
                r.Name = QStringLiteral("NEW9 ");
        readBack.Header.Settings.Options.PowerOnText =
            QStringLiteral("HELLO") + QChar(0) + QStringLiteral("  ");
        CodeplugYaml::Document before = written;
        before.Header.Settings.Options.PowerOnText = QStringLiteral("HELLO   ");
        const QList<CodeplugYaml::Difference> none = CodeplugYaml::Differences(before, readBack);
        QVERIFY2(none.isEmpty(), qPrintable(CodeplugYaml::DifferenceLine(none.value(0))));
        const ChannelRecord* w = nullptr;
        const ChannelRecord* r = nullptr;
        for (int i = 0; i < Codeplug::ChannelCount; ++i) {
            if (written.Channels[size_t(i)].ChannelNo == number)
                w = &written.Channels[size_t(i)];
            if (readBack.Channels[size_t(i)].ChannelNo == number)
                r = &readBack.Channels[size_t(i)];
        }
        QVERIFY(w && r);
        QVERIFY(CodeplugText::FieldDifferences(QStringLiteral("channel"), CodeplugText::ChannelFields(*w),
                                               CodeplugText::ChannelFields(*r))
                    .isEmpty());

        for (ChannelRecord& c : readBack.Channels)
            if (c.ChannelNo == number)
                c.Name = QStringLiteral("N\x01W9 ");
        const QList<CodeplugYaml::Difference> one = CodeplugYaml::Differences(before, readBack);
        QCOMPARE(one.size(), 1);
        QCOMPARE(CodeplugYaml::DifferenceLine(one[0]),
                 QStringLiteral("channels.%1.name: NEW9 -> \"N\\x01W9\"").arg(number));
        const QStringList lines = CodeplugText::FieldDifferences(
            QStringLiteral("channel"), CodeplugText::ChannelFields(*w), CodeplugText::ChannelFields(*r));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("N\\x01W9")) && !HoldsControl(lines[0]),
                 qPrintable(lines[0]));
    }
};

QTEST_GUILESS_MAIN(tst_ShownTexts)
#include "tst_ShownTexts.moc"
