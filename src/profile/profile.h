// The profile: how to reach the controller, and the names of its words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plc/areas.h"
#include "profile/profile_lines.h"
#include "selection/parameter_line.h"

namespace profile {

// A word or bit line is taken when its byte lies less than this many bytes
// after the window's start.
inline constexpr std::int64_t line_offset_limit = 127;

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
    // The word and bit lines of the selected window, one per word or bit (a
    // later line replaces an earlier one), in the order of the lines. For
    // "Lines": every address line (with the tag asked for), each its own
    // record, its offset the byte address.
    std::vector<ProfileLine> lines;
    // "Lines": the tags its address lines carry, in the order first seen.
    std::vector<std::string> tags;

    // Set by read_numbers.
    std::int32_t rack = 0, slot = 0;
    std::uint16_t local_tsap = 0, remote_tsap = 0;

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
Profile read_profile(const std::string& path, const selection::Selection& selection);

// The same over the file's bytes.
Profile read_profile_text(std::string_view bytes, const selection::Selection& selection);
// The same into profile, which keeps what the lines before a failure set.
void read_profile_text(std::string_view bytes, const selection::Selection& selection, Profile& profile);

}  // namespace profile
