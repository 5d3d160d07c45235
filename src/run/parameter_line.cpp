#include "run/parameter_line.h"

#include "text/text.h"

namespace run {

using text::copy;
using text::position_of;
using text::tail99;

namespace {

constexpr std::int32_t max_word_count = 32;

// The text after the first occurrence of keyword in s (up to 99 characters).
std::string after(std::string_view keyword, std::string_view s) {
    return tail99(s, position_of(keyword, s) + static_cast<std::int64_t>(keyword.size()));
}

// s cut before the first occurrence of stop (whole s when stop is absent).
std::string before(std::string_view stop, std::string_view s) {
    const std::string t = std::string(s) + std::string(stop);
    return copy(t, 1, position_of(stop, t) - 1);
}

}  // namespace

std::string join_parameter_line(const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size() && i < parameter_arguments; ++i)
        if (!arguments[i].empty()) line = text::trimmed(line + " " + arguments[i]);
    return line;
}

Selection interpret_parameter_line(std::string parameter_line) {
    Selection s;
    s.parameter_line = std::move(parameter_line);
    const std::string& line = s.parameter_line;

    if (position_of("Input", line)) s.area_prefix = "* EW";
    if (position_of("Output", line)) s.area_prefix = "* AW";
    if (position_of("Merker", line)) s.area_prefix = "* MW";
    if (position_of("DBase=", line)) s.area_prefix = "* DW";

    if (position_of("DBase=", line))
        s.data_block = text::parse_integer(before(",", after("DBase=", line)), "selection DBase=");

    s.selection_token = before(" ", tail99(line, position_of(" ", line) + 1)) + " ";
    const std::string& token = s.selection_token;

    if (position_of(",Strt=", token))
        s.start_address = text::parse_integer(before(",", after(",Strt=", token)), "selection ,Strt=");
    if (position_of(",No=", token))
        s.word_count = text::parse_integer(before(",", text::trimmed(after(",No=", token))), "selection ,No=");

    if (position_of(",Group=", token) && position_of("OverView", line)) {
        s.word_count = 1;
        s.start_address = text::parse_integer(before(" ", after(",Group=", token)), "selection ,Group=");
        s.area_prefix = "* xB";
        s.overview = true;
    }

    if (s.word_count > max_word_count) s.word_count = max_word_count;

    s.area_token = area_token(line);
    s.overview_walk = s.area_token == "OverView";
    s.walks_inputs = s.overview_walk || s.area_token == "Input";
    s.walks_outputs = s.overview_walk || s.area_token == "Output";
    s.walks_merkers = s.overview_walk || s.area_token == "Merker";
    s.walks_data_block = copy(s.area_token, 1, 5) == "DBase";
    s.overview_text = position_of("OverView", line) > 0;
    s.traced = position_of("Profiler.Prf", line) > 0;
    return s;
}

std::string display_form(std::string_view parameter_line, std::string_view profile_label) {
    std::string t(parameter_line);
    if (const int at = position_of(" #", t)) t = copy(t, 1, at - 1);
    if (const int at = position_of(" (", t)) t = copy(t, 1, at - 1);
    if (text::begins_with(t, "(Par")) t.clear();
    if (text::begins_with(t, "Profiler.Prf")) t = std::string(profile_label) + tail99(t, 13);
    return t;
}

std::string area_token(std::string_view parameter_line) {
    const std::string t = tail99(parameter_line, position_of(" ", parameter_line) + 1);
    const int comma = position_of(",", t);
    std::string token = comma ? copy(t, 1, comma - 1) : std::string();
    if (token == "Merkers") token = "Merker";
    return token;
}

}  // namespace run
