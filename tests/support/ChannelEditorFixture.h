#pragma once
// The channel editor in tests: documents of chosen channels, in English, in the wide band. A
// test class derives from ChannelEditorTestCase and calls StartTest from its init.
#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "support/BandFixture.h"
#include "support/TempProgramFolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <utility>

class ChannelEditorTestCase : public QObject {
protected:
    TempProgramFolder Folder;

    void StartTest() {
        UseBand(1);
        ModMain::LanguageIndex = 1;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\english.ini");
    }

    // A document holding the given channels (number, RX MHz) in this order, and the three
    // special channels behind them.
    static void MakeDocument(const QList<std::pair<int, QString>>& channels, bool specials = true) {
        using namespace Codeplug;
        DataHeaderMain = DataFileHeader{};
        ChannelTable = ChannelTableArray{};
        ChannelCount = 0;
        for (const auto& [no, rx] : channels)
            ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(Integer(no), rx));
        if (specials)
            for (int no : {201, 202, 203})
                ModFreDataFun::AppendChannel(
                    ModFreDataFun::MakeChannelRecord(Integer(no), QStringLiteral("476.5")));
        DataHeaderSaved = DataHeaderMain;
        ChannelTableSaved = ChannelTable;
    }

    static ChannelRecord& Channel(int no) {
        using namespace Codeplug;
        for (int i = 0; i < ChannelCount; ++i)
            if (ChannelTable[i].ChannelNo == no)
                return ChannelTable[i];
        qFatal("channel %d missing", no);
    }

    static QList<int> Numbers() {
        using namespace Codeplug;
        QList<int> n;
        for (int i = 0; i < ChannelCount; ++i)
            n << ChannelTable[i].ChannelNo;
        return n;
    }
};
