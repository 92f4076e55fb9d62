#pragma once
// Runs the programming line (--watch) against boxes of simulated radios and reads what it
// leaves: its log's rows, the files it saved.
#include "support/CliRun.h"
#include "support/RadioBox.h"

#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QString>
#include <memory>

namespace LineRun {

inline const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");
inline const QString kHeader =
    QStringLiteral("time,port,model,serial,firmware,file,sha256,result,seconds,message");

QString Sha256(const QString& path);

struct Row {
    QString time, port, model, serial, firmware, file, sha256, result, seconds, message;
};
// The log's rows after its header, which must be there once; none when it is not a log.
QList<Row> LogRows(const QString& path);

// The port's name in the line's lines and rows ("pts-3").
QString Label(const RadioBox& box);

using Radios = QList<RadioBox::Radio>;
// A box of radios of band 1 that start with a memory whose lists hold values outside them.
std::unique_ptr<RadioBox> Box(const Radios& radios);

// A radio of a box that stays for `sessions` sessions after its write (or in all, when it is
// not to be written).
RadioBox::Radio Plugged(const QByteArray& serial, int sessions, bool written = true);
// One that is silent for `ms` as the first session after its write starts, then back.
RadioBox::Radio Restarting(const QByteArray& serial, int sessions, int ms);

// Runs the line until every box is empty, then ends it with Ctrl+C.
CliResult RunLine(const QStringList& arguments, const QList<RadioBox*>& boxes);

// What a plain write of the template leaves in a radio, below the information block.
QByteArray WrittenTemplate();

} // namespace LineRun

// The base of the programming line's test classes: a folder for the logs and saved files, and
// what a plain write leaves in a radio, to compare a written radio with.
class LineTest : public QObject {
    Q_OBJECT
protected:
    QTemporaryDir dir;
    QByteArray written;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase();
};
