#pragma once
// A data file's bytes and the document they load into.
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"

#include <QByteArray>

inline void PutLe16(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

inline int Le16(const QByteArray& bytes, int at) {
    return std::int16_t(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// Everything an open or a save may change, to prove that a refused one changed nothing.
struct DocumentState {
    DataFileHeader main = Codeplug::DataHeaderMain;
    DataFileHeader saved = Codeplug::DataHeaderSaved;
    ChannelTableArray table = Codeplug::ChannelTable;
    ChannelTableArray tableSaved = Codeplug::ChannelTableSaved;
    QString model = ModMain::ModelCode;
    Integer band = ModMain::BandIndex;
    QString bandText = ModMain::BandText;
    double rxHigh = ModMain::RxBandHigh[0];
    bool untitled = ModPreFile::IsUntitled;
    bool operator==(const DocumentState&) const = default;
};
