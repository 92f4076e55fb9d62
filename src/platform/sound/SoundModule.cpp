/*
 * Exported C entry that the program resolves by name to create a Beep.
 */
#include "platform/SoundModule.h"

#include "platform/sound/Beep.h"

extern "C" __attribute__((visibility("default"))) ToneOutput* km290q_make_tone_output() {
    return new Beep;
}
