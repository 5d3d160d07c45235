/*
 * Finds the words of a selection token that match no known word and turns each into a warning that
 * names the closest known word. Each call builds two lists: area words, checked against the
 * token's first word, and options, checked against the words after it. A "Lines" selection instead
 * uses its own short option list, and it also reports area options and any type override as left
 * out. A word is known when it equals an unvalued name, or when it starts with a valued name
 * followed by "=". Otherwise resemblance splits off the word's value and picks the name closest to
 * it by edit distance ignoring case.
 */
#include "selection/selection_words.h"

#include "messages/messages.h"
#include "text/resemblance.h"
#include "text/text.h"
#include "values/value_types.h"

namespace selection {

namespace {

// A known word: its name and whether a value follows it after "=".
struct Known {
    std::string_view name;
    bool valued;
};

// Drops the key's last character, its "=", so the name can later be written with a value after its
// own "=".
std::string_view without_equals(std::string_view key) { return key.substr(0, key.size() - 1); }

// A data-block row is valued, since its keyword takes a number after "=". Every other area is
// named by its walk word alone.
std::vector<Known> area_words() {
    std::vector<Known> words;
    words.reserve(plc::areas.size() + 3);  // with Merkers, OverView and Lines
    for (const plc::AreaRow& row : plc::areas)
        if (row.area == plc::Area::DataBlock)
            words.push_back({without_equals(row.keyword), true});
        else
            words.push_back({row.walk_word, false});
    words.push_back({merkers_word, false});
    words.push_back({overview_word, false});
    words.push_back({lines_word, false});
    return words;
}

std::vector<Known> options() {
    std::vector<Known> words;
    // Start, count and group take a number, so they lose their comma and "=" and are marked
    // valued. The state option and the value-type names stand alone.
    for (std::string_view option : {start_option, count_option, group_option})
        words.push_back({without_equals(without_comma(option)), true});
    words.push_back({without_comma(state_option), false});
    for (const values::ValueTypeRow& row : values::value_types) words.push_back({row.name, false});
    return words;
}

std::string written(const Known& known, std::string_view value) {
    return known.valued ? std::string(known.name) + "=" + std::string(value) : std::string(known.name);
}

bool is_known(std::string_view piece, const std::vector<Known>& known) {
    for (const Known& k : known) {
        // The match is case-sensitive. A valued name must be followed at once by "=", and an
        // unvalued name must equal the whole piece.
        if (k.valued ? piece.starts_with(k.name) && piece.substr(k.name.size()).starts_with("=") : piece == k.name)
            return true;
    }
    return false;
}

// Whether the word holds a keyword the whole line is searched for: it then
// has its effect wherever it stands.
bool holds_line_keyword(std::string_view piece) {
    // A word that contains any of these keywords anywhere counts, not only one that equals it.
    for (const plc::AreaRow& row : plc::areas)
        if (text::position_of(row.keyword, piece)) return true;
    return text::position_of(overview_word, piece) || text::position_of(trace_switch, piece);
}

// The known word the piece most resembles, written with the piece's value;
// empty when none is close. "Start=20" and "Strt20" carry the value 20.
std::string resemblance(std::string_view piece, const std::vector<Known>& known) {
    std::string_view name = piece, value;
    bool valued = false;
    if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
        name = piece.substr(0, equals);
        value = piece.substr(equals + 1);
        valued = true;
    } else {
        // Without "=", a run of trailing digits is taken as the value, so "Strt20" splits into
        // "Strt" and "20". A piece that is all digits, or has no trailing digits, is compared
        // whole and has no value.
        std::size_t digits = piece.size();
        while (digits > 0 && piece[digits - 1] >= '0' && piece[digits - 1] <= '9') --digits;
        if (digits > 0 && digits < piece.size()) {
            name = piece.substr(0, digits);
            value = piece.substr(digits);
            valued = true;
        }
    }
    // best stays null when no name passes is_slip. On a tie the earlier name is kept, unless a
    // later one matches the piece's valuedness and the earlier one does not.
    const Known* best = nullptr;
    int best_distance = 0;
    for (const Known& k : known) {
        const int d = text::edit_distance_ignoring_case(name, k.name);
        // is_slip judges from the distance and the name's length whether the piece is close enough
        // to count. Names too far away are skipped.
        if (!text::is_slip(d, k.name.size())) continue;
        // Of two as close, the one that takes a value like the piece.
        if (!best || d < best_distance || (d == best_distance && k.valued == valued && best->valued != valued)) {
            best = &k;
            best_distance = d;
        }
    }
    // The value is written only if the chosen name takes one. "Strt20" resembling an unvalued name
    // yields just that name.
    return best ? written(*best, value) : std::string();
}

}  // namespace

std::vector<StrayWord> stray_selection_words(const Selection& selection) {
    std::vector<StrayWord> stray;
    // A parameter line without a space is only a profile name, so its token has no stray words.
    if (!text::position_of(" ", selection.parameter_line)) return stray;
    const std::vector<Known> areas = area_words(), opts = options();
    const std::vector<std::string> words = selection_words(selection.selection_token);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.empty()) continue;
        // Only the first word names the area. It is checked against the area words and reported
        // without a comma.
        if (i == 0) {
            if (!is_known(word, areas)) stray.push_back({word, resemblance(word, areas), true});
        } else if (!is_known(word, opts) && !holds_line_keyword(word)) {
            const std::string resembles = resemblance(word, opts);
            // The comma is put back on both the word and its resemblance, so the warning shows
            // them as they would be written in the line.
            stray.push_back({"," + word, resembles.empty() ? "" : "," + resembles, false});
        }
    }
    return stray;
}

namespace {

// The options of "Lines": a tag, and the run state.
std::vector<Known> lines_options() {
    return {{without_equals(without_comma(tag_option)), true}, {without_comma(state_option), false}};
}

// The words of a "Lines" selection: its own options, the options of an area
// selection, which do not apply, and stray words; a type override anywhere in
// the line does not apply either.
std::vector<std::string> lines_warnings(const Selection& selection) {
    std::vector<std::string> warnings;
    const std::vector<Known> own = lines_options(), area_options = options();
    const std::vector<std::string> words = selection_words(selection.selection_token);
    bool override_named = false;
    // The first word, the area word, is not checked here.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.empty() || is_known(word, own) || holds_line_keyword(word)) continue;
        if (is_known(word, area_options)) {
            // An area option that is a value-type name is a type override. Recording it keeps the
            // check below from warning about it a second time.
            const bool type = values::find_type(word) != nullptr;
            override_named = override_named || type;
            warnings.push_back(messages::lines_option_left_out("," + word, type));
            continue;
        }
        const std::string resembles = resemblance(word, own);
        std::vector<std::string> known;
        // Each own option is listed with an empty value, so a valued one shows as its name
        // followed by "=".
        for (const Known& k : own) known.push_back(std::string(",").append(written(k, "")));
        warnings.push_back(messages::stray_option("," + word, resembles.empty() ? "" : "," + resembles, known));
    }
    // An override the selection carries but this token never names as a word still gets a warning,
    // named from its type row.
    if (selection.type_override && !override_named) {
        std::string word(1, ',');
        word += values::row_of(*selection.type_override).name;
        warnings.push_back(messages::lines_option_left_out(word, true));
    }
    return warnings;
}

}  // namespace

std::vector<std::string> stray_word_warnings(const Selection& selection) {
    // A Lines selection follows its own rules and skips the area-word check entirely.
    if (selection.reads_lines) return lines_warnings(selection);
    std::vector<std::string> warnings;
    for (const StrayWord& stray : stray_selection_words(selection))
        warnings.push_back(stray.area_word ? messages::stray_area_word(stray.word, stray.resembles, known_area_words())
                                           : messages::stray_option(stray.word, stray.resembles, known_options()));
    return warnings;
}

std::vector<std::string> known_area_words() {
    std::vector<std::string> words;
    // A valued area word is shown with "n" as its value, in the form name=n.
    for (const Known& k : area_words()) words.push_back(written(k, k.valued ? "n" : ""));
    return words;
}

std::vector<std::string> known_options() {
    std::vector<std::string> words;
    // Options are shown with their leading comma, and a valued option ends in a bare "=".
    for (const Known& k : options()) words.push_back(std::string(",").append(written(k, "")));
    return words;
}

}  // namespace selection
