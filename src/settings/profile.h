// The profile: how to reach the controller, and the names of its words.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plc/areas.h"
#include "settings/parameter_line.h"
#include "values/presentation.h"
#include "values/value_types.h"

namespace settings {

inline constexpr int name_table_size = 128;
using NameTable = std::array<std::string, name_table_size>;

// The settings of a stored word line that has any: where it stands, the type
// its whole name text names (not cut to a name's 99 characters), and what its
// settings make of the value shown.
struct WordSettings {
    plc::Area area = plc::Area::Input;
    std::int64_t offset = 0;
    values::ValueType type = values::ValueType::Int;
    values::Presentation presentation;
};

// A bit line of the selected area whose byte lies in the window
// ("* E0.3: Pump running").
struct BitLine {
    plc::Area area = plc::Area::Input;
    std::int64_t offset = 0;                           // of its byte
    int bit = 0;                                       // 0 to 7
    std::string name_text;                             // as a word's: at most 99 characters
    std::optional<values::Presentation> presentation;  // what its settings make of the value; none without
};

// What the profile says: its texts exactly as its lines give them, and the
// numbers read from them once the profile is known to be complete.
struct Profile {
    std::string controller_address, rack_text, slot_text, controller_type;
    std::string local_tsap_text, remote_tsap_text;
    std::uint16_t connection_type = 1;
    // Keys a run needs that a line writes without the blank after the colon
    // ("IP-Addr....:192.0.2.1"): such a line sets nothing.
    std::vector<std::string> keys_without_blank;
    std::string description, profile_label;
    int rack_line = 0, slot_line = 0;  // where the rack and slot were set, for messages
    // The name texts of the selected window's words, per area by byte offset.
    std::array<NameTable, plc::areas.size()> names;
    // Which of those words a line names (also with an empty name).
    std::array<std::bitset<name_table_size>, plc::areas.size()> word_lines;
    // The settings of those words whose line has any; few lines have them.
    std::vector<WordSettings> word_settings;
    // The bit lines of the selected window, one per bit (a later line
    // replaces an earlier one), in the order of the lines.
    std::vector<BitLine> bits;

    // Set by read_numbers.
    std::int32_t rack = 0, slot = 0;
    std::uint16_t local_tsap = 0, remote_tsap = 0;

    const NameTable& names_of(plc::Area area) const { return names[static_cast<std::size_t>(area)]; }
    bool has_word_line(plc::Area area, std::int64_t offset) const {
        return offset >= 0 && offset < name_table_size &&
               word_lines[static_cast<std::size_t>(area)][static_cast<std::size_t>(offset)];
    }
    bool is_logo() const { return controller_type == "LOGO!"; }
};

// The keys a run needs that the profile leaves empty, as the profile writes
// them ("IP-Addr....: ").
std::vector<std::string> missing_keys(const Profile& profile);

// Reads rack, slot and TSAPs from their texts. Throws ParseFailure, naming
// the profile line, on a rack or slot that does not parse.
void read_numbers(Profile& profile);

// Reads the profile at path: its settings, and the names of the words the
// selection reads. Throws IoFailure when the file cannot be read and
// ParseFailure on a word line whose address or block number does not parse,
// or, for a word the selection reads, whose settings have a bad part; the
// same on a bit line of the selected area whose address is bad (a bit outside
// 0 to 7 among them).
Profile read_profile(const std::string& path, const Selection& selection);

// The same over the file's bytes.
Profile read_profile_text(std::string_view bytes, const Selection& selection);
// The same into profile, which keeps what the lines before a failure set.
void read_profile_text(std::string_view bytes, const Selection& selection, Profile& profile);

}  // namespace settings
