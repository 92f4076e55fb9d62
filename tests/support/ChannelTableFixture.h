#pragma once
// Channel tables for the tests of dialogs that list channel numbers.
#include <initializer_list>

// An empty table, then one default record for each number, in the order given.
void SetChannelNumbers(std::initializer_list<int> numbers);
