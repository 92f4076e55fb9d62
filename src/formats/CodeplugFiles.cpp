#include "formats/CodeplugFiles.h"

#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"

#include <QFile>

namespace CodeplugFiles {
namespace {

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

bool ReadText(const QByteArray& bytes, const QString& fileName, DataFileHeader& header,
              ChannelTableArray& channels, QString& refusal) {
    const CodeplugYaml::ReadResult text = CodeplugYaml::Encode(bytes);
    if (!text.Accepted()) {
        refusal = ModMain::BilingualText("The codeplug text was not read; nothing changed:",
                                         "写频数据文本未读入，什么也没有改变：") +
                  QLatin1Char('\n') + CodeplugYaml::ProblemLines(text, fileName).join(QLatin1Char('\n'));
        return false;
    }
    header = text.Result.Header;
    channels = text.Result.Channels;
    return true;
}

const ModPreFile::OtherForm& TextForm() {
    static const ModPreFile::OtherForm text{CodeplugYaml::kLargestText, ContentOf, ReadText};
    return text;
}

} // namespace

bool Open() {
    return ModPreFile::OpenDataFile(&TextForm());
}

bool Read(const QString& path, CodeplugYaml::Document& document) {
    return ModPreFile::ReadDataFileShown(path, document.Header, document.Channels, &TextForm());
}

QByteArray BytesToSave() {
    QByteArray bytes = ModPreFile::DataFileBytes();
    if (CodeplugYaml::IsTextFileName(ModPreFile::DataFileName)) {
        CodeplugYaml::Document document;
        RecordCodec::decodeDataFile(bytes, document.Header, document.Channels);
        bytes = CodeplugYaml::Decode(document);
    }
    return bytes;
}

bool Save() {
    return ModPreFile::SaveDataFile(BytesToSave());
}

QStringList CommentsLostOver(const QString& path, const QByteArray& written) {
    QFile file(path);
    if (!ModPreFile::NotAFileReason(path).isEmpty() || !file.open(QIODevice::ReadOnly) ||
        file.size() > CodeplugYaml::kLargestText)
        return {};
    const QByteArray text = file.read(CodeplugYaml::kLargestText);
    if (CodeplugYaml::ContentOf(text) != CodeplugYaml::Content::Text)
        return {};
    const CodeplugYaml::Document opened{Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved};
    return CodeplugYaml::LostComments(text, written, &opened);
}

} // namespace CodeplugFiles
