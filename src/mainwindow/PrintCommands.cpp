/*
 * Builds a programming sheet from the open document, then either previews and prints it or writes
 * it as a PDF. DocumentSheet takes the default page, the data file's name and each item that has
 * content. The preview shares that one sheet with its paint handler and with the item boxes, so
 * ticking a box changes what the next repaint draws. The PDF export writes the sheet as built.
 */
#include "mainwindow/PrintCommands.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPrintEnglish.h"
#include "platform/MessageBox.h"
#include "platform/widgets/FileDialog.h"
#include "report/ProgrammingSheet.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

using ModFunLang::GetLangText;

namespace PrintCommands {
namespace {

// Items keep the order in which Items() lists them.
ProgrammingSheet::Sheet DocumentSheet() {
    ProgrammingSheet::Sheet sheet;
    sheet.page = ProgrammingSheet::DefaultPage();
    sheet.fileName = ModPreFile::DataFileName;
    for (const ProgrammingSheet::ItemInfo& info : ProgrammingSheet::Items()) {
        if (ProgrammingSheet::HasContent(info.item, sheet))
            sheet.items << info.item;
    }
    return sheet;
}

} // namespace

void ShowPreview(QWidget* parent) {
    // Shared, so the paint handler and every box's handler work on one sheet that lives as long as
    // any of them holds it.
    auto sheet = std::make_shared<ProgrammingSheet::Sheet>(DocumentSheet());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(sheet->page));
    // Margins in millimetres: 15 at the left, top and right, and 12 at the bottom.
    printer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    printer.setDocName(QFileInfo(sheet->fileName).completeBaseName());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    // The menu caption is reused as the title without its access-key marker and trailing dots.
    dialog.setWindowTitle(GetLangText(7756).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [sheet](QPrinter* p) { ProgrammingSheet::Render(*p, *sheet); });

    // The items beside the pages; an item that holds nothing cannot be chosen.
    auto* items = new QGroupBox(ProgrammingSheet::ChoicePrompt(), &dialog);
    items->setObjectName(QStringLiteral("PrintItems"));
    auto* column = new QVBoxLayout(items);
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    for (const ProgrammingSheet::ItemInfo& info : ProgrammingSheet::Items()) {
        auto* box = new QCheckBox(ProgrammingSheet::Caption(info.item), items);
        box->setObjectName(QStringLiteral("PrintItem_") + QLatin1String(info.name));
        box->setEnabled(ProgrammingSheet::HasContent(info.item, *sheet));
        box->setChecked(sheet->items.contains(info.item));
        const ProgrammingSheet::Item item = info.item;
        QObject::connect(box, &QCheckBox::toggled, &dialog, [sheet, item, preview](bool on) {
            // Removing first keeps an item from being listed twice. A ticked item goes to the end
            // of the list.
            sheet->items.removeAll(item);
            if (on)
                sheet->items << item;
            // When no preview widget was found, the choice is stored but nothing is redrawn.
            if (preview)
                preview->updatePreview();
        });
        column->addWidget(box);
    }
    column->addStretch(1);
    // The preview is moved into a new row beside the item box, at its old place in the dialog's
    // layout. Without a box layout or a preview, the dialog keeps its own layout and the box is
    // not placed in it.
    if (auto* layout = qobject_cast<QBoxLayout*>(dialog.layout()); layout && preview) {
        const int at = layout->indexOf(preview);
        layout->removeWidget(preview);
        auto* row = new QHBoxLayout;
        row->addWidget(items);
        row->addWidget(preview, 1);
        layout->insertLayout(at, row, 1);
    }
    // At least 900 by 650, or the parent's size when that is larger.
    dialog.resize(parent ? parent->size().expandedTo(QSize(900, 650)) : QSize(900, 650));
    dialog.exec();
}

void ExportPdf(QWidget* parent) {
    const ProgrammingSheet::Sheet sheet = DocumentSheet();
    const QFileInfo document(sheet.fileName);
    // The proposed name is the document's folder and base name with .pdf, so /x/plan.dat gives
    // /x/plan.pdf. Without a document file, no name is proposed.
    const QString start = sheet.fileName.isEmpty() ? QString()
                                                   : document.absolutePath() + QLatin1Char('/') +
                                                         document.completeBaseName() + QStringLiteral(".pdf");
    QString name = FileDialog::getSaveFileName(parent, GetLangText(7759), QStringLiteral("PdfFolder"), start,
                                               GetLangText(7760));
    if (name.isEmpty())
        return;
    // A name typed with no suffix gets .pdf; a name with any other suffix is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    QString error;
    // On failure, the message shown is the reason WritePdf reported.
    if (!ProgrammingSheet::WritePdf(name, sheet, &error))
        MessageBox::show(error);
}

} // namespace PrintCommands
