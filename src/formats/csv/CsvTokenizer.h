#pragma once
// The records of a CSV text, strictly as RFC 4180 has them: a field is either quoted whole
// (a quote inside written twice) or holds no quote at all. Anything else is a fault named by
// its row and column, not a guess: a guess can swallow the rows after it.
//
// Rows are records, as a spreadsheet shows them: a line break inside a quoted field belongs to
// its field and starts no row; blank lines are rows. Line ends may be CRLF, LF or CR.
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace CsvTokenizer {

// A record as export writes it: the separator between fields, a field quoted where RFC 4180
// needs it (and where blanks at its ends would be lost), CRLF after it.
void AppendRecord(QString& out, const QStringList& fields, QChar separator = QLatin1Char(','));

enum class TextEncoding { Utf8, Gb18030, Windows1252 };
// The file's text: UTF-8 (a byte-order mark dropped), else GB18030, what Chinese spreadsheets
// save, else Windows-1252, what Western European ones save, which takes any bytes (encoding
// says which). Binary data (a NUL byte) gives no text.
std::optional<QString> DecodeText(QByteArrayView bytes, TextEncoding& encoding);

// The separator of a list whose first line holding anything is header: the one of ",", ";"
// and tab found most often outside quotes there; "," when none is. Lines holding nothing but
// separators before it do not count.
QChar FindSeparator(QStringView text);
// A record before the header that holds nothing: blanks and separators of any kind only (a
// spreadsheet's empty row, split at another separator than its own).
bool HoldsNothing(const QStringList& fields);
// The separator's name for a message: "comma", "semicolon" or "tab", in the chosen language.
QString SeparatorName(QChar separator);

struct Fault {
    enum class Kind {
        UnclosedQuote,  // a quoted field is still open at the end of the text
        QuoteInField,   // a quote inside a field that does not begin with one
        TextAfterQuote, // a closing quote followed by more than a separator or a line end
        TooManyRows,
        TooManyColumns
    };
    Kind What = Kind::UnclosedQuote;
    int Row = 0;    // counted from 1
    int Column = 0; // counted from 1; for TooManyRows 0
    int Limit = 0;  // for the two limits
};
// "row 3, column 2: ..." in the chosen language.
QString FaultText(const Fault& fault);

class Reader {
public:
    // The text must outlive the reader. A record past maxRows, or with more than maxColumns
    // fields, is a fault: a channel list is far smaller, and a file beyond them is refused
    // before it costs time and memory.
    Reader(QStringView text, QChar separator, int maxRows, int maxColumns);

    // The next record's fields; false at the end of the text or at a fault.
    bool Next(QStringList& fields);
    // The row of the record Next gave last.
    int Row() const { return row_; }
    const std::optional<CsvTokenizer::Fault>& Fault() const { return fault_; }

private:
    bool Stop(CsvTokenizer::Fault::Kind kind, int column, int row);

    QStringView text_;
    QChar separator_;
    int maxRows_;
    int maxColumns_;
    qsizetype at_ = 0;
    int row_ = 0;
    std::optional<CsvTokenizer::Fault> fault_;
};

} // namespace CsvTokenizer
