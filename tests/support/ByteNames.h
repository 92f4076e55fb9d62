#pragma once
// Files whose names are bytes that are no UTF-8 (a Latin-1 "\xE9t\xE9.csv"), which Qt cannot
// name: made, listed and handed to a program through the system's own calls.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ByteNames {

// A temporary folder that also goes with the entries Qt cannot name.
class TemporaryFolder {
public:
    ~TemporaryFolder();
    QByteArray path() const;
    QString text() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

void WriteFile(const QByteArray& path, const QByteArray& content);
void MakeFolder(const QByteArray& path);
void MakeLink(const QByteArray& target, const QByteArray& path);

// Every entry under the folder by its name's bytes: a file with its content, a link with its
// target, a folder with what is in it.
QMap<QByteArray, QByteArray> Snapshot(const QByteArray& folder);

// The arguments of /bin/sh that run `program` with `arguments` (bytes as they are) from
// `folder` (none: where the test runs).
QStringList ShellArguments(const QString& program, const QList<QByteArray>& arguments,
                           const QByteArray& folder = QByteArray());

} // namespace ByteNames
