/*
 * Keeps the radio's 32 test values and the factory-mode flag. InitTestMode clears the values and
 * sets FactoryMode to -1 only when TestData.ini in the settings folder holds the marker text. The
 * .ted helpers move the values to and from a 128-byte file, four bytes per value with the least
 * significant byte first.
 */
#include "settings/ModTestData.h"

#include "core/ModShowFreFun.h"
#include "platform/ProgramFolder.h"

#include "platform/SafeFile.h"
#include <QFile>

namespace ModTestData {

void InitTestMode() {
    TestDataRecord.fill(0);
    FactoryMode = 0;
    // A missing or unreadable file leaves FactoryMode at 0.
    QFile file(ProgramFolder::settingsFile(QStringLiteral("\\TestData.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // One byte a character; blanks go before the cut at the first NUL, as the marker was written.
    const QString text = ModShowFreFun::FixStrToText(QString::fromLatin1(file.read(128)));
    if (text == QLatin1String(kFactoryMarkerText))
        FactoryMode = -1;
}

// 32 values of 4 bytes fill exactly kTedFileSize. For example, -2 is stored as FE FF FF FF at
// bytes 4*i to 4*i+3.
QByteArray EncodeTed(const TestValues& values) {
    QByteArray bytes(kTedFileSize, '\0');
    for (int i = 0; i < 32; ++i) {
        const auto v = std::uint32_t(values[i]);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = char((v >> (8 * b)) & 0xFF);
    }
    return bytes;
}

TestValues DecodeTed(const QByteArray& bytes) {
    TestValues values{};
    for (int i = 0; i < 32; ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= std::uint32_t(std::uint8_t(bytes[4 * i + b])) << (8 * b);
        // Casting back from unsigned restores the sign, so FE FF FF FF reads as -2 again.
        values[i] = std::int32_t(v);
    }
    return values;
}

TedResult LoadTedFile(const QString& fileName, TestValues& record, QString* reason) {
    QFile file(fileName);
    const auto cannotRead = [&] {
        if (reason)
            *reason = file.errorString();
        return TedResult::CannotRead;
    };
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead();
    // Only the first 128 bytes are read, so a longer file is accepted and its tail is ignored.
    const QByteArray bytes = file.read(kTedFileSize);
    if (file.error() != QFileDevice::NoError)
        return cannotRead();
    if (bytes.size() < kTedFileSize)
        return TedResult::TooShort;
    // record is written only after the read and size checks pass, so a short or unreadable file
    // leaves it untouched.
    record = DecodeTed(bytes);
    TedFileName = fileName;
    return TedResult::Ok;
}

TedResult SaveTedFile(const QString& fileName, const TestValues& record, QString* reason) {
    if (!SafeFile::writeAtStart(fileName, EncodeTed(record), reason))
        return TedResult::CannotWrite;
    TedFileName = fileName;
    return TedResult::Ok;
}

} // namespace ModTestData
