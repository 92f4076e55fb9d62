#pragma once
// A data file's bytes and the document they load into.
#include "core/Codeplug.h"
#include "core/CodeplugDocument.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"

#include <QByteArray>

inline void PutLe16(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Where the record of the given index (from 0) starts in a data file: after the 10,636 bytes
// of the header, 173 bytes each.
inline int RecordAt(int index) {
    return 10636 + 173 * index;
}

inline int Le16(const QByteArray& bytes, int at) {
    return std::int16_t(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// Everything an open or a save may change, to prove that a refused one changed nothing. The
// file's name is the caller's: File > Open sets it before and puts it back after a refusal.
struct DocumentState {
    CodeplugDocument::Working working = CodeplugDocument::CaptureWorking();
    CodeplugDocument::Origin origin = CodeplugDocument::CaptureOrigin();
    bool operator==(const DocumentState& other) const {
        CodeplugDocument::Origin named = other.origin;
        named.DataFileName = origin.DataFileName;
        return working == other.working && origin == named;
    }
};
