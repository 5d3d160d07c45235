// Reads a Checkmk local check's output as its documentation describes it,
// strictly: one line per service, STATE ITEM PERF TEXT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CheckmkMetric {
    std::string name, value, warn, crit, min, max;  // as written; empty: not given
};

struct CheckmkService {
    char state;        // '0' to '3', or 'P'
    std::string item;  // without its quotes
    std::vector<CheckmkMetric> metrics;
    std::string text;  // as written, a literal "\n" included
};

// Empty when the text is UTF-8 and every line (each ending in LF, none
// empty) a service line: STATE '0'-'3' or 'P' (which needs metrics); ITEM a
// word or quoted ("..." with no '"' inside), with no ' in it either; PERF '-' or metrics joined by
// '|', each name=value;warn;crit;min;max (trailing fields may be left out),
// the name letters, digits and '_', each level a number or "lo:hi" (one side
// may be empty), lo not above hi; TEXT the rest of the line; no item twice.
// Otherwise what is wrong and in which line. The services go to services when given.
std::string checkmk_problem(std::string_view text, std::vector<CheckmkService>* services = nullptr);

// The state Checkmk shows for the service: the one given, or for 'P' the
// worst its metrics reach, an upper level reached counting as beyond it and
// a lower level only when the value is below it.
int checkmk_shown_state(const CheckmkService& service);
