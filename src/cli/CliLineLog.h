#pragma once
// The programming line's log: a CSV file with one row a radio, appended to by every port of a
// run and by later runs. Each row is written whole and on the disk before the next radio
// starts, so a power cut loses at most the radio in progress.
#include <QString>
#include <QStringList>

namespace CliLineLog {

// The log's columns, in this order; its header row names them.
const QStringList& Columns();

class Log {
public:
    // Takes the file: a new or empty file gets the header; an existing one must start with
    // it. False with the reason (another header, a file that cannot be made or read). `more`
    // names the columns after Columns() (a fleet's row and its values). A log that will hold
    // secrets (a fleet's passwords) is made readable by its owner only, and an existing one
    // that others can read is refused.
    bool open(const QString& path, QString& error, const QStringList& more = {}, bool secret = false);
    bool isOpen() const { return !m_path.isEmpty(); }
    // Appends one row (the columns' values, in their order); false with the reason.
    bool append(const QStringList& row, QString& error);

private:
    bool write(const QByteArray& bytes, QString& error);
    QString m_path;
};

} // namespace CliLineLog
