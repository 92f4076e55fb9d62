/*
 * Connects the codeplug text to ModPreFile's open and save. TextForm packs the text's size limit,
 * a content test and a reader into a ModPreFile::OtherForm, and Open and Read hand that form to
 * ModPreFile so it can take a text as well as a data file. Saving goes the other way: the data
 * file's bytes are decoded into a document, and that document is written as text when the file
 * name asks for one. The optional base is captured by pointer, so it must stay valid for the open
 * or read it serves.
 */
#include "formats/CodeplugFiles.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"

#include <QFile>

namespace CodeplugFiles {
namespace {

// Maps CodeplugYaml's judgement onto ModPreFile's. A codeplug text is the "other" form that
// ModPreFile passes to ReadText, a data file stays a data file, and anything else is neither.
ModPreFile::OtherForm::Content ContentOf(QByteArrayView head) {
    using Content = ModPreFile::OtherForm::Content;
    switch (CodeplugYaml::ContentOf(head)) {
    case CodeplugYaml::Content::Text:
        return Content::Other;
    case CodeplugYaml::Content::DataFile:
        return Content::DataFile;
    case CodeplugYaml::Content::Neither:
        break;
    }
    return Content::Neither;
}

// On refusal only refusal is set, and header and channels are left untouched. The message is a
// heading text followed by one line per problem, each naming fileName.
bool ReadText(const QByteArray& bytes, const QString& fileName, DataFileHeader& header,
              ChannelTableArray& channels, QString& refusal, const CodeplugYaml::Document* base) {
    const CodeplugYaml::ReadResult text = CodeplugYaml::Encode(bytes, base);
    if (!text.Accepted()) {
        refusal = ModFunLang::GetLangText(7202) + QLatin1Char('\n') +
                  CodeplugYaml::ProblemLines(text, fileName).join(QLatin1Char('\n'));
        return false;
    }
    header = text.Result.Header;
    channels = text.Result.Channels;
    return true;
}

// The lambda copies the pointer, not the document, so base is read only when ModPreFile calls the
// reader, which happens within Open or Read.
ModPreFile::OtherForm TextForm(const CodeplugYaml::Document* base) {
    return {CodeplugYaml::kLargestText, ContentOf,
            [base](const QByteArray& bytes, const QString& fileName, DataFileHeader& header,
                   ChannelTableArray& channels,
                   QString& refusal) { return ReadText(bytes, fileName, header, channels, refusal, base); }};
}

} // namespace

bool Open(const CodeplugYaml::Document* textBase) {
    const ModPreFile::OtherForm text = TextForm(textBase);
    return ModPreFile::OpenDataFile(&text);
}

bool Read(const QString& path, CodeplugYaml::Document& document, const CodeplugYaml::Document* textBase) {
    const ModPreFile::OtherForm text = TextForm(textBase);
    return ModPreFile::ReadDataFileShown(path, document.Header, document.Channels, &text);
}

bool HoldsText(const QString& path) {
    QFile file(path);
    if (!ModPreFile::NotAFileReason(path).isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // What a file is shows in its first lines, as an open judges it.
    constexpr qint64 kHead = 64 * 1024;
    // Reading one byte past kHead shows whether the file is longer. A longer file without a NUL is
    // cut after its last newline at or before offset kHead, so the judgement sees whole lines
    // only: a newline at byte 65000 leaves 65001 bytes. A head holding a NUL is kept as read.
    QByteArray head = file.read(kHead + 1);
    if (head.size() > kHead && !head.contains('\0'))
        head.truncate(head.lastIndexOf('\n', kHead) + 1);
    return CodeplugYaml::ContentOf(head) == CodeplugYaml::Content::Text;
}

CodeplugYaml::Document DocumentToSave() {
    CodeplugYaml::Document document;
    RecordCodec::decodeDataFile(ModPreFile::DataFileBytes(), document.Header, document.Channels);
    return document;
}

QByteArray BytesToSave() {
    return CodeplugYaml::IsTextFileName(ModPreFile::DataFileName) ? CodeplugYaml::Decode(DocumentToSave())
                                                                  : ModPreFile::DataFileBytes();
}

bool Save() {
    return ModPreFile::SaveDataFile(BytesToSave());
}

QStringList CommentsLostOver(const QString& path, const QByteArray& written) {
    QFile file(path);
    // A file larger than kLargestText could not be opened as a text, so no comments are reported
    // for it.
    if (!ModPreFile::NotAFileReason(path).isEmpty() || !file.open(QIODevice::ReadOnly) ||
        file.size() > CodeplugYaml::kLargestText)
        return {};
    const QByteArray text = file.read(CodeplugYaml::kLargestText);
    if (CodeplugYaml::ContentOf(text) != CodeplugYaml::Content::Text)
        return {};
    // The text is read onto the saved header and channel table, so any value it leaves out takes
    // the codeplug's value as opened.
    const CodeplugYaml::Document opened{Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved};
    return CodeplugYaml::LostComments(text, written, &opened);
}

} // namespace CodeplugFiles
