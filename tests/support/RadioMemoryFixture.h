#pragma once
// A radio memory for the simulated radio whose channels and options hold values outside
// every list the program offers, in each field the image codec reads: tone types 3, CTCSS
// indexes past the list, DCS words of 1024 and more (also 0x8000 and up), busy lock,
// PTT IDs, squelch modes, signalling and entry numbers past their lists, key codes 30-41,
// a TOT of 200, the DTMF timing byte 226 and more. Bytes a write sends but the codec does
// not own are 0, so a read followed by a write must leave the memory exactly as it was.
#include <QByteArray>
#include <QList>

QByteArray RadioMemoryOutsideLists();
// The normal channels the memory holds (201-203 are there as well).
QList<int> RadioMemoryChannels();
