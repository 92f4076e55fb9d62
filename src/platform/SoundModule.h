#pragma once
// The sound module (km290q-sound beside the program, or in lib/km290q/ of an install): the
// tone output through Qt Multimedia (Beep), built apart so that the program does not load
// Qt Multimedia and the sound system behind it until the first tone. Only this entry point
// crosses between the two: the program calls the output's virtual functions and deletes
// it, and never connects to it, since each side has its own copy of ToneOutput's
// meta-object.
class ToneOutput;

namespace SoundModule {
inline constexpr char kFileName[] = "km290q-sound";
inline constexpr char kEntryName[] = "km290q_make_tone_output";
// A new output on the default audio device, owned by the caller.
using MakeToneOutput = ToneOutput* (*)();
} // namespace SoundModule

extern "C" ToneOutput* km290q_make_tone_output();
