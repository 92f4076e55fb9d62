#pragma once
// Channel tables for the tests of dialogs that list channel numbers.
#include <initializer_list>

// An empty table, then one default record for each number, in the order given.
void SetChannelNumbers(std::initializer_list<int> numbers);
// Every slot programmed (1-203), with names, shifts and tones that differ from channel to
// channel; receive frequencies from `firstFrequency` (10 Hz units) up in 1.25 kHz steps.
void FillEveryChannel(long firstFrequency);
// The band's new document with every channel filled as above: the benchmarks' full table.
void NewFullDocument(int band, long firstFrequency);
// Every normal channel given other receive frequencies and names, different for each `round`:
// a second full table for the benchmarks of pastes and undo steps.
void ChangeEveryChannel(int round);
