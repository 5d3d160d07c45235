#include "settings/usage.h"

#include <string>
#include <vector>

#include "formats/format_registry.h"
#include "formats/prtg_xml.h"
#include "formats/statistic_lines.h"
#include "plc/areas.h"
#include "selection/parameter_line.h"
#include "settings/time_limits.h"
#include "text/text.h"
#include "values/value_types.h"

namespace settings {

namespace {

using text::decimal_text;

void lines(document::Document& doc, std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) document::add_plain_line(doc, text);
}

// ",Int ,Bcd ,Word ...": every type an override can name.
std::string type_overrides() {
    std::string out;
    for (const values::ValueTypeRow& row : values::value_types) {
        out += ',';
        out += row.name;
        out += ' ';
    }
    return out;
}

// The words wrapped into lines of at most 78 characters, each after indent.
std::vector<std::string> wrapped(std::string_view words, std::size_t indent) {
    std::vector<std::string> out;
    std::string line(indent, ' ');
    std::size_t at = 0;
    while (at < words.size()) {
        std::size_t end = words.find(' ', at);
        if (end == std::string_view::npos) end = words.size();
        const std::string_view word = words.substr(at, end - at);
        if (line.size() > indent && line.size() + 1 + word.size() > 78) {
            out.push_back(line);
            line.assign(indent, ' ');
        }
        if (line.size() > indent) line += ' ';
        line += word;
        at = end + 1;
    }
    out.push_back(line);
    return out;
}

// What the overrides read every word as, from the type table.
std::vector<std::string> type_lines() {
    std::string said = "that type (";
    bool first = true;
    for (const values::ValueTypeRow& row : values::value_types) {
        if (row.help.empty()) continue;
        if (!first) said += ", ";
        first = false;
        said += row.help;
    }
    said += "), whatever the profile says";
    std::vector<std::string> out{"  " + type_overrides() + "  read every word as"};
    for (std::string& line : wrapped(said, 26)) out.push_back(std::move(line));
    return out;
}

// What every program reads from its parameters.
void selection_lines(document::Document& doc) {
    const std::int64_t merker_words = plc::merker_byte_limit / 2;
    lines(doc, {
                   "Reads a Siemens S7 controller or LOGO! module named in PROFILE: up to " +
                       decimal_text(selection::max_word_count) + " words",
                   "of one memory area, or every address line of the profile (Lines), and prints",
                   "one channel per value.",
                   "",
                   "SELECTION: an area word followed directly by its options:",
                   "  Input, Output, Merker or DBase=n (data block n)  with ,Strt=ADDRESS,No=COUNT",
                   "  OverView,Group=ADDRESS  one word each of inputs, outputs and merkers",
                   "  Lines[,Tag=NAME]  every address line of the profile, from any area, one",
                   "                   channel each (with ,Tag= those with ;tag=NAME)",
               });
    for (const std::string& line : type_lines()) document::add_plain_line(doc, line);
    lines(doc, {
                   "  ,State  also the CPU's run state, as a last channel (1 in RUN, else 0)",
                   "Profiler.Prf anywhere writes the trace log Profiler.Trc in the working directory.",
                   "Merker reads take at most " + decimal_text(merker_words) + " words (" +
                       decimal_text(plc::merker_byte_limit) + " bytes); a larger No= reads " +
                       decimal_text(merker_words) + ".",
                   "",
                   "PROFILE: the controller's address, rack and slot, and a name for each word:",
                   "see the section \"The profile\" of README.md (beside the programs in the",
                   "Windows package, in /usr/share/doc/brimtoquel on Linux).",
                   "",
               });
}

// The options every program takes anywhere among its arguments, with the
// names of the format registry wrapped under their description.
void output_option_lines(document::Document& doc) {
    const std::string indent(17, ' ');
    std::vector<std::string> texts{"  --format=NAME  write the document in another format than the program's own:"};
    std::string line = indent;
    const std::span<const formats::RegisteredFormat> rows = formats::registered_formats();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string word(rows[i].name);
        if (i + 1 < rows.size()) word += ',';
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 79) {
            texts.push_back(line);
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
    }
    texts.push_back(line);
    texts.insert(texts.end(), {"  --output=FILE  write the document to FILE instead of standard output, replacing",
                               "                 it whole: a reader never sees half of it",
                               "  Both may stand before or after the other arguments; see the section",
                               "  \"Formats for other monitors\" of README.md.", ""});
    for (const std::string& text : texts) document::add_plain_line(doc, text);
}

}  // namespace

void usage(document::Document& doc, std::string_view program) {
    const std::string p(program);
    lines(doc, {"usage: " + p + " PROFILE SELECTION [Profiler.Prf] [,TYPE] [# comment]",
                "       " + p + " --help | --version", ""});
    selection_lines(doc);
    output_option_lines(doc);
    lines(doc, {
                   "Programs: brimtoquel (PRTG XML), brimtoquel-statistic (Message./Statistic.",
                   "lines), brimtoquel-context (ConText. lines), check_brimtoquel (monitoring",
                   "plugin).",
                   "Channels: brimtoquel-statistic shows at most " +
                       decimal_text(formats::statistic_lines_settings.channel_cap) + ", brimtoquel at most " +
                       decimal_text(formats::prtg_xml_settings.channel_cap) + "; the",
                   "trace log says how many were left out.",
                   "PROFILE is looked for in the working directory unless it is an absolute path.",
                   "",
                   "Exit codes: 0 when the run ends in order, also with an error in its output;",
                   "1 when a value does not parse or a file cannot be read or written (the",
                   "report then also goes to standard error).",
               });
}

void plugin_usage(document::Document& doc, std::string_view program) {
    const std::string p(program);
    const std::string limit = decimal_text(run_time_limit.count());
    lines(doc, {"usage: " + p + " [-t SECONDS] PROFILE SELECTION [Profiler.Prf] [,TYPE]",
                "       " + p + " -h | --help | -V | --version", ""});
    selection_lines(doc);
    lines(doc, {
                   "  -t, --timeout SECONDS  end the run within SECONDS (" + decimal_text(min_time_limit.count()) +
                       " to " + limit + "; default " + limit + ")",
                   "",
               });
    output_option_lines(doc);
    lines(doc, {
                   "Prints 'S7 OK', 'S7 WARNING', 'S7 CRITICAL' or 'S7 UNKNOWN' with the values",
                   "as performance data; the warn and error limits come from the profile.",
                   "PROFILE is looked for in the working directory unless it is an absolute path.",
                   "",
                   "Exit codes: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (the controller could not",
                   "be read, or help and version).",
               });
}

void version(document::Document& doc, std::string_view program, std::string_view number, std::string_view date) {
    document::add_plain_line(doc, std::string(program) + " " + std::string(number) + " (" + std::string(date) + ")");
}

}  // namespace settings
