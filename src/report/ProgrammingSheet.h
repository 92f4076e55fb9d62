#pragma once
// The programming sheet: the working codeplug on paper, in the chosen language, made of the
// items a user picks. Every page has the header (model, band, file, date, the SHA-256 of the
// codeplug's data file) and "page N of M"; the channel table repeats its header row on each page
// and never splits a row. The same layout goes to a printer, the preview and a PDF.
#include <QList>
#include <QPageSize>
#include <QString>
#include <optional>
#include <utility>

class QPagedPaintDevice;

namespace ProgrammingSheet {

enum class Item { Channels, Options, Chart, Dtmf, TwoTone, FiveTone, Book, Info };

struct ItemInfo {
    Item item;
    const char* name; // as the command line takes it
};
// Every item, in the sheet's order.
const QList<ItemInfo>& Items();
// The item's caption in the current language.
QString Caption(Item item);
// "Please select printing items." in the current language.
QString ChoicePrompt();
// "channels, options, chart, ..."
QString ItemNames();
// The items a comma-separated list names; none with the first unknown name in `unknown`.
std::optional<QList<Item>> ParseItems(const QString& list, QString* unknown);

struct Sheet {
    QList<Item> items; // those without content are left out
    QPageSize::PageSizeId page = QPageSize::A4;
    QString fileName;                             // shown in the header; "" for a codeplug not saved
    QList<std::pair<QString, QString>> radioInfo; // the radio's information, when it was read
};
// Letter where the locale measures in inches, else A4.
QPageSize::PageSizeId DefaultPage();
// Whether the item holds anything to print in the working codeplug.
bool HasContent(Item item, const Sheet& sheet);

// How the working codeplug falls on pages: how many, and the channels (by grid row label) on each.
struct Pages {
    int count = 0;
    QList<QStringList> channelRows;
};
// Paints the sheet on the device, one page after another; the pages painted.
Pages Render(QPagedPaintDevice& device, const Sheet& sheet);
// Lays the sheet out on the device's pages without painting.
Pages Paginate(QPagedPaintDevice& device, const Sheet& sheet);
// Writes the sheet as a PDF (through a file beside it, renamed over it). False with the reason.
bool WritePdf(const QString& path, const Sheet& sheet, QString* error);
// The SHA-256 of the data file that a save of the working codeplug writes, in hexadecimal.
QString CodeplugSha256();

} // namespace ProgrammingSheet
