// The profile: how to reach the controller, and the names of its words.
#pragma once

#include <string>
#include <string_view>

struct RunState;

// Reads the profile at run.profile_path into the run's settings and name
// tables. Throws IoFailure when the file cannot be read and ParseFailure on a
// word line whose address or block number does not parse.
void read_profile(RunState& run);

// The same over the file's bytes.
void read_profile_text(RunState& run, std::string_view bytes);
