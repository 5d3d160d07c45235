// Connecting to the controller, judging call results, the controller clock.
#pragma once

#include <string>
#include <string_view>

struct RunState;

// True for result code 0. Otherwise traces the error, writes it into the
// document and sets the error flag.
bool call_result_check(RunState& run, int result, std::string_view label);

// Makes every wait of the client end before the run's deadline.
void limit_waits(RunState& run);

// S7 by rack and slot (one retry), or LOGO! by TSAPs. True when connected.
bool connect(RunState& run);

// Traces the controller clock; ends the run through the fatal error output
// when the read fails abnormally. Returns false when the run has ended.
bool read_controller_clock(RunState& run);

void disconnect(RunState& run);

// "DD.MM.YY hh:mm" of a clock record; the zero date-time for an invalid one.
std::string clock_text(int year, int month, int day, int hour, int minute, int second);
