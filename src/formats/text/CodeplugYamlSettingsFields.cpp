// The codeplug text's fields of the options, the keys, the power-on text, scan and the
// emergency alert.
#include "formats/text/CodeplugYamlFieldKinds.h"

namespace CodeplugYamlFields {

// The options fields in the order the text writes them and KeyRows lists them. Schema::find scans
// this list and returns the first match, so each key must be unique. The text keys differ from the
// record's member names where needed, for example memory_channel_a over OptionChannelNo1.
Schema MakeOptionsSchema() {
    using O = OptionsRecord;
    return {{
        V("channel_lock", "channel lock", kLock, &O::ChannelLock),
        V("display_mode_a", "display mode", kDisplayMode, &O::DisplayModeA),
        V("display_mode_b", "display mode B (no editor)", kDisplayMode, &O::DisplayModeB),
        V("vfo_memory_a", "VFO/memory A", kVfoMemory, &O::VfoMemoryA),
        V("memory_channel_a", "memory channel A", kChannelMinusOne, &O::OptionChannelNo1),
        V("vfo_memory_b", "VFO/memory B", kVfoMemory, &O::VfoMemoryB),
        V("memory_channel_b", "memory channel B", kChannelMinusOne, &O::OptionChannelNo2),
        V("backlight", "backlight brightness", kBacklight, &O::BacklightLevel),
        V("screen_direction", "screen direction", kScreen, &O::ScreenDirection),
        V("mic_key_light", "microphone key light", kOffTo31, &O::MicKeyBrightness),
        V("key_beep", "key beep", kOffTo5, &O::KeyBeep),
        V("speaker_volume", "speaker volume", kVolume, &O::SpeakerVolume),
        V("speaker_switch", "speaker switch", kSpeaker, &O::SpeakerSwitch),
        V("tail_elimination_freq", "tail elimination frequency", kTailFreq, &O::TailEliminationFreq),
        V("tail_elimination_mode", "tail elimination mode", kTailMode, &O::TailEliminationMode),
        V("auto_power_on", "automatic power-on", kBool, &O::AutoPowerOn),
        V("auto_power_off", "automatic power-off", kPowerOff, &O::AutoPowerOff),
        V("power_on_reset", "power-on reset allowed", kBool, &O::PowerOnReset),
        V("squelch_level_a", "squelch level A", kOffTo9, &O::SquelchLevelA),
        V("squelch_level_b", "squelch level B", kOffTo9, &O::SquelchLevelB),
        V("scan_method", "scan method", kScanMethod, &O::ScanMethod),
        V("scan_resume_time", "scan resume time", kResume, &O::ScanResumeTime),
        V("main_sub_direction", "main/sub direction", kMainSub, &O::MainSubDirection),
        V("channel", "channel", kChannelAB, &O::ChannelOption),
        V("time_out_timer", "transmit time-out timer", kTimeOut, &O::TimeOutTimer),
        V("pilot_tone", "pilot tone", kPilot, &O::PilotTone),
        V("normal_channel_store", "normal channel storage", kBool, &O::NormalChannelStore),
        V("sql_key_function", "SQL key function", kSqlKey, &O::SqlKeyFunction),
        V("freq_step", "frequency step", kStep, &O::FreqStepIndex),
        V("knob_mode", "knob mode", kKnob, &O::KnobMode),
        V("trf_enable", "TRF enable", kBool, &O::TrfEnable),
    }};
}

// Builds the sixteen key fields in a loop instead of a list. The twelve key-mode fields come first
// and the four shortcut fields come after them.
Schema MakeKeysSchema() {
    using O = OptionsRecord;
    // Index i of this table is slot i of ModeKeyCodes: mode_1_p1 to mode_1_p6 are slots 0 to 5,
    // and mode_2_p1 to mode_2_p6 are 6 to 11. The table's length must match the loop bound of 12.
    static const char* const modeKeys[12] = {"mode_1_p1", "mode_1_p2", "mode_1_p3", "mode_1_p4",
                                             "mode_1_p5", "mode_1_p6", "mode_2_p1", "mode_2_p2",
                                             "mode_2_p3", "mode_2_p4", "mode_2_p5", "mode_2_p6"};
    static const char* const shortcutKeys[4] = {"shortcut_pa", "shortcut_pb", "shortcut_pc", "shortcut_pd"};
    Schema s;
    // Each lambda captures i by value, so every member keeps its own slot after the loop moves on.
    // The lambda returns a reference, so the same slot is both read and written.
    for (int i = 0; i < 12; ++i)
        s.members.push_back(At<O>(modeKeys[i], "programmable key of a key mode", kKeys,
                                  [i](O& o) -> Integer& { return o.ModeKeyCodes[size_t(i)]; }));
    // shortcut_pa to shortcut_pd are ShortcutKeyCodes slots 0 to 3, and the loop bound of 4
    // matches the table.
    for (int i = 0; i < 4; ++i)
        s.members.push_back(At<O>(shortcutKeys[i], "shortcut key", kKeys,
                                  [i](O& o) -> Integer& { return o.ShortcutKeyCodes[size_t(i)]; }));
    return s;
}

// The power-on password keeps its in-use flag as a separate field, so the text can hold a password
// while password_on is false.
Schema MakePowerOnSchema() {
    using O = OptionsRecord;
    return {{
        V("text", "power-on display text", kPowerOnText, &O::PowerOnText),
        V("password_on", "power-on password in use", kBool, &O::PowerOnPasswordOn),
        V("password", "power-on password", kPowerOnPassword, &O::PowerOnPassword),
    }};
}

// Follows the scan block's layout. Bytes without a known meaning are keyed by their position
// (byte7, byte9, byte10, byte12) and take any value from 0 to 255, so the text still carries them.
Schema MakeScanSchema() {
    using S = ScanRecord;
    return {{
        V("scan_mode", "scan mode", kFlag, &S::ScanMode),
        V("priority_mode", "priority mode", k0To3, &S::PriorityMode),
        V("revert_channel", "revert channel choice", k0To7, &S::RevertChannel),
        V("look_back_time_a", "look-back time A", kSeconds50, &S::LookBackTimeA),
        V("look_back_time_b", "look-back time B", kSeconds50, &S::LookBackTimeB),
        V("rx_resume_delay", "receive resume delay", kSeconds01, &S::RxResumeDelay),
        V("tx_resume_delay", "transmit resume delay", kSeconds01, &S::TxResumeDelay),
        V("byte7", "byte 7 of the block", k0To255, &S::Byte7),
        V("scan_entry_tone", "scan entry tone", kFlag, &S::ScanEntryTone),
        V("byte9", "byte 9 of the block", k0To255, &S::Byte9),
        V("byte10", "byte 10 of the block", k0To255, &S::Byte10),
        V("priority1_group1", "priority channel 1 of group 1", kChannelMinusOne, &S::Priority1Group1),
        V("byte12", "byte 12 of the block", k0To255, &S::Byte12),
        V("priority2_group1", "priority channel 2 of group 1", kChannelMinusOne, &S::Priority2Group1),
        V("priority1_group2", "priority channel 1 of group 2", kChannelMinusOne, &S::Priority1Group2),
        V("priority2_group2", "priority channel 2 of group 2", kChannelMinusOne, &S::Priority2Group2),
        V("priority1_group3", "priority channel 1 of group 3", kChannelMinusOne, &S::Priority1Group3),
        V("priority2_group3", "priority channel 2 of group 3", kChannelMinusOne, &S::Priority2Group3),
    }};
}

// The alert block's fields, mostly plain number ranges. emergency_channel is a range from 0 to
// 199, not the channel kind the priority channels use.
Schema MakeAlertSchema() {
    using A = AlertRecord;
    return {{
        V("alarm_type", "alarm type", k0To3, &A::AlarmType),
        V("alarm_id_type", "alarm ID: 0 none, 1 DTMF, 2 5-tone", k0To2, &A::AlarmIdType),
        V("alarm_id_code", "alarm ID code", k0To99, &A::AlarmIdCode),
        V("alarm_time", "alarm time", k0To255, &A::AlarmTime),
        V("alarm_tx_time", "alarm transmit time", k0To255, &A::AlarmTxTime),
        V("alarm_rx_time", "alarm receive time", k0To255, &A::AlarmRxTime),
        V("alarm_channel_select", "alarm channel choice", kFlag, &A::AlarmChannelSelect),
        V("emergency_channel", "emergency channel", k0To199, &A::EmergencyChannel),
        V("alarm_cycle", "alarm cycles", k0To255, &A::AlarmCycle),
        V("lone_worker_auto_detect", "lone worker detection", kFlag, &A::LoneWorkerAutoDetect),
        V("pre_alert_time", "pre-alert time", k1To254, &A::PreAlertTime),
        V("lone_worker_time", "lone worker time", k5To255, &A::LoneWorkerTime),
    }};
}

} // namespace CodeplugYamlFields
