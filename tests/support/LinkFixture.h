#pragma once
// Where a test of a radio transfer starts: English texts and transfer messages, band 0 with
// its limits, no password typed yet, the start-up transfer ranges and an empty codeplug; and
// the link's port pointed at a simulated radio, which watches the session's reply timer.
class RadioSim;

void ResetLinkState();
// The radio must outlive every transfer the test starts.
void ConnectRadio(RadioSim& radio);
