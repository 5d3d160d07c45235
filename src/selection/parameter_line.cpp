#include "selection/parameter_line.h"

#include "text/failure.h"
#include "text/text.h"

namespace selection {

using text::copy_at_position;
using text::position_of;
using text::tail_up_to_99;

namespace {

// The text after the first occurrence of keyword in s (up to 99 characters).
std::string after(std::string_view keyword, std::string_view s) {
    return tail_up_to_99(s, position_of(keyword, s) + static_cast<std::int64_t>(keyword.size()));
}

// s cut before the first occurrence of stop (whole s when stop is absent).
std::string before(std::string_view stop, std::string_view s) {
    const std::string t = std::string(s) + std::string(stop);
    return copy_at_position(t, 1, position_of(stop, t) - 1);
}

// The number after option; one that does not parse ends the run.
std::int32_t selection_number(std::string_view option, const std::string& value) {
    std::int32_t v = 0;
    if (text::try_parse_integer(value, v)) return v;
    throw SelectionNumberFailure(value, option);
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

    // The later keyword in the table wins, wherever each stands.
    for (const plc::AreaRow& row : plc::areas)
        if (position_of(row.keyword, line)) s.named_area = row.area;

    const std::string_view block_keyword = plc::row_of(plc::Area::DataBlock).keyword;
    if (position_of(block_keyword, line))
        s.data_block = selection_number(block_keyword, before(",", after(block_keyword, line)));

    s.selection_token = selection_token(line);
    const std::string& token = s.selection_token;

    // "Lines" leaves the options of an area selection out (each with a
    // warning): a number of theirs that does not parse ends no run.
    s.reads_lines = reads_lines(token);
    if (!s.reads_lines && position_of(start_option, token))
        s.start_address = selection_number(start_option, before(",", after(start_option, token)));
    if (!s.reads_lines && position_of(count_option, token))
        s.word_count = selection_number(count_option, before(",", text::trimmed(after(count_option, token))));

    if (!s.reads_lines && position_of(group_option, token) && position_of(overview_word, line)) {
        s.word_count = 1;
        s.start_address = selection_number(group_option, before(" ", after(group_option, token)));
        s.named_area.reset();
        s.collects_group = true;
    }

    if (s.word_count > max_word_count) s.word_count = max_word_count;

    s.area_token = area_token(line);
    s.walks_overview = s.area_token == overview_word;
    for (const plc::AreaRow& row : plc::areas) {
        const bool walked =
            row.area == plc::Area::DataBlock
                ? copy_at_position(s.area_token, 1, static_cast<std::int64_t>(row.walk_word.size())) == row.walk_word
                : s.area_token == row.walk_word || (s.walks_overview && row.area != plc::Area::DataBlock);
        if (walked) s.walked.push_back(row.area);
    }
    s.names_sps_words = position_of(overview_word, line) > 0;
    if (s.reads_lines && position_of(tag_option, token)) {
        s.tag_given = true;
        s.tag = before(" ", before(",", after(tag_option, token)));
    }
    s.type_override = override_type(line);
    s.asks_run_state = asks_run_state(line);
    s.traced = position_of(trace_switch, line) > 0;
    return s;
}

std::string selection_token(std::string_view parameter_line) {
    return before(" ", tail_up_to_99(parameter_line, position_of(" ", parameter_line) + 1)) + " ";
}

std::vector<std::string> selection_words(std::string_view selection_token) {
    std::string_view t = selection_token.substr(0, selection_token.find(' '));
    std::vector<std::string> words;
    for (std::size_t comma = t.find(','); comma != std::string_view::npos; comma = t.find(',')) {
        words.emplace_back(t.substr(0, comma));
        t.remove_prefix(comma + 1);
    }
    words.emplace_back(t);
    return words;
}

std::string display_form(std::string_view parameter_line, std::string_view profile_label) {
    std::string t(parameter_line);
    if (const int at = position_of(" #", t)) t = copy_at_position(t, 1, at - 1);
    if (const int at = position_of(" (", t)) t = copy_at_position(t, 1, at - 1);
    if (t.starts_with("(Par")) t.clear();
    if (t.starts_with(trace_switch))
        t = std::string(profile_label) + tail_up_to_99(t, static_cast<std::int64_t>(trace_switch.size()) + 1);
    return t;
}

std::string area_token(std::string_view parameter_line) {
    const std::string t = tail_up_to_99(parameter_line, position_of(" ", parameter_line) + 1);
    const int comma = position_of(",", t);
    std::string token = comma ? copy_at_position(t, 1, comma - 1) : std::string();
    if (token == merkers_word) token = plc::row_of(plc::Area::Merker).walk_word;
    return token;
}

bool asks_run_state(std::string_view parameter_line) {
    const std::size_t blank = parameter_line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string rest = std::string(parameter_line.substr(blank)) + " ";
    for (std::size_t at = rest.find(state_option); at != std::string::npos; at = rest.find(state_option, at + 1)) {
        const char following = rest[at + state_option.size()];
        if (following == ',' || following == ' ') return true;
    }
    return false;
}

bool reads_lines(std::string_view selection_token) {
    if (!selection_token.starts_with(lines_word)) return false;
    const char following = selection_token.size() > lines_word.size() ? selection_token[lines_word.size()] : ' ';
    return following == ',' || following == ' ';
}

std::optional<values::ValueType> override_type(std::string_view parameter_line) {
    // ",Int ", ",Bcd ", ... then ",Int,", ",Bcd,", ...: one followed by a
    // comma wins over one followed by a blank, then the later row.
    const values::ValueTypeRow* chosen = nullptr;
    bool comma = false;
    values::for_each_type_part(parameter_line, ',', [&](const values::ValueTypeRow& row, char following) {
        if (following != ' ' && following != ',') return;
        const bool this_comma = following == ',';
        if (!chosen || this_comma > comma || (this_comma == comma && &row > chosen)) {
            chosen = &row;
            comma = this_comma;
        }
    });
    return chosen ? std::optional<values::ValueType>(chosen->type) : std::nullopt;
}

}  // namespace selection
