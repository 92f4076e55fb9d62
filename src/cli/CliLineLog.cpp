#include "cli/CliLineLog.h"

#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"
#include "formats/csv/CsvTokenizer.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace CliTerminal;

namespace CliLineLog {

const QStringList& Columns() {
    static const QStringList columns{"time", "port",   "model",  "serial",  "firmware",
                                     "file", "sha256", "result", "seconds", "message"};
    return columns;
}

namespace {
QString cannotWrite(const QString& path, const QString& reason) {
    return ModFunLang::GetLangText(7443).arg(path, ModFunLang::SystemReason(reason));
}

// A row of one line of printable text: a serial number or a message from a radio holds no
// control character that a reader of the log would get raw.
QByteArray record(const QStringList& fields) {
    QStringList shown;
    for (const QString& field : fields)
        shown << ModShowFreFun::EscapeControls(QString(field)
                                                   .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                                   .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QString text;
    CsvTokenizer::AppendRecord(text, shown);
    return text.toUtf8();
}
} // namespace

bool Log::open(const QString& path, QString& error, const QStringList& more, bool secret) {
    const QByteArray header = record(Columns() + more);
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        error = ModFunLang::GetLangText(7444).arg(path);
        return false;
    }
    if (secret && file.exists() &&
        (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther))) {
        error = ModFunLang::GetLangText(7319).arg(path);
        return false;
    }
    QString reason;
    if (secret && !SafeFile::createOwnerOnly(path, &reason)) {
        error = cannotWrite(path, reason);
        return false;
    }
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            error = ModFunLang::GetLangText(7445).arg(path, ModFunLang::SystemReason(file.errorString()));
            return false;
        }
        QByteArray first = file.readLine(4096);
        // A spreadsheet that saved the log again may have put a byte-order mark before it;
        // rows appended after it need none.
        if (first.startsWith("\xEF\xBB\xBF"))
            first.remove(0, 3);
        // A row cut short by a power cut is ended, so the next row starts on its own line.
        const bool ended = first.isEmpty() || (file.seek(file.size() - 1) && file.read(1) == "\n");
        file.close();
        const auto bare = [](QByteArray line) {
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            return line;
        };
        if (!first.isEmpty() && bare(first) != bare(header)) {
            error = ModFunLang::GetLangText(7446).arg(path, QString::fromUtf8(bare(header)));
            return false;
        }
        m_path = path;
        if (!first.isEmpty())
            return ended || write("\r\n", error);
    }
    m_path = path;
    if (!write(header, error)) {
        m_path.clear();
        return false;
    }
    // A new log's name is kept through a power cut once its folder is synced.
    if (!SafeFile::syncFolder(path, &reason)) {
        error = cannotWrite(path, reason);
        m_path.clear();
        return false;
    }
    return true;
}

bool Log::append(const QStringList& row, QString& error) {
    return write(record(row), error);
}

bool Log::write(const QByteArray& bytes, QString& error) {
    QFile file(m_path);
    // One write in append mode: rows of several runs on one log never mix.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    if (!written)
        error = cannotWrite(m_path, file.errorString());
    return written;
}

} // namespace CliLineLog
