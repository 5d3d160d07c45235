// Performance data as the Monitoring Plugins guidelines define it:
// 'label'=value[UOM];warn;crit;min;max
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"

namespace formats {

// What parts a plugin's text from its performance data. Nagios takes the
// first one anywhere in the output, the long output too, as the start of
// performance data: a text shows separator_stand_in in its place, a
// label "_" (as for its other reserved characters).
inline constexpr char perfdata_separator = '|';
inline constexpr char separator_stand_in = '/';

// The text with every perfdata_separator replaced by its stand-in.
void replace_separator(std::string& text);

// The units of measurement the guidelines know; any other unit stays in the
// label.
bool is_known_uom(std::string_view unit);

// The channel's name, and its unit in brackets unless it is a known UOM,
// quoted; "'", "=" and the separator replaced by "_".
std::string perfdata_label(const document::Channel& channel);

// The range a value must stay inside, from an upper and a lower limit:
// "~:80", "10:", "10:80"; empty without either.
std::string perfdata_range(std::optional<double> above, std::optional<double> below);

std::string perfdata(const document::Channel& channel);

}  // namespace formats
