// The parameter line: arbitrary bytes, split at NUL bytes (which no command-line
// argument can hold) into up to five arguments, joined and interpreted on a
// fresh run state. Properties: the joined line is trimmed; the word count is at
// most 32; the selection token is one word and one blank; the collected area
// is the one of the last area keyword the line holds, none in an overview
// group, which reads one word; the walked areas are those the area token
// names (the overview's three in order, else one at most); the overview's
// closing text, the type override and the trace switch follow the line; the
// data block is 0 without "DBase=". Every stray word the warnings name is a
// word of the selection token (an option with its comma), and a line of one
// word has none. A number that does not parse fails with the hint that says
// what to write, which never fails itself. The same bytes also go through the
// Windows command-line splitter, whose arguments are never empty and never
// hold a double quote.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/platform.h"
#include "selection/parameter_line.h"
#include "selection/selection_hints.h"
#include "selection/selection_words.h"
#include "text/failure.h"

namespace {

using namespace selection;

bool contains(std::string_view s, std::string_view x) { return s.find(x) != std::string_view::npos; }

bool is_trimmed(std::string_view s) {
    return s.empty() || (static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32);
}

void check_command_line_split(std::string_view raw) {
    for (const std::string& argument : platform::split_command_line(raw)) {
        FUZZ_CHECK(!argument.empty());
        FUZZ_CHECK(!contains(argument, "\""));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_command_line_split(bytes);

    std::vector<std::string> arguments;
    std::size_t from = 0;
    while (arguments.size() < parameter_arguments) {
        const std::size_t nul = bytes.find('\0', from);
        arguments.emplace_back(bytes.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from));
        if (nul == std::string_view::npos) break;
        from = nul + 1;
    }

    const std::string line = join_parameter_line(arguments);
    FUZZ_CHECK(is_trimmed(line));

    const std::string token = area_token(line);
    FUZZ_CHECK(!contains(token, ",") && token.size() <= 99);
    const std::string shown = display_form(line, "Boiler.Prf");
    FUZZ_CHECK(!contains(shown, " #") && !contains(shown, " (") && !shown.starts_with("(Par"));

    Selection run;
    try {
        run = interpret_selection(line);
    } catch (const ParseFailure&) {
        return 0;
    }
    FUZZ_CHECK(run.parameter_line == line && run.area_token == token);

    FUZZ_CHECK(run.word_count <= 32);
    const std::string& selection = run.selection_token;
    FUZZ_CHECK(!selection.empty() && selection.back() == ' ');
    FUZZ_CHECK(selection.find(' ') == selection.size() - 1);
    FUZZ_CHECK(selection.size() <= 100);

    // The collected area is that of the last keyword in the table the line
    // holds; an overview group collects none of its own and reads one word.
    const plc::AreaRow* last_keyword = nullptr;
    for (const plc::AreaRow& row : plc::areas)
        if (contains(line, row.keyword)) last_keyword = &row;
    if (run.collects_group) {
        FUZZ_CHECK(!run.named_area && run.word_count == 1 && contains(line, "OverView"));
    } else {
        FUZZ_CHECK(run.named_area == (last_keyword ? std::optional(last_keyword->area) : std::nullopt));
    }
    // The walked areas follow the area token alone.
    FUZZ_CHECK(run.walks_overview == (token == "OverView"));
    if (run.walks_overview) {
        FUZZ_CHECK(run.walked == (std::vector{plc::Area::Input, plc::Area::Output, plc::Area::Merker}));
    } else {
        FUZZ_CHECK(run.walked.size() <= 1);
        for (const plc::Area area : run.walked) {
            const std::string_view walk_word = plc::row_of(area).walk_word;
            FUZZ_CHECK(area == plc::Area::DataBlock ? token.starts_with(walk_word) : token == walk_word);
        }
    }
    FUZZ_CHECK(run.names_sps_words == contains(line, "OverView"));
    FUZZ_CHECK(run.type_override == override_type(line));
    FUZZ_CHECK(run.traced == contains(line, "Profiler.Prf"));
    if (!contains(line, "DBase=")) FUZZ_CHECK(run.data_block == 0);

    const std::vector<std::string> words = selection_words(run.selection_token);
    const std::vector<StrayWord> stray = stray_selection_words(run);
    if (!contains(line, " ")) FUZZ_CHECK(stray.empty());
    for (const StrayWord& word : stray) {
        const std::string written = word.area_word ? word.word : word.word.substr(1);
        FUZZ_CHECK(word.area_word
                       ? written == words.front()
                       : word.word.front() == ',' && std::find(words.begin() + 1, words.end(), written) != words.end());
    }
    // "Lines" warns of each option an area selection has, as of each stray
    // word, and of a type override anywhere: one line each at most.
    if (run.reads_lines)
        FUZZ_CHECK(stray_word_warnings(run).size() <= words.size());
    else
        FUZZ_CHECK(stray_word_warnings(run).size() == stray.size());
    return 0;
}
