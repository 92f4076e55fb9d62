/*
 * Lays out and paints the programming sheet. A Builder turns each chosen item into unsplittable
 * blocks: headings, table rows, lines of label/value pairs and the chart. place() then stacks the
 * blocks onto pages between a header and a footer, and repeats a table's header row wherever its
 * rows continue on a new page. The same run can stop after counting pages and the channel rows on
 * each, or go on to paint them with their frame. The free functions name and parse the items, pick
 * a default paper size, and write a PDF through a memory buffer.
 */
#include "report/ProgrammingSheet.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPrintEnglish.h"
#include "core/ModShowFreFun.h"
#include "formats/CodeplugFiles.h"
#include "platform/SafeFile.h"
#include "report/BandChart.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <numeric>

using ModFunLang::GetLangText;

namespace ProgrammingSheet {
namespace {

using Pairs = QList<std::pair<QString, QString>>;

QString PrintCaption(ModPrintEnglish::PrintCaptions::Pair ModPrintEnglish::PrintCaptions::*caption) {
    // The table is filled at the window program's start; the command line fills it here.
    if (ModPrintEnglish::PrintListCaptions.ProgrammingInfo[1].isEmpty())
        ModPrintEnglish::InitPrintListCaptions();
    // Entry 2 of the caption pair is used when the language index is 2, and entry 1 for every
    // other language.
    return (ModPrintEnglish::PrintListCaptions.*caption)[ModMain::LanguageIndex == 2 ? 2 : 1];
}

// Where in the codeplug text a signalling block's fields sit.
const char* TextPrefix(Item item) {
    // Channels, options, chart and info have no block in the codeplug text, so they get null here
    // and BlockPairs gives them nothing.
    switch (item) {
    case Item::Dtmf:
        return "dtmf.";
    case Item::TwoTone:
        return "two_tone.";
    case Item::FiveTone:
        return "five_tone.";
    case Item::Book:
        return "contacts.";
    default:
        return nullptr;
    }
}

// What a block holds beyond a new codeplug of the band: a block of the radio's defaults says
// nothing a reader needs, and the full lists run to hundreds of empty entries.
Pairs BlockPairs(Item item) {
    const char* prefix = TextPrefix(item);
    if (!prefix)
        return {};
    // The document about to be saved is compared with a new codeplug of its band, where band index
    // 1 gives band 1 and any other value gives band 0. Only differences whose path begins with the
    // block's prefix are kept, listed under the rest of the path; a path starting "two_tone." is
    // shown without that prefix.
    const CodeplugYaml::Document now = CodeplugFiles::DocumentToSave();
    Pairs pairs;
    for (const CodeplugYaml::Difference& d :
         CodeplugYaml::Differences(CodeplugYaml::NewDocument(now.Header.BandIndex == 1 ? 1 : 0), now)) {
        if (d.Path.startsWith(QLatin1String(prefix)))
            pairs.append({d.Path.mid(int(qstrlen(prefix))), d.New});
    }
    return pairs;
}

// One pair per option field of the main options, as name and shown value.
Pairs OptionPairs() {
    Pairs pairs;
    for (const CodeplugText::Field& field : CodeplugText::OptionFields(Codeplug::OptionsMain))
        pairs.append({field.name, field.value});
    return pairs;
}

// One piece of the sheet that is never split: a heading, a table row, a line of label/value
// pairs, the chart.
struct Block {
    // In the device's units, as measured by font metrics on the device.
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
    // An index into tables_, or -1 for a block that belongs to no table.
    int table = -1;            // the table whose header row comes first on a new page
    bool keepWithNext = false; // a heading
    // Non-empty only for channel rows; place() gathers these per page for the caller.
    QString channel;           // the grid label of a channel row
};

struct Table {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paintHeader;
};

class Builder {
public:
    // page_ is the paintable rectangle moved to the origin, so every block and the frame paint
    // from 0,0 inside the margins.
    Builder(QPagedPaintDevice& device, const Sheet& sheet) : device_(device), sheet_(sheet) {
        const QPageLayout layout = device.pageLayout();
        const QRect paper = layout.paintRectPixels(device.logicalDpiX());
        page_ = QRectF(0, 0, paper.width(), paper.height());
        body_ = PrintFont(8.5);
        small_ = PrintFont(7);
        bold_ = body_;
        bold_.setBold(true);
        heading_ = PrintFont(11);
        heading_.setBold(true);
        title_ = PrintFont(14);
        title_.setBold(true);
        line_ = QFontMetricsF(body_, &device).height();
        // The header holds the title, then a facts line and a hash line (with a fifth of a small
        // line between them and the title), and one body line before the content starts.
        headerHeight_ =
            QFontMetricsF(title_, &device).height() + 2.4 * QFontMetricsF(small_, &device).height() + line_;
        footerHeight_ = line_ * 2;
    }

    Pages run(bool paint) {
        const ModFunLang::TextCacheScope sameTexts;
        // Cleared so that the same Builder could run again without doubling its blocks.
        blocks_.clear();
        tables_.clear();
        // Items are laid out in Items() order, whatever the order of sheet_.items.
        for (const ItemInfo& info : Items()) {
            if (sheet_.items.contains(info.item) && HasContent(info.item, sheet_))
                addItem(info.item);
        }
        return place(paint);
    }

private:
    static QFont PrintFont(double points) { return BandChart::PrintFont(points); }

    double textHeight(const QFont& font) const { return QFontMetricsF(font, &device_).height(); }
    double advance(const QFont& font, const QString& text) const {
        return QFontMetricsF(font, &device_).horizontalAdvance(text);
    }

    void addHeading(const QString& text) {
        Block block;
        block.height = textHeight(heading_) * 1.8;
        block.keepWithNext = true;
        block.paint = [this, text](QPainter& p, const QRectF& r) {
            p.setFont(heading_);
            // The text sits in the bottom 1.25 lines of a 1.8-line block, which leaves the extra
            // space above the heading.
            p.drawText(r.adjusted(0, r.height() - textHeight(heading_) * 1.25, 0, 0), Qt::AlignLeft, text);
        };
        blocks_ << block;
    }

    void addNote(const QString& text) {
        Block block;
        block.height = textHeight(small_) * 1.5;
        block.paint = [this, text](QPainter& p, const QRectF& r) {
            p.setFont(small_);
            p.setPen(QColor(90, 90, 90));
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
            p.setPen(Qt::black);
        };
        blocks_ << block;
    }

    void addItem(Item item) {
        addHeading(Caption(item));
        switch (item) {
        case Item::Channels:
            addChannels();
            break;
        case Item::Options:
            addPairs(OptionPairs());
            break;
        case Item::Chart:
            addChart();
            break;
        case Item::Info:
            addPairs(sheet_.radioInfo);
            break;
        // Each signalling block gets a note line before its differences.
        default:
            addNote(GetLangText(7737));
            addPairs(BlockPairs(item));
            break;
        }
    }

    void addChannels() {
        const QList<int> columns = CodeplugText::ChannelGridShownColumns();
        const QStringList headers = CodeplugText::ChannelGridHeaders();
        QList<QStringList> rows;
        QStringList labels;
        for (const ChannelRecord* record : CodeplugText::ChannelGridRecords()) {
            rows << CodeplugText::ChannelGridRow(*record);
            // The first cell of each row serves as the row's label, whether or not that column is
            // shown.
            labels << rows.last().first();
        }
        // Each column as wide as its widest text; the table shrinks its font to fit the page.
        QFont font = body_;
        QFont headerFont = bold_;
        // The padding is measured in the body font and stays the same when the table's fonts
        // shrink.
        const double pad = advance(body_, QStringLiteral("  "));
        const auto widths = [&](const QFont& f, const QFont& hf) {
            QList<double> w;
            for (int c : columns) {
                double widest = 0;
                for (const QString& part : headers[c].split(QStringLiteral("\r\n")))
                    widest = std::max(widest, advance(hf, part));
                for (const QStringList& row : rows)
                    widest = std::max(widest, advance(f, row[c]));
                w << widest + pad;
            }
            return w;
        };
        QList<double> w = widths(font, headerFont);
        double total = std::accumulate(w.begin(), w.end(), 0.0);
        // If the natural widths total 1500 on a 1000-wide page, both fonts shrink to two thirds of
        // their size and the widths are measured again. Text widths need not scale exactly, so the
        // total may still miss the page width.
        if (total > page_.width()) {
            const double scale = page_.width() / total;
            font.setPointSizeF(font.pointSizeF() * scale);
            headerFont.setPointSizeF(headerFont.pointSizeF() * scale);
            w = widths(font, headerFont);
            total = std::accumulate(w.begin(), w.end(), 0.0);
        }
        // What is left of the width goes to the columns in proportion.
        for (double& width : w)
            width *= page_.width() / total;

        const double rowHeight = QFontMetricsF(font, &device_).height() * 1.35;
        // A header counts as two-line if it contains any newline, and that gives the whole header
        // row 2.3 lines instead of 1.4.
        const bool twoLineHeader = std::any_of(columns.begin(), columns.end(),
                                               [&](int c) { return headers[c].contains(QLatin1Char('\n')); });
        Table table;
        table.height = QFontMetricsF(headerFont, &device_).height() * (twoLineHeader ? 2.3 : 1.4);
        // Everything is captured by value because the header and rows are painted after this
        // method has returned.
        table.paintHeader = [=](QPainter& p, const QRectF& r) {
            p.fillRect(r, QColor(225, 230, 240));
            p.setFont(headerFont);
            double x = r.left();
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const QString text =
                    headers[columns[i]].split(QStringLiteral("\r\n")).join(QLatin1Char('\n'));
                p.drawText(QRectF(x + pad / 2, r.top(), w[i] - pad / 2, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, text);
                x += w[i];
            }
            p.drawLine(r.bottomLeft(), r.bottomRight());
        };
        // The index is taken before the append, so it names the table just added.
        const int tableIndex = int(tables_.size());
        tables_ << table;
        for (qsizetype n = 0; n < rows.size(); ++n) {
            Block block;
            block.height = rowHeight;
            block.table = tableIndex;
            block.channel = labels[n];
            const QStringList row = rows[n];
            // Rows alternate from the first, so the second, fourth and later even-numbered rows
            // are shaded.
            const bool shaded = n % 2 == 1;
            block.paint = [=](QPainter& p, const QRectF& r) {
                if (shaded)
                    p.fillRect(r, QColor(242, 242, 242));
                p.setFont(font);
                double x = r.left();
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    p.drawText(QRectF(x + pad / 2, r.top(), w[i] - pad / 2, r.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, row[columns[i]]);
                    x += w[i];
                }
            };
            blocks_ << block;
        }
    }

    // Label/value pairs in two columns, each line of two one block.
    void addPairs(const Pairs& pairs) {
        constexpr int kColumns = 2;
        const double columnWidth = page_.width() / kColumns;
        double label = 0;
        for (const auto& pair : pairs)
            label = std::max(label, advance(bold_, pair.first));
        // The label column is the widest bold label plus two spaces, capped at 60% of a column. In
        // a 500-wide column a 400-wide label gets 300, and longer labels are elided.
        label = std::min(label + advance(body_, QStringLiteral("  ")), columnWidth * 0.6);
        const double rowHeight = line_ * 1.3;
        // Pairs go two to a line. With an odd count, the last line holds one pair in the left
        // column.
        for (qsizetype first = 0; first < pairs.size(); first += kColumns) {
            const Pairs line = pairs.mid(first, kColumns);
            Block block;
            block.height = rowHeight;
            block.paint = [=, this](QPainter& p, const QRectF& r) {
                for (qsizetype i = 0; i < line.size(); ++i) {
                    const QRectF cell(r.left() + i * columnWidth, r.top(), columnWidth, r.height());
                    p.setFont(bold_);
                    const QFontMetricsF labelMetrics(bold_, &device_);
                    p.drawText(QRectF(cell.left(), cell.top(), label, cell.height()),
                               Qt::AlignLeft | Qt::AlignVCenter,
                               labelMetrics.elidedText(line[i].first, Qt::ElideRight, label));
                    p.setFont(body_);
                    const QFontMetricsF valueMetrics(body_, &device_);
                    // One body line height is kept as a gap at the right of each value.
                    const double room = columnWidth - label - line_;
                    p.drawText(QRectF(cell.left() + label, cell.top(), room, cell.height()),
                               Qt::AlignLeft | Qt::AlignVCenter,
                               valueMetrics.elidedText(line[i].second, Qt::ElideRight, room));
                }
                p.setPen(QColor(220, 220, 220));
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.setPen(Qt::black);
            };
            blocks_ << block;
        }
    }

    void addChart() {
        // The model is shared so the copied paint function keeps it alive until the page is
        // painted, without copying the channel list.
        auto model = std::make_shared<BandChart::Model>(BandChart::FromWorkingCodeplug());
        BandChart::Style style = BandChart::PaperStyle();
        style.font = PrintFont(6.5);
        const double line = QFontMetricsF(style.font, &device_).height();
        const double room = page_.height() - headerHeight_ - footerHeight_ - textHeight(heading_) * 2;
        Block block;
        // Half the page width plus one small line per finding, up to nine lines, capped so the
        // chart and its heading fit on a page between header and footer. On a page 2000 wide with
        // 12 findings and 30-unit lines, this gives 1000 + 270.
        block.height =
            std::min(room, page_.width() * 0.5 + line * std::min<qsizetype>(model->pairs.size(), 9));
        block.paint = [this, model, style](QPainter& p, const QRectF& r) {
            BandChart::Paint(p, *model, BandChart::Arrange(*model, r, style, &device_), style);
        };
        blocks_ << block;
    }

    void paintFrame(QPainter& p, int page, int pages) {
        const QString title = PrintCaption(&ModPrintEnglish::PrintCaptions::ProgrammingInfo);
        p.setPen(Qt::black);
        p.setFont(title_);
        const double titleHeight = textHeight(title_);
        p.drawText(QRectF(0, 0, page_.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
        // When the sheet has no file name, a fixed text from the language table is shown instead.
        const QString file =
            sheet_.fileName.isEmpty() ? GetLangText(7736) : QFileInfo(sheet_.fileName).fileName();
        const QString model = ModShowFreFun::ShownText(Codeplug::DataHeaderMain.ModelCode);
        const QStringList facts = {
            PrintCaption(&ModPrintEnglish::PrintCaptions::ModelType) + QStringLiteral(": ") + model,
            PrintCaption(&ModPrintEnglish::PrintCaptions::Frequency) + QStringLiteral(": ") +
                ModMain::BandText,
            GetLangText(7733) + QStringLiteral(": ") + file,
            GetLangText(7734) + QStringLiteral(": ") + date_,
        };
        p.setFont(small_);
        const double small = textHeight(small_);
        const QFontMetricsF metrics(small_, &device_);
        // The facts line is elided in the middle so both its start and its end stay visible on a
        // narrow page.
        p.drawText(QRectF(0, titleHeight + small * 0.2, page_.width(), small), Qt::AlignLeft,
                   metrics.elidedText(facts.join(QStringLiteral("    ")), Qt::ElideMiddle, page_.width()));
        p.drawText(QRectF(0, titleHeight + small * 1.2, page_.width(), small), Qt::AlignLeft,
                   GetLangText(7735) + QStringLiteral(": ") + sha_);
        const double rule = headerHeight_ - line_ * 0.6;
        p.drawLine(QPointF(0, rule), QPointF(page_.width(), rule));
        const double footer = page_.height() - small;
        p.drawLine(QPointF(0, footer - small * 0.4), QPointF(page_.width(), footer - small * 0.4));
        // The page number is right-aligned on the same footer line as the title, which is drawn at
        // the left.
        p.drawText(QRectF(0, footer, page_.width(), small), Qt::AlignRight,
                   GetLangText(7730).arg(page).arg(pages));
        p.drawText(QRectF(0, footer, page_.width() / 2, small), Qt::AlignLeft, title);
    }

    Pages place(bool paint) {
        struct Placed {
            int page;
            double y;
            // Table 0's header is stored as -1 and table 2's as -3. The painting loop decodes this
            // with -1 - block.
            int block; // -1 - table: a repeated table header
        };
        QList<Placed> placed;
        const double top = headerHeight_;
        const double bottom = page_.height() - footerHeight_;
        int page = 0;
        double y = top;
        int lastTable = -1;
        const auto newPage = [&] {
            ++page;
            y = top;
        };
        for (qsizetype i = 0; i < blocks_.size(); ++i) {
            const Block& b = blocks_[i];
            double need = b.height;
            // A heading stays with what follows it.
            if (b.keepWithNext && i + 1 < blocks_.size()) {
                const Block& next = blocks_[i + 1];
                need += next.height + (next.table >= 0 ? tables_[next.table].height : 0);
            }
            // A header is due when a row starts a table other than the previous block's table.
            // lastTable follows every block, so a block outside any table resets it.
            const bool headerDue = b.table >= 0 && b.table != lastTable;
            if (headerDue)
                need += tables_[b.table].height;
            // Requiring y > top means a block taller than the page still goes on a fresh page,
            // instead of opening new pages without end.
            if (y + need > bottom && y > top)
                newPage();
            // A table that continues onto a new page gets its header again at the top.
            if (b.table >= 0 && (headerDue || y == top)) {
                placed.append({page, y, -1 - b.table});
                y += tables_[b.table].height;
            }
            placed.append({page, y, int(i)});
            y += b.height;
            lastTable = b.table;
        }
        Pages pages;
        // At least one page is counted even when there are no blocks.
        pages.count = page + 1;
        pages.channelRows.resize(pages.count);
        for (const Placed& p : placed) {
            if (p.block >= 0 && !blocks_[p.block].channel.isEmpty())
                pages.channelRows[p.page] << blocks_[p.block].channel;
        }
        if (!paint)
            return pages;

        // The date and hash are worked out only when painting, for paintFrame to print on every
        // page.
        date_ = QDate::currentDate().toString(Qt::ISODate);
        sha_ = CodeplugSha256();
        QPainter p(&device_);
        int current = 0;
        // Page 1's frame is drawn first. Each later page is opened and framed before its first
        // block, in placement order.
        paintFrame(p, 1, pages.count);
        for (const Placed& at : placed) {
            while (current < at.page) {
                device_.newPage();
                ++current;
                paintFrame(p, current + 1, pages.count);
            }
            if (at.block < 0) {
                tables_[-1 - at.block].paintHeader(
                    p, QRectF(0, at.y, page_.width(), tables_[-1 - at.block].height));
            } else {
                const Block& b = blocks_[at.block];
                b.paint(p, QRectF(0, at.y, page_.width(), b.height));
            }
        }
        return pages;
    }

    QPagedPaintDevice& device_;
    const Sheet& sheet_;
    QRectF page_;
    QFont body_, small_, bold_, heading_, title_;
    double line_ = 0, headerHeight_ = 0, footerHeight_ = 0;
    QList<Block> blocks_;
    QList<Table> tables_;
    QString date_, sha_;
};

} // namespace

// This order sets the order of the sheet's sections, and the names are the words that ParseItems
// accepts.
const QList<ItemInfo>& Items() {
    static const QList<ItemInfo> items = {
        {Item::Channels, "channels"}, {Item::Options, "options"}, {Item::Chart, "chart"},
        {Item::Dtmf, "dtmf"},         {Item::TwoTone, "2tone"},   {Item::FiveTone, "5tone"},
        {Item::Book, "book"},         {Item::Info, "info"},
    };
    return items;
}

QString Caption(Item item) {
    using C = ModPrintEnglish::PrintCaptions;
    switch (item) {
    case Item::Channels:
        return PrintCaption(&C::ChannelInfo);
    case Item::Options:
        return PrintCaption(&C::Option);
    case Item::Chart:
        return GetLangText(7738);
    case Item::Dtmf:
        return PrintCaption(&C::Dtmf);
    case Item::TwoTone:
        return PrintCaption(&C::TwoTone);
    case Item::FiveTone:
        return PrintCaption(&C::FiveTone);
    case Item::Book:
        return PrintCaption(&C::CommunicationBook);
    case Item::Info:
        break;
    }
    // Info uses the embedded-message caption.
    return PrintCaption(&C::EmbeddedMessage);
}

QString ChoicePrompt() {
    return PrintCaption(&ModPrintEnglish::PrintCaptions::SelectPrompt);
}

QString ItemNames() {
    QStringList names;
    for (const ItemInfo& info : Items())
        names << QLatin1String(info.name);
    return names.join(QStringLiteral(", "));
}

// Words are comma-separated, trimmed and matched without regard to case, and repeated names are
// kept once. " Chart,dtmf,chart" gives Chart and Dtmf. An unknown word returns nullopt with that
// word as the reason. A list with no words returns nullopt with the whole list.
std::optional<QList<Item>> ParseItems(const QString& list, QString* unknown) {
    QList<Item> items;
    for (const QString& word : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = word.trimmed().toLower();
        const auto found = std::find_if(Items().begin(), Items().end(), [&](const ItemInfo& info) {
            return name == QLatin1String(info.name);
        });
        if (found == Items().end()) {
            if (unknown)
                *unknown = word.trimmed();
            return std::nullopt;
        }
        if (!items.contains(found->item))
            items << found->item;
    }
    if (items.isEmpty()) {
        if (unknown)
            *unknown = list;
        return std::nullopt;
    }
    return items;
}

QPageSize::PageSizeId DefaultPage() {
    // Metric locales default to A4 and all others to Letter.
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4 : QPageSize::Letter;
}

bool HasContent(Item item, const Sheet& sheet) {
    switch (item) {
    case Item::Channels:
    case Item::Options:
    case Item::Chart:
        return true;
    case Item::Info:
        return !sheet.radioInfo.isEmpty();
    default:
        // A signalling block counts as present only if it differs from a new codeplug of the band.
        // This runs the whole comparison once for each call.
        return !BlockPairs(item).isEmpty();
    }
}

Pages Render(QPagedPaintDevice& device, const Sheet& sheet) {
    return Builder(device, sheet).run(true);
}

// Measures on the device without painting, giving the page count and the channel rows on each
// page.
Pages Paginate(QPagedPaintDevice& device, const Sheet& sheet) {
    return Builder(device, sheet).run(false);
}

bool WritePdf(const QString& path, const Sheet& sheet, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(PrintCaption(&ModPrintEnglish::PrintCaptions::ProgrammingInfo));
        writer.setCreator(QStringLiteral("km290q"));
        // Margins are 15 mm on the sides and top and 12 mm at the bottom. The page is always
        // portrait.
        writer.setPageLayout(QPageLayout(QPageSize(sheet.page), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
        Render(writer, sheet);
    }
    QString reason;
    // The file is written only after the whole PDF has been rendered, and a failure becomes the
    // shared file-write error message.
    if (SafeFile::write(path, buffer.data(), &reason))
        return true;
    if (error)
        *error = ModPreFile::FileWriteErrorMessage(path, reason);
    return false;
}

QString CodeplugSha256() {
    // A lowercase hex SHA-256 of the data-file bytes of the document to be saved, printed in each
    // page header.
    return QString::fromLatin1(
        QCryptographicHash::hash(CodeplugYaml::DataFileBytes(CodeplugFiles::DocumentToSave()),
                                 QCryptographicHash::Sha256)
            .toHex());
}

} // namespace ProgrammingSheet
