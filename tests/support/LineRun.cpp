/*
 * Helpers for the programming-line tests: they read the CSV log the line writes, hash saved files,
 * build boxes of simulated radios, and run the command-line program until every box has emptied.
 * WrittenTemplate captures once, through a plain write to a single simulated radio, the memory
 * that a radio written with the template holds. LineTest's initTestCase checks that the program
 * exists and stores that memory in `written` for the derived test classes to compare against.
 */
#include "support/LineRun.h"

#include "formats/csv/CsvTokenizer.h"
#include "support/RadioMemoryFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>
#include <csignal>

namespace LineRun {

QString Sha256(const QString& path) {
    return QString::fromLatin1(QCryptographicHash::hash(FileBytes(path), QCryptographicHash::Sha256).toHex());
}

QList<Row> LogRows(const QString& path) {
    QString text = QString::fromUtf8(FileBytes(path));
    // A leading byte order mark is dropped so that the first record can equal the header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    CsvTokenizer::Reader reader(text, QLatin1Char(','), 100000, 100);
    QStringList f;
    // The file is not a log when it has no first record or that record is not exactly the header.
    if (!reader.Next(f) || f.join(',') != kHeader)
        return {};
    QList<Row> rows;
    while (reader.Next(f)) {
        // A row without exactly ten fields, or a second header, makes the whole file count as not
        // a log.
        if (f.size() != 10 || f.join(',') == kHeader)
            return {};
        rows.append(Row{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]});
    }
    // A tokenizer fault anywhere discards every row instead of returning the part read before it.
    return reader.Fault() ? QList<Row>() : rows;
}

QString Label(const RadioBox& box) {
    // mid(5) drops the leading "/dev/": "/dev/pts/3" becomes "pts/3" and then "pts-3".
    return box.device().mid(5).replace(QLatin1Char('/'), QLatin1Char('-'));
}

std::unique_ptr<RadioBox> Box(const Radios& radios) {
    return std::make_unique<RadioBox>(radios, RadioMemoryOutsideLists(), 1);
}

RadioBox::Radio Plugged(const QByteArray& serial, int sessions, bool written) {
    // The -1 is pullAtBlock: the radio is never pulled out in the middle of a write.
    return RadioBox::Radio{serial, sessions, -1, written};
}

RadioBox::Radio Restarting(const QByteArray& serial, int sessions, int ms) {
    RadioBox::Radio r = Plugged(serial, sessions);
    r.restartMs = ms;
    return r;
}

CliResult RunLine(const QStringList& arguments, const QList<RadioBox*>& boxes) {
    // Each box is waited for in turn, up to kHangMs each, and then the program gets SIGINT, as
    // Ctrl+C would send.
    return RunCli(arguments, [&](QProcess& process) {
        for (RadioBox* b : boxes)
            QTRY_VERIFY_WITH_TIMEOUT(b->isEmpty(), RadioSim::kHangMs);
        ::kill(pid_t(process.processId()), SIGINT);
    });
}

QByteArray WrittenTemplate() {
    // The static local runs the write only once per test program; a failed write stores an empty
    // array, which initTestCase rejects.
    static const QByteArray written = [] {
        RadioSim radio;
        radio.programOnThisThread = false;
        radio.memory = RadioMemoryOutsideLists();
        radio.band = 1;
        if (RunCli({"write", "--quiet", "--port", radio.device(), kTemplate1}).status != 0)
            return QByteArray();
        // Only the bytes below offset 0x3B00, the part below the information block, are kept.
        return radio.memory.left(0x3B00);
    }();
    return written;
}

} // namespace LineRun

void LineTest::initTestCase() {
    QVERIFY(QFile::exists(CliProgram()));
    written = LineRun::WrittenTemplate();
    QVERIFY(!written.isEmpty());
}
