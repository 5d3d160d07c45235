/*
 * Builds the program's error and hint texts by joining the caller's words into set phrases. Each
 * function returns a new std::string and keeps no state. The numbered errors start with their
 * code, and Error 1010 always quotes the selection as written. The texts for a stray option or
 * area word ask about the close match when the caller found one, and list the known words
 * otherwise. The helpers key_list and listed, private to this file, join word lists for these
 * texts.
 */
#include "messages/messages.h"

#include <algorithm>

#include "text/text.h"

namespace messages {

std::string profile_missing(std::string_view path) {
    return "Error 1006: Profile " + std::string(path) + " missing...";
}

std::string trace_file_not_opened(std::string_view path, const platform::CreateError& error) {
    const std::string said = "the trace file " + std::string(path) + " could not be opened: ";
    // Only the three known failures get a fixed phrase. Other breaks out of the switch and so ends
    // with the system's own words.
    switch (error.failure) {
        case platform::CreateFailure::Held:
            return said + "another process holds it open, such as a traced run at the same time";
        case platform::CreateFailure::NoPermission: return said + "no permission to write it";
        case platform::CreateFailure::NoFolder: return said + "its folder does not exist";
        case platform::CreateFailure::Other: break;
    }
    // Reached for Other, and for any value the switch does not return on.
    return said + error.system_text;
}

std::string run_failed(std::string_view what) { return "Error 1009: " + std::string(what); }

std::string selection_names_no_area(std::string_view selection) {
    return "Error 1010: Selection '" + std::string(selection) +
           "' names no area: Input, Output, Merker, DBase=n or OverView, followed by its options";
}

std::string selection_reads_no_word(std::string_view selection, bool overview) {
    return "Error 1010: Selection '" + std::string(selection) + "' reads no word: " +
           (overview ? "OverView reads the word at ,Group=: write OverView,Group=address, e.g. OverView,Group=0"
                     : "give ,No= from 1 to 32");
}

std::string selection_reads_no_line(std::string_view selection, std::string_view tag,
                                    const std::vector<std::string>& tags) {
    const std::string said = "Error 1010: Selection '" + std::string(selection) + "' reads no line: ";
    // The selection holds ",Tag=", but no tag name came through to this call, so the hint is about
    // the option rather than the profile.
    if (tag.empty() && selection.find(",Tag=") != std::string_view::npos)
        return said + ",Tag= names no tag: write ,Tag=NAME with a tag the lines carry as ;tag=NAME";
    // No tag was asked for, so the selection read no line because the profile has no address line.
    if (tag.empty())
        return said + "the profile has no address line such as * EW0: Name, * DB10.DBW4: Name or * M10.7: Name";
    std::string known;
    // Joins the tags with ", " and nothing before the first: {"a", "b"} gives "a, b".
    for (const std::string& t : tags) known += (known.empty() ? "" : ", ") + t;
    // An empty tag list gets its own ending, so the text never stops at "its tags: ".
    return said + "no line of the profile carries ;tag=" + std::string(tag) +
           (tags.empty() ? "; it has no tags" : "; its tags: " + known);
}

namespace {

// " IP-Addr....: (written without the blank after the colon), SPS-Slot...:"
std::string key_list(const std::vector<std::string>& keys, const std::vector<std::string>& without_blank) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Puts a blank before the first key and ", " before each later one, so the list follows
        // "has no value for" directly.
        out += (i ? ", " : " ") + text::trimmed(keys[i]);
        // The lookup compares the key as given, not its trimmed form, so without_blank must hold
        // the keys exactly as they appear in keys.
        if (std::find(without_blank.begin(), without_blank.end(), keys[i]) != without_blank.end())
            out += " (written without the blank after the colon)";
    }
    return out;
}

}  // namespace

std::string profile_lacks(std::string_view path, const std::vector<std::string>& keys,
                          const std::vector<std::string>& without_blank) {
    // For keys {"IP-Addr....:", "SPS-Slot...:"} this reads "... has no value for IP-Addr....:,
    // SPS-Slot...:".
    return "Error 1007: the profile " + std::string(path) + " has no value for" + key_list(keys, without_blank);
}

std::string profile_invalid_lacking(const std::vector<std::string>& keys,
                                    const std::vector<std::string>& without_blank) {
    // Starts with the fixed Error 1007 text and adds the missing keys in the same form as
    // profile_lacks.
    return std::string(profile_invalid) + " - no value for" + key_list(keys, without_blank);
}

namespace {

std::string listed(const std::vector<std::string>& words) {
    std::string out;
    // Unlike key_list, there is no leading blank and no trimming: {"No=", "Group="} gives "No=,
    // Group=".
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? ", " : "") + words[i];
    return out;
}

}  // namespace

std::string stray_option(std::string_view word, std::string_view resembles, const std::vector<std::string>& known) {
    const std::string said = std::string(word) + " is no option of the selection and is left out";
    // An empty resembles lists every known option. Otherwise the text asks about the single close
    // match and lists nothing.
    return resembles.empty() ? said + "; the options are " + listed(known)
                             : said + ": did you mean " + std::string(resembles) + "?";
}

std::string lines_option_left_out(std::string_view word, bool type_override) {
    // type_override picks the reason given: a type option is dropped because each line has its own
    // type, any other option because Lines reads every line.
    return std::string(word) + " does not apply to Lines and is left out: " +
           (type_override ? "each line's type part gives its type" : "Lines reads every address line of the profile");
}

std::string stray_area_word(std::string_view word, std::string_view resembles, const std::vector<std::string>& known) {
    const std::string said = std::string(word) + " is no area word";
    // Follows stray_option's rule: either the near match or the full list of area words.
    return resembles.empty() ? said + "; the area words are " + listed(known)
                             : said + ": did you mean " + std::string(resembles) + "?";
}

std::string blank_in_selection(std::string_view rewritten) {
    return "a blank ends the selection: remove it and write " + std::string(rewritten);
}

std::string option_must_not_be_last(std::string_view option, std::string_view example) {
    return "the number after " + std::string(option) + " ends at a comma, so " + std::string(option) +
           " cannot be the last option: e.g. " + std::string(example);
}

std::string option_must_be_last(std::string_view option, std::string_view rewritten) {
    return "the number after " + std::string(option) + " ends at the blank, so " + std::string(option) +
           " must be the last option: write " + std::string(rewritten);
}

std::string block_number_needs_comma(std::string_view keyword, std::string_view example) {
    return "the block number after " + std::string(keyword) + " ends at a comma: e.g. " + std::string(example);
}

std::string keyword_counts_in(std::string_view keyword, std::string_view word) {
    return std::string(keyword) + " counts wherever it stands, also in " + std::string(word) +
           ": rename or remove that word";
}

std::string whole_number_expected(std::string_view option, std::string_view example) {
    return "write a whole number after " + std::string(option) + " (decimal, or hexadecimal after $ or 0x), e.g. " +
           std::string(example);
}

// Snap7's text goes through text::trimmed after the "SPS " prefix, so the other SPS texts in this
// file share the same start.
std::string snap7_error(std::string_view snap7_text) { return "SPS " + text::trimmed(snap7_text); }

std::string with_hint(std::string_view error, std::string_view hint) {
    // An empty hint leaves the error as it is. Otherwise the two are joined with " - ", as in "SPS
    // ... - hint".
    return hint.empty() ? std::string(error) : std::string(error) + " - " + std::string(hint);
}

std::string run_time_limit_reached(std::int64_t seconds) {
    // The seconds are written through text::decimal_text: 30 gives "SPS Run time limit of 30 s
    // reached".
    return "SPS Run time limit of " + text::decimal_text(seconds) + " s reached";
}

std::string rack_outside(std::int32_t rack, std::int32_t max_rack) {
    // Names the range 0 to max_rack, so rack 9 with limit 7 reads "SPS Rack 9 outside 0 to 7".
    return "SPS Rack " + text::decimal_text(rack) + " outside 0 to " + text::decimal_text(max_rack);
}

std::string slot_outside(std::int32_t slot, std::int32_t max_slot) {
    return "SPS Slot " + text::decimal_text(slot) + " outside 0 to " + text::decimal_text(max_slot);
}

std::string unknown_format(std::string_view argument, std::string_view format_names) {
    return "Unknown format in '" + std::string(argument) + "': write --format=NAME, NAME one of " +
           std::string(format_names);
}

std::string output_without_file(std::string_view argument) {
    return "No file in '" + std::string(argument) + "': write --output=FILE";
}

std::string unknown_option(std::string_view option, std::string_view program) {
    // The program's name comes from the caller, so the usage line shows whatever name the program
    // was started under.
    return "Unknown option '" + std::string(option) + "'; usage: " + std::string(program) +
           " [-t SECONDS] PROFILE SELECTION [Profiler.Prf] [,TYPE]";
}

std::string timeout_outside(std::string_view seconds, int min_seconds, int max_seconds) {
    // The rejected value is quoted as written, because it may not be a number at all.
    return "-t takes whole seconds from " + text::decimal_text(min_seconds) + " to " + text::decimal_text(max_seconds) +
           ", not '" + std::string(seconds) + "'";
}

std::string lines_refused(std::string_view lines) {
    return "the controller refuses the profile lines " + std::string(lines);
}

}  // namespace messages
