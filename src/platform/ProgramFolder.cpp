#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {
namespace {
QString& overridden() {
    static QString folder;
    return folder;
}
} // namespace

QString path() {
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

QString file(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir(path()).filePath(rel);
}

void setPath(const QString& folder) {
    overridden() = folder;
}

} // namespace ProgramFolder
