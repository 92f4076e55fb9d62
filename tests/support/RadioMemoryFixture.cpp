#include "support/RadioMemoryFixture.h"

#include "link/ModComm.h"

namespace {

struct Slot {
    int channel;
    QByteArray bytes; // 32 bytes
};

QByteArray slot(const char* rx, const char* tx, std::initializer_list<int> bytes9to23, const char* name,
                int customLow, int customHigh) {
    QByteArray s(32, 0);
    s.replace(0, 4, QByteArray::fromHex(rx));
    s.replace(4, 4, QByteArray::fromHex(tx));
    int i = 9;
    for (int b : bytes9to23)
        s[i++] = char(b);
    s.replace(25, 5, QByteArray(name).leftJustified(5, ' '));
    s[30] = char(customLow);
    s[31] = char(customHigh);
    return s;
}

// Bytes 9..23: direction/power/talkaround, inhibit/reverse/bandwidth, types/DTMF entry,
// decode CTCSS, encode CTCSS, decode DCS (2), encode DCS (2), busy lock, PTT IDs, squelch,
// signalling, 2-tone entry, 5-tone entry; byte 24 stays 0.
const QList<Slot>& memorySlots() {
    static const QList<Slot> list{
        // Power 3, bandwidth 3, both tone types 3, DTMF entry 15, CTCSS 60 and 255, DCS 1500
        // and 0xFFFF, busy lock 7, both PTT IDs 15, squelch 9, signalling 9, entries 32, 255.
        {1, slot("47612500", "00000000",
                 {0x0C, 0x0C, 0xFF, 60, 255, 0xDC, 0x05, 0xFF, 0xFF, 7, 0xFF, 9, 9, 32, 255}, "A", 0, 0)},
        // CTCSS on both sides with indexes 52 and 200; DCS 1024 and 0x8000; 2-tone (never
        // offered) with squelch 2; reverse and talkaround both set; TX given directly.
        {2,
         slot("47625000", "47700000",
              {0x83, 0x02, 0x05, 52, 200, 0x00, 0x04, 0x00, 0x80, 3, 0x04, 2, 2, 5, 7}, "B-2", 0xFF, 0xFF)},
        // DCS on both sides, 1030 and 0xFFFE; DTMF with entry 15 and squelch 4; busy lock 3.
        {3, slot("47637500", "00050000",
                 {0x09, 0x01, 0xFA, 0, 0, 0x06, 0x04, 0xFE, 0xFF, 3, 0x04, 4, 1, 0, 0}, "CH 3", 0x10, 0x27)},
        // 5-tone entry 100, squelch 255, an offset past 90 MHz.
        {100,
         slot("47650000", "09500000",
              {0x09, 0x04, 0x00, 0, 0, 0x11, 0x00, 0x11, 0x00, 0, 0x40, 255, 3, 0, 100}, "", 0xCF, 0x09)},
        // The custom tone chosen with tone 0; direction off while an offset is stored.
        {200, slot("47787500", "00500000", {0x00, 0x00, 0x05, 51, 51, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, "ZZZZZ",
                   0, 0)},
        {201, slot("47600000", "00000000", {0x00, 0x00, 0x00, 0, 0, 0x11, 0, 0x11, 0, 0, 0, 0, 0, 0, 0}, "",
                   0xCF, 0x09)},
        {202,
         slot("47700000", "00000000",
              {0x0C, 0x0C, 0x0F, 99, 99, 0xFF, 0x7F, 0, 0x08, 9, 0x99, 99, 99, 99, 99}, "V2", 0x34, 0x12)},
        // RT: its direction is 3 exactly when its TX bytes are a number.
        {203, slot("47800000", "47600000",
                   {0x8F, 0x0F, 0x33, 77, 88, 0x00, 0x02, 0x00, 0x02, 2, 0x33, 3, 2, 1, 0}, "RT", 0, 0)},
    };
    return list;
}

} // namespace

QList<int> RadioMemoryChannels() {
    QList<int> numbers;
    for (const Slot& s : memorySlots())
        if (s.channel <= 200)
            numbers << s.channel;
    return numbers;
}

QByteArray RadioMemoryOutsideLists() {
    QByteArray memory(0x4000, char(0xFF));
    // What a write sends besides the slots of the channels present: zero where no field is.
    memory.replace(0x1900, 0x90, QByteArray(0x90, 0));
    memory.replace(0x3200, 0xA0, QByteArray(0xA0, 0));
    for (const Slot& s : memorySlots()) {
        memory.replace(ModComm::SlotAddress(s.channel), 32, s.bytes);
        if (s.channel <= 200) {
            const int byte = (s.channel - 1) / 8;
            const char bit = char(1 << ((s.channel - 1) % 8));
            memory[0x1940 + byte] = char(memory[0x1940 + byte] | bit);
            if (s.channel % 2)
                memory[0x1960 + byte] = char(memory[0x1960 + byte] | bit);
        }
    }
    memory.replace(0x1980, 7, "HI-5   ");
    // Options 0x3200..0x321A: every list byte past its list (0x3203 is reserved); key codes
    // 1, 9, 17 and 40 for the four shortcut keys, neither offered there.
    const QByteArray singles =
        QByteArray::fromHex("FF FF FF 00 C8 0A 00 07 09 05 02 03 04 FF C8 FF 09 05 40 07"
                            "01 09 11 28 06 05 E2");
    memory.replace(0x3200, int(singles.size()), singles);
    memory[0x321B] = char(0x3F);
    memory.replace(0x3240, 4, "1234");
    for (int i = 0; i < 12; ++i)
        memory[0x3250 + i] = char(30 + i);
    memory[0x3260] = char(250);
    memory[0x3261] = char(7);
    memory[0x3267] = char(199);
    memory[0x3268] = char(255);
    return memory;
}
