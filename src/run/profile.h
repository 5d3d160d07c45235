// The profile: how to reach the controller, and the names of its words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/parameter_line.h"

namespace run {

enum class NameTable { Input = 0, Output = 1, Merker = 2, DataBlock = 3 };

inline constexpr int name_table_size = 128;
using NameTables = std::array<std::array<std::string, name_table_size>, 4>;

// What the profile says, exactly as its lines give it.
struct Profile {
    std::string controller_address, rack_text, slot_text, controller_type;
    std::string local_tsap_text, remote_tsap_text;
    std::uint16_t connection_type = 1;
    std::string description, profile_label;
    int rack_line = 0, slot_line = 0;  // where the rack and slot were set, for messages
    NameTables names;                  // the words of the selected window, by word offset

    const std::array<std::string, name_table_size>& names_of(NameTable table) const {
        return names[static_cast<std::size_t>(table)];
    }
};

// The keys a run needs that the profile leaves empty, as the profile writes
// them ("IP-Addr....: ").
std::vector<std::string> missing_keys(const Profile& profile);

// Reads the profile at path: its settings, and the names of the words the
// selection reads. Throws IoFailure when the file cannot be read and
// ParseFailure on a word line whose address or block number does not parse.
Profile read_profile(const std::string& path, const Selection& selection);

// The same over the file's bytes.
Profile read_profile_text(std::string_view bytes, const Selection& selection);
// The same into profile, which keeps what the lines before a failure set.
void read_profile_text(std::string_view bytes, const Selection& selection, Profile& profile);

}  // namespace run
