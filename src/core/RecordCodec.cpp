/*
 * Converts codeplug records to their byte layout and back. ByteWriter appends to a caller's
 * QByteArray. ByteReader walks a byte view with a cursor that keeps moving past the end and gives
 * zero bytes and NUL characters there, so short input still fills every field. Each record type
 * has a write and a read overload that visit the same fields in the same order, width and byte
 * order. Composite records call their parts' overloads, so the layout is simply the order of these
 * calls. The helpers at the end run one writer or reader over a single value, or over the header
 * and then the channel table.
 */
#include "core/RecordCodec.h"

#include <algorithm>

namespace RecordCodec {

// ---------------------------------------------------------------- primitives
void ByteWriter::integer(Integer value) {
    // Integers are two bytes, low byte first. A negative value goes out as its 16-bit
    // two's-complement pattern, so -1 is written as FF FF.
    wordLowFirst(static_cast<std::uint16_t>(value));
}

void ByteWriter::byte(Byte value) {
    out_.append(static_cast<char>(value));
}

void ByteWriter::wordHighFirst(std::uint16_t value) {
    // High byte first: 0x1234 is written as 12 34, the reverse of wordLowFirst.
    byte(static_cast<Byte>(value >> 8));
    byte(static_cast<Byte>(value & 0xFF));
}

void ByteWriter::wordLowFirst(std::uint16_t value) {
    byte(static_cast<Byte>(value & 0xFF));
    byte(static_cast<Byte>(value >> 8));
}

void ByteWriter::text(const QString& value, int length) {
    // The text is first passed through FixedText with the field length, then written as one
    // Latin-1 byte per character.
    out_.append(FixedText(value, length).toLatin1());
}

Byte ByteReader::byte() {
    // A read past the end gives 0 but still moves the cursor, so later fields stay at their
    // offsets and read as zero.
    const Byte b = pos_ < data_.size() ? static_cast<Byte>(data_[pos_]) : 0;
    ++pos_;
    return b;
}

std::uint16_t ByteReader::wordHighFirst() {
    // The high byte goes into its own variable because the two operands of | are unsequenced.
    // Reading both inside one expression could swap the bytes.
    const Byte high = byte();
    return static_cast<std::uint16_t>((high << 8) | byte());
}

std::uint16_t ByteReader::wordLowFirst() {
    const Byte low = byte();
    // The low byte is held first for the same reason, so 34 12 is read as 0x1234.
    return static_cast<std::uint16_t>(low | (byte() << 8));
}

Integer ByteReader::integer() {
    // This mirrors ByteWriter::integer: two bytes, low byte first, then cast to Integer.
    return static_cast<Integer>(wordLowFirst());
}

QString ByteReader::text(int length) {
    // Each byte is the character of its code (Latin-1); past the end the text is NULs. A data
    // file is read as thousands of texts: made at once, not a character at a time.
    if (length <= 0)
        return QString();
    // held is the number of bytes that remain, clamped to 0..length. With 3 bytes left and length
    // 5, held is 3 and the text gets 2 NULs.
    const qsizetype held = std::clamp<qsizetype>(data_.size() - pos_, 0, length);
    // With nothing held, the pointer stays at the start of the data, so no position past the end
    // is formed.
    QString s = QString::fromLatin1(data_.data() + (held > 0 ? pos_ : 0), held);
    s.resize(length, QChar(0));
    // The cursor moves by the full field length even when the data ran short.
    pos_ += length;
    return s;
}

// ---------------------------------------------------------------- channel
void write(ByteWriter& w, const ChannelRecord& c) {
    // The order of these calls is the record's byte layout, and read below must visit the same
    // fields in the same order.
    w.integer(c.ChannelNo);
    w.integer(c.Used);
    w.integer(c.ScanAdd);
    // Frequencies are written in their stored digit form, nine characters each, not as numbers.
    w.text(c.RxFreq, 9);
    w.text(c.OffsetFreq, 9);
    // These are twenty-one two-byte integers in a fixed order, and the list in read must match it
    // name for name.
    for (Integer v : {c.Direction, c.StepIndex,  c.Power,      c.Talkaround, c.TxInhibit,     c.Reverse,
                      c.Bandwidth, c.EncodeType, c.DecodeType, c.DtmfIndex,  c.EncodeCtcss,   c.DecodeCtcss,
                      c.EncodeDcs, c.DecodeDcs,  c.BusyLock,   c.DtmfPttId,  c.FiveTonePttId, c.SquelchMode,
                      c.OptSignal, c.TwoToneNo,  c.FiveToneNo})
        w.integer(v);
    w.text(c.Name, 5);
    w.integer(c.CustomCtcss);
    w.bytes(c.Reserved);
}

void read(ByteReader& r, ChannelRecord& c) {
    // This mirrors the channel write: each field is read at the width it was written with.
    c.ChannelNo = r.integer();
    c.Used = r.integer();
    c.ScanAdd = r.integer();
    c.RxFreq = r.text(9);
    c.OffsetFreq = r.text(9);
    // Pointers into the record let one loop assign the fields in the order they were written.
    for (Integer* v :
         {&c.Direction, &c.StepIndex,  &c.Power,      &c.Talkaround, &c.TxInhibit,     &c.Reverse,
          &c.Bandwidth, &c.EncodeType, &c.DecodeType, &c.DtmfIndex,  &c.EncodeCtcss,   &c.DecodeCtcss,
          &c.EncodeDcs, &c.DecodeDcs,  &c.BusyLock,   &c.DtmfPttId,  &c.FiveTonePttId, &c.SquelchMode,
          &c.OptSignal, &c.TwoToneNo,  &c.FiveToneNo})
        *v = r.integer();
    c.Name = r.text(5);
    c.CustomCtcss = r.integer();
    r.bytes(c.Reserved);
}

// ---------------------------------------------------------------- DTMF
void write(ByteWriter& w, const DtmfCodeEntry& e) {
    // A DTMF code is 24 characters followed by its two-byte length.
    w.text(e.DtmfCode, 24);
    w.integer(e.DtmfCodeLength);
}
void read(ByteReader& r, DtmfCodeEntry& e) {
    e.DtmfCode = r.text(24);
    e.DtmfCodeLength = r.integer();
}
void write(ByteWriter& w, const DtmfShortCode& e) {
    w.text(e.Code, 14);
    w.integer(e.CodeLength);
}
void read(ByteReader& r, DtmfShortCode& e) {
    e.Code = r.text(14);
    e.CodeLength = r.integer();
}

void write(ByteWriter& w, const DtmfData& d) {
    // The five code groups are written by their own overloads before the scalar fields, and read
    // back in the same order.
    write(w, d.CodeMemory);
    write(w, d.PttIdBegin);
    write(w, d.PttIdEnd);
    write(w, d.KillCode);
    write(w, d.StunCode);
    for (Integer v : {d.AniMode, d.SendTimeIndex, d.PttIdMode, d.OwnIdLength})
        w.integer(v);
    w.text(d.OwnId, 5);
    for (Integer v : {d.SeparatorDigit, d.GroupDigit, d.DecodeResponse, d.FirstDigitDelay, d.PreSendDelay,
                      d.ResetTime, d.PostSendDelay, d.PauseTime, d.SideTone})
        w.integer(v);
}
void read(ByteReader& r, DtmfData& d) {
    read(r, d.CodeMemory);
    read(r, d.PttIdBegin);
    read(r, d.PttIdEnd);
    read(r, d.KillCode);
    read(r, d.StunCode);
    for (Integer* v : {&d.AniMode, &d.SendTimeIndex, &d.PttIdMode, &d.OwnIdLength})
        *v = r.integer();
    d.OwnId = r.text(5);
    for (Integer* v : {&d.SeparatorDigit, &d.GroupDigit, &d.DecodeResponse, &d.FirstDigitDelay,
                       &d.PreSendDelay, &d.ResetTime, &d.PostSendDelay, &d.PauseTime, &d.SideTone})
        *v = r.integer();
}

// ---------------------------------------------------------------- 2-tone
void write(ByteWriter& w, const TwoToneEncodeEntry& e) {
    w.integer(e.EmptyFlag);
    // An entry's counts and tones go out high byte first, unlike the low-first EmptyFlag before
    // them.
    for (std::uint16_t v : {e.Count1, e.Count2, e.Tone1, e.Tone2})
        w.wordHighFirst(v);
    w.text(e.Name, 7);
}
void read(ByteReader& r, TwoToneEncodeEntry& e) {
    e.EmptyFlag = r.integer();
    for (std::uint16_t* v : {&e.Count1, &e.Count2, &e.Tone1, &e.Tone2})
        *v = r.wordHighFirst();
    e.Name = r.text(7);
}

void write(ByteWriter& w, const TwoToneData& t) {
    // TwoToneData mixes byte orders: the sequence tones and counts are high byte first, while
    // tones A-D are low byte first. Each read must use the matching order for its field.
    w.wordHighFirst(t.SeqTone1);
    w.wordHighFirst(t.SeqTone2);
    // SequenceIndex and the timing values are single bytes placed between the words.
    w.byte(t.SequenceIndex);
    w.wordHighFirst(t.SeqCount1);
    w.wordHighFirst(t.SeqCount2);
    for (Byte b : {t.TimeTenths4, t.DecodeResponse, t.SideTone})
        w.byte(b);
    for (std::uint16_t v : {t.ToneA, t.ToneB, t.ToneC, t.ToneD})
        w.wordLowFirst(v);
    for (Byte b : {t.TimeTenths1, t.TimeTenths2, t.TimeTenths3, t.StepHundreds})
        w.byte(b);
    write(w, t.Entries);
}
void read(ByteReader& r, TwoToneData& t) {
    t.SeqTone1 = r.wordHighFirst();
    t.SeqTone2 = r.wordHighFirst();
    t.SequenceIndex = r.byte();
    t.SeqCount1 = r.wordHighFirst();
    t.SeqCount2 = r.wordHighFirst();
    for (Byte* b : {&t.TimeTenths4, &t.DecodeResponse, &t.SideTone})
        *b = r.byte();
    for (std::uint16_t* v : {&t.ToneA, &t.ToneB, &t.ToneC, &t.ToneD})
        *v = r.wordLowFirst();
    for (Byte* b : {&t.TimeTenths1, &t.TimeTenths2, &t.TimeTenths3, &t.StepHundreds})
        *b = r.byte();
    read(r, t.Entries);
}

// ---------------------------------------------------------------- 5-tone
void write(ByteWriter& w, const FiveToneSpecialRecord& s) {
    // A special record starts with three single bytes, then the 12-character code and the
    // 7-character name.
    for (Byte b : {s.FunctionType, s.ResponseOption, s.CodeLength})
        w.byte(b);
    w.text(s.Code, 12);
    w.text(s.Name, 7);
}
void read(ByteReader& r, FiveToneSpecialRecord& s) {
    for (Byte* b : {&s.FunctionType, &s.ResponseOption, &s.CodeLength})
        *b = r.byte();
    s.Code = r.text(12);
    s.Name = r.text(7);
}

void write(ByteWriter& w, const FiveToneCodeEntry& e) {
    w.integer(e.EmptyFlag);
    // After the two-byte empty flag come four single bytes, then a 40-character code and a
    // 7-character name.
    for (Byte b : {e.Reserved2, e.StandardIndex, e.CodeLength, e.TonePeriod})
        w.byte(b);
    w.text(e.Code, 40);
    w.text(e.Name, 7);
}
void read(ByteReader& r, FiveToneCodeEntry& e) {
    e.EmptyFlag = r.integer();
    for (Byte* b : {&e.Reserved2, &e.StandardIndex, &e.CodeLength, &e.TonePeriod})
        *b = r.byte();
    e.Code = r.text(40);
    e.Name = r.text(7);
}

void write(ByteWriter& w, const FiveToneData& f) {
    // Five single bytes come first, then the 6-character own ID, four more bytes and five two-byte
    // integers, all before the nested lists.
    for (Byte b : {f.Reserved0, f.DecodeResponse, f.StandardIndex, f.OwnIdLength, f.TonePeriod})
        w.byte(b);
    w.text(f.OwnId, 6);
    for (Byte b : {f.Timing5, f.Timing4, f.Timing6, f.Value7})
        w.byte(b);
    for (Integer v : {f.FirstToneDelay, f.PauseTime, f.PauseCodeDigit, f.SideTone, f.SeparatorDigit})
        w.integer(v);
    // The nested lists go in this order: special records, PTT ID begin, PTT ID end, then the
    // codes.
    write(w, f.SpecialRecords);
    write(w, f.PttIdBegin);
    write(w, f.PttIdEnd);
    write(w, f.Codes);
}
void read(ByteReader& r, FiveToneData& f) {
    for (Byte* b : {&f.Reserved0, &f.DecodeResponse, &f.StandardIndex, &f.OwnIdLength, &f.TonePeriod})
        *b = r.byte();
    f.OwnId = r.text(6);
    for (Byte* b : {&f.Timing5, &f.Timing4, &f.Timing6, &f.Value7})
        *b = r.byte();
    for (Integer* v : {&f.FirstToneDelay, &f.PauseTime, &f.PauseCodeDigit, &f.SideTone, &f.SeparatorDigit})
        *v = r.integer();
    read(r, f.SpecialRecords);
    read(r, f.PttIdBegin);
    read(r, f.PttIdEnd);
    read(r, f.Codes);
}

// ---------------------------------------------------------------- options, scan, alert
void write(ByteWriter& w, const OptionsRecord& o) {
    // Options are two-byte integers. The two key-code arrays are written element by element, in
    // array order, between the named groups.
    for (Integer v : {o.KeyBeep, o.FreqStepIndex, o.DisplayModeA, o.DisplayModeB, o.SquelchLevelA,
                      o.SquelchLevelB, o.SpeakerVolume, o.PowerOnPasswordOn})
        w.integer(v);
    w.text(o.PowerOnPassword, 6);
    for (Integer v : {o.ScanMethod, o.ScanResumeTime, o.AutoPowerOn, o.MainSubDirection, o.ChannelOption,
                      o.BacklightLevel, o.TimeOutTimer, o.AutoPowerOff, o.PilotTone, o.ScreenDirection,
                      o.MicKeyBrightness, o.SpeakerSwitch})
        w.integer(v);
    // Every element of the array is written, so the array's length is part of the layout.
    for (Integer v : o.ShortcutKeyCodes)
        w.integer(v);
    for (Integer v : {o.TailEliminationMode, o.TailEliminationFreq, o.KnobMode, o.TrfEnable, o.PowerOnReset,
                      o.NormalChannelStore, o.ChannelLock, o.SqlKeyFunction})
        w.integer(v);
    for (Integer v : o.ModeKeyCodes)
        w.integer(v);
    // The option channel numbers and VFO memories alternate: A side first, then B side.
    for (Integer v : {o.OptionChannelNo1, o.VfoMemoryA, o.OptionChannelNo2, o.VfoMemoryB})
        w.integer(v);
    w.text(o.PowerOnText, 8);
    w.bytes(o.OptionsReserved);
}
void read(ByteReader& r, OptionsRecord& o) {
    for (Integer* v : {&o.KeyBeep, &o.FreqStepIndex, &o.DisplayModeA, &o.DisplayModeB, &o.SquelchLevelA,
                       &o.SquelchLevelB, &o.SpeakerVolume, &o.PowerOnPasswordOn})
        *v = r.integer();
    o.PowerOnPassword = r.text(6);
    for (Integer* v : {&o.ScanMethod, &o.ScanResumeTime, &o.AutoPowerOn, &o.MainSubDirection,
                       &o.ChannelOption, &o.BacklightLevel, &o.TimeOutTimer, &o.AutoPowerOff, &o.PilotTone,
                       &o.ScreenDirection, &o.MicKeyBrightness, &o.SpeakerSwitch})
        *v = r.integer();
    for (Integer& v : o.ShortcutKeyCodes)
        v = r.integer();
    for (Integer* v : {&o.TailEliminationMode, &o.TailEliminationFreq, &o.KnobMode, &o.TrfEnable,
                       &o.PowerOnReset, &o.NormalChannelStore, &o.ChannelLock, &o.SqlKeyFunction})
        *v = r.integer();
    for (Integer& v : o.ModeKeyCodes)
        v = r.integer();
    for (Integer* v : {&o.OptionChannelNo1, &o.VfoMemoryA, &o.OptionChannelNo2, &o.VfoMemoryB})
        *v = r.integer();
    o.PowerOnText = r.text(8);
    r.bytes(o.OptionsReserved);
}

void write(ByteWriter& w, const ScanRecord& s) {
    // Each scan field is one byte, including the ones named only by their position.
    for (Byte b :
         {s.ScanMode, s.PriorityMode, s.RevertChannel, s.LookBackTimeA, s.LookBackTimeB, s.RxResumeDelay,
          s.TxResumeDelay, s.Byte7, s.ScanEntryTone, s.Byte9, s.Byte10, s.Priority1Group1, s.Byte12,
          s.Priority2Group1, s.Priority1Group2, s.Priority2Group2, s.Priority1Group3, s.Priority2Group3})
        w.byte(b);
}
void read(ByteReader& r, ScanRecord& s) {
    for (Byte* b : {&s.ScanMode, &s.PriorityMode, &s.RevertChannel, &s.LookBackTimeA, &s.LookBackTimeB,
                    &s.RxResumeDelay, &s.TxResumeDelay, &s.Byte7, &s.ScanEntryTone, &s.Byte9, &s.Byte10,
                    &s.Priority1Group1, &s.Byte12, &s.Priority2Group1, &s.Priority1Group2, &s.Priority2Group2,
                    &s.Priority1Group3, &s.Priority2Group3})
        *b = r.byte();
}

void write(ByteWriter& w, const AlertRecord& a) {
    for (Byte b : {a.AlarmType, a.AlarmIdType, a.AlarmIdCode, a.AlarmTime, a.AlarmTxTime, a.AlarmRxTime,
                   a.AlarmChannelSelect, a.EmergencyChannel, a.AlarmCycle, a.LoneWorkerAutoDetect,
                   a.PreAlertTime, a.LoneWorkerTime})
        w.byte(b);
}
void read(ByteReader& r, AlertRecord& a) {
    for (Byte* b : {&a.AlarmType, &a.AlarmIdType, &a.AlarmIdCode, &a.AlarmTime, &a.AlarmTxTime,
                    &a.AlarmRxTime, &a.AlarmChannelSelect, &a.EmergencyChannel, &a.AlarmCycle,
                    &a.LoneWorkerAutoDetect, &a.PreAlertTime, &a.LoneWorkerTime})
        *b = r.byte();
}

void write(ByteWriter& w, const SettingsRecord& s) {
    // Settings groups are written in this order: DTMF, 2-tone, 5-tone, options, scan, alert.
    write(w, s.Dtmf);
    write(w, s.TwoTone);
    write(w, s.FiveTone);
    write(w, s.Options);
    write(w, s.Scan);
    write(w, s.Alert);
}

void read(ByteReader& r, SettingsRecord& s) {
    read(r, s.Dtmf);
    read(r, s.TwoTone);
    read(r, s.FiveTone);
    read(r, s.Options);
    read(r, s.Scan);
    read(r, s.Alert);
}

// ---------------------------------------------------------------- rest of the header
void write(ByteWriter& w, const FmChannelEntry& e) {
    w.integer(e.FmNo);
    w.integer(e.InUse);
    // The FM frequency is stored as its eight-digit text.
    w.text(e.FmFreq, 8);
    w.integer(e.FmScan);
}

void read(ByteReader& r, FmChannelEntry& e) {
    e.FmNo = r.integer();
    e.InUse = r.integer();
    e.FmFreq = r.text(8);
    e.FmScan = r.integer();
}

void write(ByteWriter& w, const BookEntry& e) {
    w.integer(e.BookNo);
    w.text(e.CallId, 5);
    w.text(e.BookName, 7);
}

void read(ByteReader& r, BookEntry& e) {
    e.BookNo = r.integer();
    e.CallId = r.text(5);
    e.BookName = r.text(7);
}

void write(ByteWriter& w, const ToneTipItem& t) {
    // Each tone is a frequency and a length, two bytes each, followed by the repeat count and the
    // interval.
    for (const ToneTipTone& tone : t.Tones) {
        w.integer(tone.Frequency);
        w.integer(tone.Length);
    }
    w.integer(t.RecycleTimes);
    w.integer(t.InterTime);
}

void read(ByteReader& r, ToneTipItem& t) {
    for (ToneTipTone& tone : t.Tones) {
        tone.Frequency = r.integer();
        tone.Length = r.integer();
    }
    t.RecycleTimes = r.integer();
    t.InterTime = r.integer();
}

void write(ByteWriter& w, const DataFileHeader& h) {
    // The header begins with the 8-character model code, the band index and the 4-character
    // version, then the settings block.
    w.text(h.ModelCode, 8);
    w.integer(h.BandIndex);
    w.text(h.Version, 4);
    write(w, h.Settings);
    // ChannelCount comes after the settings and before the FM list, the contacts and the tone
    // tips.
    w.integer(h.ChannelCount);
    w.integer(h.Reserved);
    write(w, h.FmChannels);
    write(w, h.Contacts);
    write(w, h.ToneTips);
}

void read(ByteReader& r, DataFileHeader& h) {
    h.ModelCode = r.text(8);
    h.BandIndex = r.integer();
    h.Version = r.text(4);
    read(r, h.Settings);
    h.ChannelCount = r.integer();
    h.Reserved = r.integer();
    read(r, h.FmChannels);
    read(r, h.Contacts);
    read(r, h.ToneTips);
}

// ---------------------------------------------------------------- whole encodings
namespace {
template <typename T> QByteArray encodeValue(const T& value, int size) {
    QByteArray out;
    // The size only reserves capacity; the bytes actually written decide the length.
    out.reserve(size);
    ByteWriter w(out);
    write(w, value);
    return out;
}
template <typename T> T decodeValue(QByteArrayView bytes) {
    // read then fills the fields, leaving zeros and NULs wherever the input runs short.
    T value;
    ByteReader r(bytes);
    read(r, value);
    return value;
}
} // namespace

QByteArray encodeChannel(const ChannelRecord& record) {
    return encodeValue(record, kChannelRecordSize);
}

ChannelRecord decodeChannel(QByteArrayView bytes) {
    // Shorter input is not rejected: missing bytes read as zero and missing text characters as
    // NUL.
    return decodeValue<ChannelRecord>(bytes);
}

QByteArray encodeHeader(const DataFileHeader& header) {
    // Only the header is encoded here; the channel table is not part of it.
    return encodeValue(header, kDataFileHeaderSize);
}

QByteArray encodeContactBook(const ContactBook& book) {
    return encodeValue(book, kContactBookSize);
}

ContactBook decodeContactBook(QByteArrayView bytes) {
    return decodeValue<ContactBook>(bytes);
}

QByteArray encodeDataFile(const DataFileHeader& header, const ChannelTableArray& channels) {
    QByteArray out;
    // The header is written first and the channel table straight after it, in one continuous
    // buffer.
    out.reserve(kDataFileSize);
    ByteWriter w(out);
    write(w, header);
    write(w, channels);
    return out;
}

bool decodeDataFile(QByteArrayView bytes, DataFileHeader& header, ChannelTableArray& channels) {
    // Any size other than exactly kDataFileSize is rejected before header and channels are
    // touched, so on false both keep their earlier contents.
    if (bytes.size() != kDataFileSize)
        return false;
    ByteReader r(bytes);
    read(r, header);
    // The table is read from where the header ended, so the header's own layout fixes that offset.
    read(r, channels);
    return true;
}

} // namespace RecordCodec
