// The parameter line: arbitrary bytes, split at NUL bytes (which no command-line
// argument can hold) into up to five arguments, joined and interpreted on a
// fresh run state. Properties: the joined line is trimmed; the word count is at
// most 32; the selection token is one word and one blank; overview mode
// implies one word and the overview prefix. The same bytes also go through the
// Windows command-line splitter, whose arguments are never empty and never
// hold a double quote.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/platform.h"
#include "run/parameter_line.h"
#include "text/failure.h"
#include "text/text.h"

namespace {

using namespace run;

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
    FUZZ_CHECK(!contains(shown, " #") && !contains(shown, " (") && !text::begins_with(shown, "(Par"));

    Selection run;
    try {
        run = interpret_parameter_line(line);
    } catch (const ParseFailure&) {
        return 0;
    }
    FUZZ_CHECK(run.parameter_line == line && run.area_token == token);

    FUZZ_CHECK(run.word_count <= 32);
    const std::string& selection = run.selection_token;
    FUZZ_CHECK(!selection.empty() && selection.back() == ' ');
    FUZZ_CHECK(selection.find(' ') == selection.size() - 1);
    FUZZ_CHECK(selection.size() <= 100);

    const std::string& prefix = run.area_prefix;
    FUZZ_CHECK(prefix == "* xxx" || prefix == "* EW" || prefix == "* AW" || prefix == "* MW" || prefix == "* DW" ||
               prefix == "* xB");
    FUZZ_CHECK(run.overview == (prefix == "* xB"));
    if (run.overview) FUZZ_CHECK(run.word_count == 1);
    if (!contains(line, "DBase=")) FUZZ_CHECK(run.data_block == 0);
    return 0;
}
