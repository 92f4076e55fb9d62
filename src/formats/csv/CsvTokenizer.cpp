/*
 * Reads a CSV text into records with a strict quoting rule, and decodes file bytes, picks the
 * separator and writes records back for export. A Reader walks the text once: at_ is its place,
 * row_ counts the records it has given, and fault_, once set by Stop, makes every later Next
 * return false. AppendRecord quotes fields so that Reader reads them back unchanged.
 */
#include "formats/csv/CsvTokenizer.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace CsvTokenizer {

namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool LineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Any character below 0x20 (CR, LF, tab) forces quotes, as do blanks at either end: " a" is
// quoted, "a b" is not.
bool NeedsQuotes(const QString& field, QChar separator) {
    if (field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' ')))
        return true;
    for (QChar ch : field)
        if (ch == separator || ch == QLatin1Char('"') || ch.unicode() < 0x20)
            return true;
    return false;
}

} // namespace

void AppendRecord(QString& out, const QStringList& fields, QChar separator) {
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        const QString& f = fields[i];
        if (NeedsQuotes(f, separator)) {
            out += QLatin1Char('"');
            // Each quote is doubled inside the quoted field, so 5" is written as "5""".
            out += QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += QLatin1Char('"');
        } else {
            out += f;
        }
    }
    out += QStringLiteral("\r\n");
}

std::optional<QString> DecodeText(QByteArrayView bytes, TextEncoding& encoding) {
    // The encoding is set before any return, so it reads Utf8 whenever no text is given.
    encoding = TextEncoding::Utf8;
    if (!bytes.isEmpty() && std::memchr(bytes.data(), 0, size_t(bytes.size())))
        return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    for (const auto& [name, kind] : {std::pair{"GB18030", TextEncoding::Gb18030},
                                     std::pair{"windows-1252", TextEncoding::Windows1252}}) {
        QStringDecoder decoder(name);
        text = decoder(bytes);
        // isValid also refuses an encoding that Qt cannot supply, and the next one is then tried.
        if (decoder.isValid() && !decoder.hasError()) {
            encoding = kind;
            return text;
        }
    }
    return std::nullopt;
}

QChar FindSeparator(QStringView text) {
    static constexpr std::array<char16_t, 3> kCandidates{u',', u';', u'\t'};
    std::array<int, 3> counts{};
    bool quoted = false;
    bool anything = false;
    QChar before;
    for (const QChar c : text) {
        bool separator = false;
        // A quote doubled inside a quoted field is a character of the field: a header cell that
        // is a lone quote mark ("""") holds something.
        const bool quoteHeld = c == kQuote && !quoted && before == kQuote;
        // Clearing before after a doubled quote keeps a third quote from counting as doubled too.
        // In """" the third quote counts as held and the fourth does not.
        before = quoteHeld ? QChar() : c;
        if (c == kQuote) {
            quoted = !quoted;
        } else if (!quoted && LineEnd(c)) {
            if (anything)
                break;
            // A line of nothing but separators (a spreadsheet's empty row) says nothing of the header's.
            counts.fill(0);
        } else if (!quoted) {
            for (size_t i = 0; i < kCandidates.size(); ++i)
                if (c == kCandidates[i]) {
                    ++counts[i];
                    separator = true;
                }
        }
        // Quotes, separators and blanks do not make a line count as holding anything.
        anything = anything || quoteHeld || (c != kQuote && !separator && !c.isSpace());
    }
    size_t best = 0;
    // Only a strictly higher count wins, so a tie goes to the earlier candidate. "a;b,c" gives
    // comma, and so does a header with no separator at all.
    for (size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return QChar(kCandidates[best]);
}

bool HoldsNothing(const QStringList& fields) {
    // An empty list, or fields that are empty, hold nothing.
    return std::all_of(fields.begin(), fields.end(), [](const QString& field) {
        return std::all_of(field.begin(), field.end(), [](QChar c) {
            return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';');
        });
    });
}

QString SeparatorName(QChar separator) {
    if (separator == QLatin1Char(';'))
        return ModFunLang::GetLangText(7050);
    if (separator == QLatin1Char('\t'))
        return ModFunLang::GetLangText(7051);
    return ModFunLang::GetLangText(7052);
}

QString FaultText(const Fault& fault) {
    const QString where = ModFunLang::GetLangText(7053).arg(fault.Row).arg(fault.Column);
    switch (fault.What) {
    case Fault::Kind::UnclosedQuote:
        return where + ModFunLang::GetLangText(7054);
    case Fault::Kind::QuoteInField:
        return where + ModFunLang::GetLangText(7055);
    case Fault::Kind::TextAfterQuote:
        return where + ModFunLang::GetLangText(7056);
    case Fault::Kind::TooManyRows:
        // This fault has no column, so it takes no "row, column" prefix.
        return ModFunLang::GetLangText(7057).arg(fault.Row).arg(fault.Limit);
    case Fault::Kind::TooManyColumns:
        return where + ModFunLang::GetLangText(7058).arg(fault.Limit);
    }
    return where;
}

Reader::Reader(QStringView text, QChar separator, int maxRows, int maxColumns)
    : text_(text), separator_(separator), maxRows_(maxRows), maxColumns_(maxColumns) {}

bool Reader::Stop(Fault::Kind kind, int column, int row) {
    fault_ =
        CsvTokenizer::Fault{kind, row, column, kind == Fault::Kind::TooManyRows ? maxRows_ : maxColumns_};
    // Moving to the end of the text keeps any later Next from reading past the fault.
    at_ = text_.size();
    return false;
}

bool Reader::Next(QStringList& fields) {
    fields.clear();
    const qsizetype n = text_.size();
    // Text that ends in a line end gives no extra empty record after it.
    if (fault_ || at_ >= n)
        return false;
    // The limit is checked before the row is counted: with maxRows 2, the third call reports row
    // 3.
    if (row_ >= maxRows_)
        return Stop(Fault::Kind::TooManyRows, 0, row_ + 1);
    ++row_;
    QString field;
    for (;;) {
        // One field, from at_ to its separator or line end.
        if (int(fields.size()) >= maxColumns_)
            return Stop(Fault::Kind::TooManyColumns, int(fields.size()) + 1, row_);
        const int column = int(fields.size()) + 1;
        field.clear();
        if (at_ < n && text_[at_] == kQuote) {
            ++at_;
            for (;;) {
                if (at_ >= n)
                    return Stop(Fault::Kind::UnclosedQuote, column, row_);
                const qsizetype quote = text_.indexOf(kQuote, at_);
                if (quote < 0) {
                    // With no closing quote the loop goes back to its top, which reports
                    // UnclosedQuote for the field's column.
                    at_ = n;
                    continue;
                }
                field += text_.sliced(at_, quote - at_);
                at_ = quote + 1;
                // A doubled quote adds one quote to the field and the field stays open.
                if (at_ < n && text_[at_] == kQuote) {
                    field += kQuote;
                    ++at_;
                } else {
                    break;
                }
            }
            if (at_ < n && text_[at_] != separator_ && !LineEnd(text_[at_]))
                return Stop(Fault::Kind::TextAfterQuote, column, row_);
        } else {
            const qsizetype start = at_;
            while (at_ < n && text_[at_] != separator_ && !LineEnd(text_[at_])) {
                if (text_[at_] == kQuote)
                    return Stop(Fault::Kind::QuoteInField, column, row_);
                ++at_;
            }
            // A separator that ends the text leads to one more pass, which reads an empty last
            // field, so "a," gives two fields.
            field = text_.sliced(start, at_ - start).toString();
        }
        fields << field;
        if (at_ < n && text_[at_] == separator_) {
            ++at_;
            continue;
        }
        // A line end (CRLF, LF or CR) or the end of the text ends the record.
        if (at_ < n && text_[at_] == QLatin1Char('\r')) {
            ++at_;
            if (at_ < n && text_[at_] == QLatin1Char('\n'))
                ++at_;
        } else if (at_ < n) {
            ++at_; // '\n'
        }
        return true;
    }
}

} // namespace CsvTokenizer
