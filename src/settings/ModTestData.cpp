#include "settings/ModTestData.h"

#include "platform/ProgramFolder.h"

#include <QFile>

namespace ModTestData {

void InitTestMode() {
    TestDataRecord.fill(0);
    TestDataStart = TestDataRecord;
    FactoryMode = 0;
    QFile file(ProgramFolder::file(QStringLiteral("\\TestData.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // One byte a character; blanks go before the cut at the first NUL, as the marker was written.
    QString text = QString::fromLatin1(file.read(128));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    if (text == QLatin1String(kFactoryMarkerText))
        FactoryMode = -1;
}

} // namespace ModTestData
