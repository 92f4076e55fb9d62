#include "formats/csv/ChannelCsvRows.h"

#include "core/ChannelRules.h"
#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"

#include <algorithm>
#include <cmath>

namespace ChannelCsv {
namespace {

// "; a spreadsheet may have made a number or a date of it ...", after a name's refusal.
constexpr long kSpreadsheetNameText = 4763;
// "(a decimal comma is read in a number with one comma and no point)", after a number's.
constexpr long kDecimalCommaText = 4762;

enum class Source { Held, Stored, Typed };

class RowReader {
public:
    RowReader(int rowNumber, const Cells& cells, const std::array<bool, ColumnCount>& present,
              const ChannelRecord& held, bool exists, const std::optional<ChannelRecord>& stored,
              const ChannelTableArray& table, int count, QStringList& problems, QStringList& warnings)
        : row_(rowNumber), cells_(cells), table_(table), count_(count), held_(held), exists_(exists),
          hasStored_(stored.has_value()), stored_(stored ? *stored : held), problems_(problems),
          warnings_(warnings) {
        heldCells_ = ExportCells(held_);
        storedCells_ = stored && !(*stored == held_) ? ExportCells(stored_) : heldCells_;
        // A column the file lacks, and a blank cell that says nothing, keep the channel's value.
        for (int c = 0; c < ColumnCount; ++c)
            if (!present[c] || (BlankKeeps(c) && cells_[c].trimmed().isEmpty()))
                cells_[c] = heldCells_[c];
        // Messages quote the cells as written; the rest reads them as export writes their values.
        shown_ = cells_;
        QString unused;
        cells_[DtcsPolarity] = CanonicalCell(DtcsPolarity, cells_[DtcsPolarity], unused);
        for (int c = 0; c < ColumnCount; ++c)
            if (c != DtcsPolarity)
                cells_[c] = CanonicalCell(c, cells_[c], cells_[DtcsPolarity]);
        for (int c = 0; c < ColumnCount; ++c)
            sources_[c] = cells_[c] == heldCells_[c]     ? Source::Held
                          : cells_[c] == storedCells_[c] ? Source::Stored
                                                         : Source::Typed;
        // A name a spreadsheet rewrote when it opened the list is the name the Record cell holds.
        if (sources_[Name] == Source::Typed && hasStored_ &&
            SpreadsheetMade(cells_[Name], ModShowFreFun::ShownText(stored_.Name))) {
            cells_[Name] = storedCells_[Name];
            sources_[Name] = cells_[Name] == heldCells_[Name] ? Source::Held : Source::Stored;
            nameKept_ = true;
        }
    }

    // The row's name was kept from its Record cell, a spreadsheet having rewritten its Name cell.
    bool NameKept() const { return nameKept_; }

    // The record the row asks for, or nothing when it is refused.
    std::optional<ChannelRecord> Read() {
        const int before = int(problems_.size());
        // Fields no column shows (the reserved bytes among them) stay the channel's; a new
        // channel takes them from the row's stored record.
        r_ = exists_ ? held_ : stored_;
        r_.ChannelNo = held_.ChannelNo;
        ReadName();
        ReadFrequencies();
        ReadTones();
        ReadBandwidth();
        ReadList(
            TStep, &ChannelRecord::StepIndex, [](const QString& t) { return StepIndex(t); },
            [] { return StepReason(); });
        ReadUnheld(Skip, &ChannelRecord::ScanAdd, kSkipTexts, kSkipTexts,
                   !ChannelRules::ScanSettable(held_.ChannelNo));
        ReadList(
            Power, &ChannelRecord::Power,
            [](const QString& t) { return ListIndex(kPowerTexts, t.trimmed()); },
            [] { return PowerReason(); });
        ReadUnheld(Talkaround, &ChannelRecord::Talkaround, kOffOn, {kOffOn[0]},
                   !ChannelRules::TalkaroundSettable(held_.ChannelNo, 0));
        ReadList(Reverse, &ChannelRecord::Reverse, kOffOn);
        ReadList(BusyLock, &ChannelRecord::BusyLock, kBusyLockTexts);
        ReadList(SquelchMode, &ChannelRecord::SquelchMode, kSquelchTexts);
        ReadList(OptSignal, &ChannelRecord::OptSignal, kSignalTexts);
        ReadList(DtmfCode, &ChannelRecord::DtmfIndex, DtmfEntry,
                 [] { return ModFunLang::GetLangText(7028); });
        ReadList(DtmfPttId, &ChannelRecord::DtmfPttId, kPttIdTexts);
        ReadList(FiveTonePttId, &ChannelRecord::FiveTonePttId, kPttIdTexts);
        ReadList(TwoToneNo, &ChannelRecord::TwoToneNo, EntryNumber, NotANumber);
        ReadList(FiveToneNo, &ChannelRecord::FiveToneNo, EntryNumber, NotANumber);
        if (int(problems_.size()) > before)
            return std::nullopt;
        JudgeSettings();
        SetUsed();
        if (int(problems_.size()) > before)
            return std::nullopt;
        return r_;
    }

private:
    // ------------------------------------------------ sources

    Source SourceOf(int c) const { return sources_[c]; }

    Source SourceOf(std::initializer_list<int> columns) const {
        if (std::all_of(columns.begin(), columns.end(), [&](int c) { return sources_[c] == Source::Held; }))
            return Source::Held;
        if (std::all_of(columns.begin(), columns.end(), [&](int c) { return cells_[c] == storedCells_[c]; }))
            return Source::Stored;
        return Source::Typed;
    }

    const ChannelRecord& From(Source s) const { return s == Source::Held ? held_ : stored_; }

    void Problem(int column, const QString& reason) {
        QString value = ModShowFreFun::EscapeControls(shown_[column]);
        if (value.size() > 40)
            value = value.left(37) + QStringLiteral("...");
        // A comma the import did not read as a decimal comma: say where one is read.
        const QString where = NumberColumn(column) && cells_[column].contains(QLatin1Char(','))
                                  ? QLatin1Char(' ') + ModFunLang::GetLangText(kDecimalCommaText)
                                  : QString();
        const QString problem =
            RowText().arg(QString::number(row_), QLatin1String(ColumnName(column)), value, reason + where);
        // A cell both sides read (a DTCS code) is named once.
        if (!problems_.contains(problem))
            problems_ << problem;
    }

    void Warning(int column, const QString& what) {
        warnings_ << RowText().arg(QString::number(row_), QLatin1String(ColumnName(column)),
                                   ModShowFreFun::EscapeControls(cells_[column]), what);
    }

    static QString ListReason(const QStringList& texts) {
        QStringList shown;
        for (const QString& t : texts)
            shown << (t.isEmpty() ? ModFunLang::GetLangText(7029) : QLatin1Char('"') + t + QLatin1Char('"'));
        return ModFunLang::GetLangText(7030).arg(shown.join(QStringLiteral(", ")));
    }

    static QString StepReason() {
        QStringList steps;
        for (double s : kStepsKHz)
            steps << ModShowFreFun::FormatFixed(s, 1, 2);
        return ModFunLang::GetLangText(7031).arg(steps.join(QStringLiteral(", ")));
    }

    static QString PowerReason() { return ModFunLang::GetLangText(7032); }

    static int StepIndex(const QString& text) {
        const auto v = Number(text);
        if (!v)
            return -1;
        for (int i = 0; i < int(kStepsKHz.size()); ++i)
            if (std::fabs(*v - kStepsKHz[i]) < 1e-6)
                return i;
        return -1;
    }

    static QString NotANumber() { return ModFunLang::GetLangText(7033); }

    static int DtmfEntry(const QString& t) {
        const QString s = t.trimmed();
        if (!s.startsWith(QLatin1Char('M'), Qt::CaseInsensitive))
            return -1;
        bool ok = false;
        const int n = s.mid(1).toInt(&ok);
        return ok && n >= 1 && n <= kDtmfEntries ? n - 1 : -1;
    }

    static int EntryNumber(const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        return ok && n >= 0 && n < 1000 ? n : -1;
    }

    // ------------------------------------------------ one column, one field

    // The reason is built only for a refusal: most rows have none.
    template <typename Parse, typename Reason>
    void ReadList(int column, Integer ChannelRecord::*field, Parse parse, Reason reason) {
        const Source s = SourceOf(column);
        if (s != Source::Typed) {
            r_.*field = From(s).*field;
            return;
        }
        const int value = parse(cells_[column]);
        if (value < 0) {
            Problem(column, reason());
            return;
        }
        r_.*field = Integer(value);
    }

    // A cell that names one of the texts of a list; the field keeps its index.
    void ReadList(int column, Integer ChannelRecord::*field, const QStringList& texts) {
        ReadList(
            column, field, [&](const QString& t) { return ListIndex(texts, t.trimmed()); },
            [&] { return ListReason(texts); });
    }

    // A setting the channel cannot hold (a special channel's scan, RT's talkaround): a text
    // export writes for such a channel (a radio gives the special channels no scan) keeps the
    // channel's value, so that a list from another codeplug goes in unedited. Any other text
    // is read, and refused, as a change.
    void ReadUnheld(int column, Integer ChannelRecord::*field, const QStringList& texts,
                    const QStringList& exported, bool unheld) {
        if (unheld && ListIndex(exported, cells_[column].trimmed()) >= 0)
            r_.*field = held_.*field;
        else
            ReadList(column, field, texts);
    }

    // ------------------------------------------------ name

    void ReadName() {
        const Source s = SourceOf(Name);
        if (s == Source::Held) {
            r_.Name = held_.Name;
            return;
        }
        // A stored name is judged by what it shows; its bytes (a NUL after a short name from a
        // radio) stay when the radio's characters take it as it is.
        const QString text = s == Source::Stored ? ModShowFreFun::ShownText(stored_.Name) : cells_[Name];
        const ChannelRules::RadioName name = ChannelRules::MakeRadioName(text);
        if (!name.Refused.isEmpty()) {
            // Characters the user never typed: a spreadsheet's number or date.
            const bool spreadsheet = s == Source::Typed && (SpreadsheetNumber(text) || LooksLikeDate(text));
            Problem(Name, ChannelRules::NameCharactersReason(name.Refused) +
                              (spreadsheet ? ModFunLang::GetLangText(kSpreadsheetNameText) : QString()));
            return;
        }
        if (s == Source::Stored && name.Name == text) {
            r_.Name = stored_.Name;
            return;
        }
        if (name.Capitalised)
            Warning(Name, ModFunLang::GetLangText(7034));
        if (name.Cut)
            Warning(Name, ModFunLang::GetLangText(7035).arg(ChannelRules::kNameLength).arg(name.Name));
        r_.Name = FixedText(name.Name, ChannelRules::kNameLength);
    }

    // ------------------------------------------------ frequencies

    // A frequency cell in MHz as the stored digits, or a problem.
    std::optional<QString> TypedMHz(int column) {
        const auto v = Number(cells_[column]);
        if (!v) {
            Problem(column, cells_[column].trimmed().isEmpty() ? ModFunLang::GetLangText(7036)
                                                               : ModFunLang::GetLangText(7037));
            return std::nullopt;
        }
        if (!Whole(*v * 100000.0)) {
            Problem(column, ModFunLang::GetLangText(7038));
            return std::nullopt;
        }
        if (*v >= 10000.0) {
            Problem(column, ModFunLang::GetLangText(7039).arg(ChannelRules::RxLimitsText()));
            return std::nullopt;
        }
        return StoredMHz(*v);
    }

    // The radio holds no direction for RT, only four bytes of its offset field, and a read
    // gives them back as the TX frequency ("split"). A row saying so of the offset field the
    // channel holds changes nothing the radio holds: the channel keeps its direction.
    bool RadioGivenRt(Source duplexSource) const {
        return held_.ChannelNo == 203 && exists_ && duplexSource != Source::Held && held_.TxInhibit == 0 &&
               ListIndex(kDuplexTexts, cells_[Duplex].trimmed()) == ChannelRules::kDirectionSplit &&
               cells_[Offset] == MHz6(held_.OffsetFreq);
    }

    void ReadFrequencies() {
        const Source rxSource = SourceOf(Frequency);
        const Source duplexSource = SourceOf(Duplex);
        // The offset cell means the TX frequency under "split": read again when the duplex changes.
        const Source offsetSource = duplexSource == Source::Typed ? Source::Typed : SourceOf(Offset);

        if (rxSource == Source::Typed) {
            if (auto stored = TypedMHz(Frequency))
                r_.RxFreq = *stored;
        } else {
            r_.RxFreq = From(rxSource).RxFreq;
        }

        if (RadioGivenRt(duplexSource)) {
            r_.Direction = held_.Direction;
            r_.TxInhibit = held_.TxInhibit;
            r_.OffsetFreq = held_.OffsetFreq;
            return;
        }
        if (duplexSource == Source::Typed) {
            const QString d = cells_[Duplex].trimmed();
            if (d.compare(kDuplexOff, Qt::CaseInsensitive) == 0) {
                r_.TxInhibit = 1;
                r_.Direction = stored_.Direction;
            } else if (const int direction = ListIndex(kDuplexTexts, d); direction >= 0) {
                r_.TxInhibit = 0;
                r_.Direction = Integer(direction);
            } else {
                QStringList shown = kDuplexTexts.mid(1);
                shown << kDuplexOff;
                Problem(Duplex, ModFunLang::GetLangText(7040).arg(Quoted(shown)));
            }
        } else {
            r_.Direction = From(duplexSource).Direction;
            r_.TxInhibit = From(duplexSource).TxInhibit;
        }

        if (offsetSource == Source::Typed) {
            // Under "off" the offset keeps the direction it had; an empty offset is none.
            if (cells_[Offset].trimmed().isEmpty() && r_.Direction != ChannelRules::kDirectionSplit)
                r_.OffsetFreq = StoredMHz(0);
            else if (auto stored = TypedMHz(Offset))
                r_.OffsetFreq = *stored;
        } else {
            r_.OffsetFreq = From(offsetSource).OffsetFreq;
        }
    }

    // ------------------------------------------------ tones

    // A tone cell in Hz: its list index, or 51 with the tone for the custom tone; nothing (and
    // a problem) for a text that is no tone.
    struct ToneChoice {
        Integer Index = 0;
        Integer Custom = 0; // tenths of Hz, when Index is the custom one
    };

    std::optional<ToneChoice> TypedTone(int column, Integer keptIndex, Integer keptCustom) {
        const QString text = cells_[column];
        // The tone the channel's own index shows is kept as that index (the custom tone too).
        if (keptIndex >= 0 && keptIndex <= ModShowFreFun::kCustomCtcssIndex &&
            text == CtcssText(keptIndex, keptCustom))
            return ToneChoice{keptIndex, keptCustom};
        const auto v = Number(text);
        if (!v || !Whole(*v * 10.0)) {
            Problem(column, ModFunLang::GetLangText(7041));
            return std::nullopt;
        }
        const int listIndex =
            int(ModShowFreFun::CtcssToneTexts().indexOf(ModShowFreFun::FormatFixed(*v, 1, 1)));
        if (listIndex >= 0)
            return ToneChoice{Integer(listIndex), 0};
        return ToneChoice{ModShowFreFun::kCustomCtcssIndex, Integer(std::lround(*v * 10.0))};
    }

    std::optional<Integer> TypedDcs(int column, int polarityLetter) {
        const QString code = cells_[column].trimmed();
        bool ok = code.size() >= 1 && code.size() <= 3;
        for (QChar ch : code)
            ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('7');
        if (!ok) {
            Problem(column, ModFunLang::GetLangText(7042));
            return std::nullopt;
        }
        const QString polarity = cells_[DtcsPolarity].trimmed().toUpper();
        const bool polarityOk =
            polarity.size() == 2 && std::all_of(polarity.begin(), polarity.end(), [](QChar ch) {
                return ch == QLatin1Char('N') || ch == QLatin1Char('R');
            });
        if (!polarityOk) {
            Problem(DtcsPolarity, ModFunLang::GetLangText(7043));
            return std::nullopt;
        }
        const int inverted = polarity[polarityLetter] == QLatin1Char('R') ? 512 : 0;
        return Integer(code.toInt(nullptr, 8) + inverted);
    }

    void ReadTones() {
        const Source s =
            SourceOf({Tone, RToneFreq, CToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, CustomTone});
        if (s != Source::Typed) {
            const ChannelRecord& from = From(s);
            r_.EncodeType = from.EncodeType;
            r_.DecodeType = from.DecodeType;
            r_.EncodeCtcss = from.EncodeCtcss;
            r_.DecodeCtcss = from.DecodeCtcss;
            r_.EncodeDcs = from.EncodeDcs;
            r_.DecodeDcs = from.DecodeDcs;
            r_.CustomCtcss = from.CustomCtcss;
            return;
        }
        const ChannelRecord& base = stored_;
        const int mode = ListIndex(kToneModes, cells_[Tone].trimmed());
        if (mode < 0) {
            Problem(Tone, ModFunLang::GetLangText(7044).arg(Quoted(kToneModes.mid(1))));
            return;
        }
        Integer encodeType = kNoTone;
        Integer decodeType = kNoTone;
        int encodeColumn = RToneFreq; // where each side's tone or code comes from
        int decodeColumn = CToneFreq;
        switch (mode) {
        case 1:
            encodeType = kCtcss;
            break;
        case 2:
            encodeType = decodeType = kCtcss;
            encodeColumn = CToneFreq;
            break;
        case 3:
            encodeType = decodeType = kDcs;
            break;
        case 4: {
            const int cross = ListIndex(kCrossModes, cells_[CrossMode].trimmed());
            if (cross < 0) {
                Problem(CrossMode, ModFunLang::GetLangText(7045).arg(Quoted(kCrossModes)));
                return;
            }
            std::tie(encodeType, decodeType) = kCrossTypes[cross];
            break;
        }
        default:
            break;
        }
        if (encodeType == kDcs)
            encodeColumn = DtcsCode;
        if (decodeType == kDcs)
            decodeColumn = mode == 3 ? DtcsCode : RxDtcsCode;

        // The one custom tone: typed in its own column, or taken by a tone the list lacks.
        const Source customSource = SourceOf(CustomTone);
        std::optional<Integer> custom;
        if (customSource == Source::Typed) {
            const auto v = Number(cells_[CustomTone]);
            if (!v || !Whole(*v * 10.0) || *v < ChannelRules::kCustomToneLowHz ||
                *v > ChannelRules::kCustomToneHighHz) {
                Problem(CustomTone, ChannelRules::CustomToneReason());
                return;
            }
            custom = Integer(std::lround(*v * 10.0));
        }
        Integer customValue = custom ? *custom : From(customSource).CustomCtcss;
        int customTakenBy = custom ? CustomTone : -1;

        auto takeTone = [&](int column, Integer keptIndex, Integer& index) {
            const auto choice = TypedTone(column, keptIndex, base.CustomCtcss);
            if (!choice)
                return;
            if (choice->Index == ModShowFreFun::kCustomCtcssIndex && choice->Custom != customValue) {
                if (customTakenBy >= 0) {
                    Problem(column, ModFunLang::GetLangText(7046).arg(
                                        ModShowFreFun::FormatFixed(customValue / 10.0, 1, 1),
                                        QLatin1String(ColumnName(customTakenBy))));
                    return;
                }
                if (choice->Custom < ChannelRules::kCustomToneLowHz * 10 ||
                    choice->Custom > ChannelRules::kCustomToneHighHz * 10) {
                    Problem(column, ChannelRules::CustomToneReason());
                    return;
                }
                customValue = choice->Custom;
            }
            if (choice->Index == ModShowFreFun::kCustomCtcssIndex && customTakenBy < 0)
                customTakenBy = column;
            index = choice->Index;
        };
        auto takeDcs = [&](int column, int polarityLetter, Integer& value) {
            if (const auto code = TypedDcs(column, polarityLetter))
                value = *code;
        };

        r_.EncodeType = encodeType;
        r_.DecodeType = decodeType;
        r_.EncodeCtcss = base.EncodeCtcss;
        r_.DecodeCtcss = base.DecodeCtcss;
        r_.EncodeDcs = base.EncodeDcs;
        r_.DecodeDcs = base.DecodeDcs;
        if (encodeType == kCtcss)
            takeTone(encodeColumn, base.EncodeCtcss, r_.EncodeCtcss);
        else if (encodeType == kDcs)
            takeDcs(encodeColumn, 0, r_.EncodeDcs);
        if (decodeType == kCtcss)
            takeTone(decodeColumn, base.DecodeCtcss, r_.DecodeCtcss);
        else if (decodeType == kDcs)
            takeDcs(decodeColumn, 1, r_.DecodeDcs);
        r_.CustomCtcss = customValue;
    }

    // ------------------------------------------------ bandwidth: Mode and Bandwidth

    void ReadBandwidth() {
        const Source widthSource = SourceOf(Bandwidth);
        const Source modeSource = SourceOf(Mode);
        if (widthSource == Source::Typed) {
            QString t = cells_[Bandwidth].trimmed();
            int width = ListIndex(kBandwidthTexts, t);
            if (width < 0)
                width = ListIndex(kBandwidthTexts, t + QStringLiteral("KHz"));
            if (width < 0) {
                Problem(Bandwidth, ListReason(kBandwidthTexts));
                return;
            }
            r_.Bandwidth = Integer(width);
        } else {
            r_.Bandwidth = From(widthSource).Bandwidth;
        }
        if (modeSource != Source::Typed)
            return;
        const QString mode = cells_[Mode].trimmed();
        const bool narrow = mode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0;
        if (!narrow && mode.compare(QLatin1String("FM"), Qt::CaseInsensitive) != 0) {
            Problem(Mode, ModFunLang::GetLangText(7047));
            return;
        }
        const bool fits = narrow ? r_.Bandwidth == 0 : r_.Bandwidth == 1 || r_.Bandwidth == 2;
        if (fits)
            return;
        if (widthSource == Source::Typed) {
            Problem(Mode, ModFunLang::GetLangText(7048).arg(cells_[Bandwidth]));
            return;
        }
        r_.Bandwidth = narrow ? 0 : 2;
    }

    // ------------------------------------------------ settings judged together

    // The record judged as the channel editor would judge the change, field by field by value.
    // A squelch mode the row leaves as it was, but that its new tone or signalling no longer
    // offers, becomes carrier with a warning, as the editor's list would show it.
    void JudgeSettings() {
        const bool squelchTouched = r_.EncodeType != held_.EncodeType || r_.DecodeType != held_.DecodeType ||
                                    r_.Reverse != held_.Reverse || r_.OptSignal != held_.OptSignal;
        if (exists_ && squelchTouched && r_.SquelchMode == held_.SquelchMode &&
            !ChannelRules::SquelchModeOffered(r_)) {
            r_.SquelchMode = 0;
            Warning(SquelchMode, ModFunLang::GetLangText(7049).arg(kSquelchTexts[0]));
        }
        for (const ChannelRules::Refusal& refusal :
             ChannelRules::JudgeChange(held_, r_, !exists_, table_, count_))
            Problem(ColumnOf(refusal.What), refusal.Reason);
    }

    int ColumnOf(ChannelRules::Field field) const {
        using F = ChannelRules::Field;
        switch (field) {
        case F::Channel:
            return Location;
        case F::Name:
            return Name;
        case F::RxFreq:
            return Frequency;
        case F::Duplex:
            return Duplex;
        case F::Offset:
            return Offset;
        case F::ToneType:
            return Tone;
        case F::EncodeCtcss:
            return RToneFreq;
        case F::DecodeCtcss:
            return CToneFreq;
        case F::EncodeDcs:
            return DtcsCode;
        case F::DecodeDcs:
            return RxDtcsCode;
        case F::CustomTone:
            return CustomTone;
        case F::Step:
            return TStep;
        case F::Scan:
            return Skip;
        case F::Power:
            return Power;
        case F::Bandwidth:
            return SourceOf(Bandwidth) == Source::Held && SourceOf(Mode) != Source::Held ? Mode : Bandwidth;
        case F::Talkaround:
            return Talkaround;
        case F::Reverse:
            return Reverse;
        case F::BusyLock:
            return BusyLock;
        case F::SquelchMode:
            return SquelchMode;
        case F::OptSignal:
            return OptSignal;
        case F::DtmfEntry:
            return DtmfCode;
        case F::DtmfPttId:
            return DtmfPttId;
        case F::FiveTonePttId:
            return FiveTonePttId;
        case F::TwoToneEntry:
            return TwoToneNo;
        case F::FiveToneEntry:
            return FiveToneNo;
        }
        return Location;
    }

    // A changed channel is a programmed one; one the row leaves as it was keeps its flag, and so
    // does a copy of a stored record.
    void SetUsed() {
        bool typed = false;
        bool stored = false;
        for (int c = 0; c < ColumnCount; ++c) {
            if (c == Location || c == Comment || c == Record)
                continue;
            const Source s = SourceOf(c);
            typed = typed || s == Source::Typed;
            stored = stored || s == Source::Stored;
        }
        if (typed)
            r_.Used = 1;
        else if (!exists_)
            r_.Used = hasStored_ ? stored_.Used : Integer(1);
        else
            r_.Used = stored ? stored_.Used : held_.Used;
    }

    int row_;
    Cells cells_;
    const ChannelTableArray& table_;
    int count_;
    Cells shown_;
    Cells heldCells_;
    Cells storedCells_;
    std::array<Source, ColumnCount> sources_{};
    ChannelRecord held_;
    bool exists_;
    bool hasStored_;
    ChannelRecord stored_;
    QStringList& problems_;
    QStringList& warnings_;
    ChannelRecord r_;
    bool nameKept_ = false;
};

} // namespace

std::optional<ChannelRecord> ReadRow(int rowNumber, const Cells& cells,
                                     const std::array<bool, ColumnCount>& present, const ChannelRecord& held,
                                     bool exists, const std::optional<ChannelRecord>& stored,
                                     const ChannelTableArray& table, int count, QStringList& problems,
                                     QStringList& warnings, bool& nameKept) {
    RowReader reader(rowNumber, cells, present, held, exists, stored, table, count, problems, warnings);
    std::optional<ChannelRecord> record = reader.Read();
    nameKept = record && reader.NameKept();
    return record;
}

} // namespace ChannelCsv
