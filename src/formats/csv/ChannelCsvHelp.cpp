#include "formats/csv/ChannelCsvHelp.h"

namespace ChannelCsvHelp {

const QList<Column>& Columns() {
    static const QList<Column> columns = {
        {"Location", "The channel: 1-200, or 201 (VFO1), 202 (VFO2), 203 (RT).",
         "信道：1-200，或 201（VFO1）、202（VFO2）、203（RT）。"},
        {"Name", "The channel's name, up to 5 characters.", "信道名称，最多 5 个字符。"},
        {"Frequency", "The receive frequency in MHz.", "接收频率（MHz）。"},
        {"Duplex",
         "\"\" simplex, \"+\" or \"-\" an offset, \"split\" (Offset is the TX frequency), \"off\" (no "
         "transmit).",
         "\"\" 单工，\"+\" 或 \"-\" 频差，\"split\"（Offset 为发射频率），\"off\"（禁止发射）。"},
        {"Offset", "The offset in MHz, or the TX frequency with \"split\".",
         "频差（MHz），或 \"split\" 时的发射频率。"},
        {"Tone", "The tone mode: \"\", \"Tone\", \"TSQL\", \"DTCS\" or \"Cross\".",
         "亚音模式：\"\"、\"Tone\"、\"TSQL\"、\"DTCS\" 或 \"Cross\"。"},
        {"rToneFreq", "The transmit CTCSS tone in Hz.", "发射 CTCSS 亚音（Hz）。"},
        {"cToneFreq", "The receive CTCSS tone in Hz.", "接收 CTCSS 亚音（Hz）。"},
        {"DtcsCode", "The transmit DCS code (023, or D023N with its polarity).",
         "发射 DCS 码（023，或带极性的 D023N）。"},
        {"DtcsPolarity", "The DCS polarities, transmit then receive: N normal, R inverted.",
         "DCS 极性，先发射后接收：N 正常，R 反相。"},
        {"RxDtcsCode", "The receive DCS code (023, or D023N with its polarity).",
         "接收 DCS 码（023，或带极性的 D023N）。"},
        {"CrossMode", "With Tone \"Cross\": what transmit and receive use (\"Tone->DTCS\" and the like).",
         "Tone 为 \"Cross\" 时发射和接收各用什么（如 \"Tone->DTCS\"）。"},
        {"Mode", "\"FM\" wide or \"NFM\" 12.5 kHz.", "\"FM\" 宽带或 \"NFM\" 12.5 kHz。"},
        {"TStep", "The tuning step in kHz.", "步进（kHz）。"},
        {"Skip", "\"S\": left out of the scan.", "\"S\"：不参加扫描。"},
        {"Power", "\"High\", \"Middle\" or \"Low\".", "\"High\"、\"Middle\" 或 \"Low\"。"},
        {"Comment", "Written empty, not read.", "导出为空，导入时不读取。"},
        {"Bandwidth", "\"12.5KHz\", \"20KHz\" or \"25KHz\".", "\"12.5KHz\"、\"20KHz\" 或 \"25KHz\"。"},
        {"CustomTone", "The channel's own CTCSS tone in Hz (50.0-260.0).",
         "信道自定义 CTCSS 亚音（Hz，50.0-260.0）。"},
        {"Talkaround", "\"Off\" or \"On\".", "\"Off\" 或 \"On\"。"},
        {"Reverse", "\"Off\" or \"On\".", "\"Off\" 或 \"On\"。"},
        {"BusyLock", "\"Off\", \"Repeater\" or \"Busy\".", "\"Off\"、\"Repeater\" 或 \"Busy\"。"},
        {"SquelchMode",
         "\"Carrier\", \"CTCSS/DCS\", \"Optional Signal\", \"CTCSS/DCS and Optional Signal\" or \"CTCSS/DCS "
         "or "
         "Optional Signal\".",
         "\"Carrier\"、\"CTCSS/DCS\"、\"Optional Signal\"、\"CTCSS/DCS and Optional Signal\" 或 \"CTCSS/DCS "
         "or "
         "Optional Signal\"。"},
        {"OptSignal", "\"None\", \"DTMF\", \"2Tone\" or \"5Tone\".",
         "\"None\"、\"DTMF\"、\"2Tone\" 或 \"5Tone\"。"},
        {"DtmfCode", "The DTMF entry, \"M1\" to \"M16\".", "DTMF 组，\"M1\" 至 \"M16\"。"},
        {"DtmfPttId", "\"Off\", \"BOT\", \"EOT\" or \"Both\".", "\"Off\"、\"BOT\"、\"EOT\" 或 \"Both\"。"},
        {"FiveTonePttId", "\"Off\", \"BOT\", \"EOT\" or \"Both\".",
         "\"Off\"、\"BOT\"、\"EOT\" 或 \"Both\"。"},
        {"TwoToneNo", "The 2-tone entry.", "两音组号。"},
        {"FiveToneNo", "The 5-tone entry.", "五音组号。"},
        {"Record",
         "The channel's stored bytes (\"km1:\" and hexadecimal): an unedited list goes back byte for byte; "
         "blank or "
         "absent is fine.",
         "信道存储的字节（\"km1:\" 加十六进制）：未编辑的表可逐字节导回；空白或没有该列均可。"},
    };
    return columns;
}

} // namespace ChannelCsvHelp
