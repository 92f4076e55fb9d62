#pragma once
// The band variant of the program, set as choosing it in the model dialog sets it.

// Band variant 0 or 1: its index, its text and the frequency limits read from that text.
void UseBand(int band);
