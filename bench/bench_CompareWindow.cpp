// Times the compare window for two full codeplugs that differ in every field (every channel
// programmed on both sides, every value of every block changed): once the differences are
// known, making the rows and opening the window with them, drawn, should take less than
// 100 ms in the release build. Run by hand: build/release/bench_CompareWindow (on a display,
// or with QT_QPA_PLATFORM=offscreen).
#include "core/CodeplugDocument.h"
#include "formats/text/CodeplugYaml.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/DifferenceRows.h"
#include "mainwindow/FrmCompare.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

using CodeplugYamlFields::Member;
using CodeplugYamlFields::Schema;

namespace {

// Another value in every field of a record: numbers one step on (within what the field
// stores), texts another character in front, frequencies another last digit.
void ChangeEvery(const Schema& schema, void* record) {
    for (const Member& m : schema.members) {
        switch (m.what) {
        case Member::What::Value: {
            if (qstrcmp(m.key, "number") == 0)
                break; // the entries stay where they are
            CodeplugYamlFields::Value v = m.get(record);
            if (m.kind->textLength() > 0) {
                QString& t = v.text;
                const int at = m.kind->fixedText() ? 0 : int(t.size()) - 1;
                if (at >= 0 && at < t.size())
                    t[at] = m.kind->fixedText()
                                ? (t[at] == QLatin1Char('Z') ? QLatin1Char('Y') : QLatin1Char('Z'))
                                : QChar('0' + (t[at].digitValue() + 1) % 10);
            } else {
                v.number = v.number < m.high ? v.number + 1 : m.low;
            }
            m.set(record, v);
            break;
        }
        case Member::What::Record:
            ChangeEvery(*m.schema, m.inner(record, 0));
            break;
        case Member::What::List:
            for (int k = 0; k < m.count; ++k)
                ChangeEvery(*m.schema, m.inner(record, k));
            break;
        }
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TempProgramFolder folder;
    NewFullDocument(1, 41000000);
    const CodeplugDocument::Working working = CodeplugDocument::CaptureWorking();
    const CodeplugYaml::Document a{working.Header, working.Channels};
    CodeplugYaml::Document b = a;
    ChangeEvery(CodeplugYamlFields::HeaderSchema(), &b.Header);
    for (int i = 0; i < b.Header.ChannelCount; ++i)
        ChangeEvery(CodeplugYamlFields::ChannelSchema(), &b.Channels[size_t(i)]);

    QElapsedTimer clock;
    clock.start();
    const QList<CodeplugYaml::Difference> differences = CodeplugYaml::Differences(a, b);
    std::printf("Differences of the two codeplugs: %lld in %.1f ms\n", qlonglong(differences.size()),
                double(clock.nsecsElapsed()) / 1e6);

    std::vector<double> rowsMs, windowMs, totalMs;
    for (int run = 0; run < 10; ++run) {
        clock.restart();
        FrmCompare::Comparison comparison{QStringLiteral("a"), QStringLiteral("b"),
                                          DifferenceRows::FromDifferences(differences), QString()};
        const double rows = double(clock.nsecsElapsed()) / 1e6;
        FrmCompare window;
        window.Show(comparison);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::printf("the window was not shown\n");
        window.ListDifferences->viewport()->repaint();
        const double total = double(clock.nsecsElapsed()) / 1e6;
        rowsMs.push_back(rows);
        windowMs.push_back(total - rows);
        totalMs.push_back(total);
        window.reject();
    }
    const double total = Median(totalMs);
    std::printf(
        "Rows: median %.1f ms; window opened and drawn: median %.1f ms; together %.1f ms (limit 100 ms)%s\n",
        Median(rowsMs), Median(windowMs), total, total < 100 ? "" : "  TOO SLOW");
    return 0;
}
