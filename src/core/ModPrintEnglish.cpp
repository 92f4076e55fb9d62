/*
 * Fills the shared print-list captions, each pairing an English and a Chinese text through
 * ModMain::MakeBilingual; until this runs, every caption pair is empty.
 */
#include "core/ModPrintEnglish.h"

#include "core/ModMain.h"

namespace ModPrintEnglish {

void InitPrintListCaptions() {
    const auto pair = ModMain::MakeBilingual;
    // A reference, so each assignment below lands in the shared PrintListCaptions that the dialog
    // reads.
    PrintCaptions& c = PrintListCaptions;
    c.FileName = pair("File Name", "文件名");
    c.SelectAll = pair("Select &All", "选择所有(&A)");
    c.ClearAll = pair("&Clear All", "清除所有(&C)");
    c.Set = pair("&Set", "设置(&S)");
    c.ChannelInfo = pair("Channel Infomation", "UHF信道信息");
    c.VhfChannelInfo = pair("VHF Channel Infomation", "VHF信道信息");
    c.RadioChannelInfo = pair("Radio Channel Infomation", "Radio信道信息");
    c.Option = pair("Option", "功能设定");
    c.Dtmf = pair("DTMF", "DTMF");
    c.TwoTone = pair("2Tone", "2Tone");
    c.FiveTone = pair("5Tone", "5Tone");
    c.CommunicationBook = pair("Communication Book", "通信簿");
    c.EmbeddedMessage = pair("Embedded Message", "嵌入信息");
    // The model name stays the same in both texts; only the words around it are translated.
    c.ProgrammingInfo = pair("KM290Q Radio Programming Information", "KM290Q 对讲机编程信息");
    c.Ok = pair("&OK", "确定(&O)");
    c.Cancel = pair("&Cancel", "取消(&C)");
    c.ModelType = pair("Model Type", "机型类型");
    c.Frequency = pair("Frequency", "频率");
    c.SelectPrompt = pair("Please select printing items.", "请选择打印项目。");
    c.Off = pair("OFF", "关");
    c.On = pair("ON", "开");
}

} // namespace ModPrintEnglish
