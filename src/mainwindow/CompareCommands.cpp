#include "mainwindow/CompareCommands.h"

#include "core/CodeplugDocument.h"
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "formats/CodeplugFiles.h"
#include "link/ImageDifferences.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"

#include <QFileInfo>

using DifferenceRows::Group;
using DifferenceRows::Row;
using Comparison = FrmCompare::Comparison;
using ModFunLang::GetLangText;

namespace CompareCommands {
namespace {

// The document as a save would write it: channel slots past the count are the saved copy's.
CodeplugYaml::Document Working() {
    return CodeplugFiles::DocumentToSave();
}

Comparison Between(const CodeplugYaml::Document& a, const QString& left, const CodeplugYaml::Document& b,
                   const QString& right) {
    return {left, right, DifferenceRows::FromDifferences(CodeplugYaml::Differences(a, b)), QString()};
}

// The image a write of the document sends; false when the builder has said what keeps the
// document from being written.
bool BuildImage() {
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    return ModComm::ImageBuildOK != 0;
}

// An image decoded onto a copy of the document, as a read into it decodes it: what the image
// does not hold is the document's.
CodeplugYaml::Document AsRadioHolds(const ImageDifferences::Image& image) {
    const CodeplugDocument::Working kept = CodeplugDocument::CaptureWorking();
    ModComm::RadioImage = image;
    ModComm::GetDataFromComm();
    const CodeplugYaml::Document decoded = Working();
    CodeplugDocument::RestoreWorking(kept);
    return decoded;
}

// What a verify finds in bytes that no field shows, as rows: the file's value first, the
// radio's second. Every field's difference is a row of the codeplug text's differences.
QList<Row> UnnamedBytesRows(const ImageDifferences::Image& fileImage,
                            const ImageDifferences::Image& radioImage) {
    QList<Row> rows;
    for (const ImageDifferences::Difference& d : ImageDifferences::Differences(fileImage, radioImage)) {
        if (d.Place != ImageDifferences::Difference::Where::Bytes)
            continue;
        Row row;
        row.group = Group::File;
        row.place = d.Subject;
        row.left = d.FileValue;
        row.right = d.RadioValue;
        row.line = d.Line;
        rows << row;
    }
    return rows;
}

void ShowWindow(QWidget* parent, const Comparison& comparison) {
    FrmCompare window(parent);
    window.Show(comparison);
    window.exec();
}

} // namespace

std::optional<Comparison> WithFile(QWidget* parent, const QList<FileDialog::Kind>& kinds) {
    // The dialog starts beside the document's own file, where a fleet's files usually are,
    // showing codeplugs of every kind (the last of the window's kinds) at first.
    QList<FileDialog::Kind> offered = kinds;
    if (!offered.isEmpty())
        offered.move(offered.size() - 1, 0);
    const QString name = FileDialog::getOpenFileName(
        parent, GetLangText(6234), offered,
        ModPreFile::IsUntitled ? QString() : QFileInfo(ModPreFile::DataFileName).absolutePath());
    if (name.isEmpty())
        return std::nullopt;
    // A text is read onto the document, as it would be opened over it: the document's values
    // outside a list that the text keeps as stored are no difference.
    const CodeplugYaml::Document document = Working();
    CodeplugYaml::Document other;
    if (!CodeplugFiles::Read(name, other, &document))
        return std::nullopt;
    return Between(document, GetLangText(6226), other, QFileInfo(name).fileName());
}

Comparison WithSaved() {
    return Between({Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved}, GetLangText(6227), Working(),
                   GetLangText(6226));
}

std::optional<Comparison> WithRadio(QWidget* parent) {
    // The document as the radio would hold it after a write: both sides go through the
    // radio's own layout, so that only what the radio holds differently shows.
    if (!BuildImage())
        return std::nullopt;
    const ImageDifferences::Image documentImage = ModComm::RadioImage;
    ModCommFun::StartImageRead(parent);
    if (!ModFun_Pro::LastSessionSucceeded)
        return std::nullopt;
    const ImageDifferences::Image radioImage = ModComm::RadioImage;
    Comparison comparison =
        Between(AsRadioHolds(documentImage), GetLangText(6226), AsRadioHolds(radioImage), GetLangText(6224));
    comparison.Title = GetLangText(6230);
    comparison.Advice = GetLangText(7856);
    return comparison;
}

std::optional<Comparison> Verify(QWidget* parent) {
    if (!BuildImage())
        return std::nullopt;
    const ImageDifferences::Image expected = ModComm::RadioImage;
    ModCommSpeed::PrepareSpeedWrite();
    const QList<long> blocks = ModCommSpeed::TransferBlocks();
    ModCommFun::StartVerifyRead(parent);
    if (!ModFun_Pro::LastSessionSucceeded)
        return std::nullopt;
    const ImageDifferences::Image radio =
        ImageDifferences::AsWriteSends(expected, ModComm::RadioImage, blocks);
    // Named and sided as Compare with radio names them, the radio second; bytes that no field
    // shows still count, as a verify of the command line counts them.
    Comparison comparison =
        Between(AsRadioHolds(expected), GetLangText(6225), AsRadioHolds(radio), GetLangText(6224));
    comparison.Rows += UnnamedBytesRows(expected, radio);
    comparison.EqualText = GetLangText(6223);
    comparison.Title = GetLangText(6229);
    comparison.Advice = GetLangText(7855);
    return comparison;
}

void ShowCompare(QWidget* parent, const QList<FileDialog::Kind>& kinds) {
    FrmCompare* window = nullptr;
    const auto in = [&window] { return static_cast<QWidget*>(window); };
    const QList<FrmCompare::Source> sources{
        {GetLangText(6231), QStringLiteral("CommandFile"), [in, kinds] { return WithFile(in(), kinds); }},
        {GetLangText(6232), QStringLiteral("CommandSaved"),
         [] { return std::optional<Comparison>(WithSaved()); }},
        {GetLangText(6230), QStringLiteral("CommandRadio"), [in] { return WithRadio(in()); }},
    };
    FrmCompare dialog(parent);
    window = &dialog;
    dialog.SetSources(sources);
    dialog.exec();
}

void ShowVerify(QWidget* parent) {
    if (const std::optional<Comparison> comparison = Verify(parent))
        ShowWindow(parent, *comparison);
}

void ShowCompareWithRadio(QWidget* parent) {
    if (const std::optional<Comparison> comparison = WithRadio(parent))
        ShowWindow(parent, *comparison);
}

} // namespace CompareCommands
