// Lines for a person who runs a program by hand: a warning, a hint, why the
// run failed. They go to standard error, except for a format whose monitor
// shows standard error before the document (Icinga 2 merges it into a
// plugin's output): there they go into the document.
#pragma once

#include <string_view>

#include "document/document.h"
#include "run/startup.h"

namespace run {

// A line the document does not hold otherwise.
void tell(const StartUp& startup, document::Document& doc, std::string_view text);

// A line whose words the document holds already (an error with its hint):
// standard error only where the document does not reach standard output's
// reader in its place.
void tell_again(const StartUp& startup, const document::Document& doc, std::string_view text);

}  // namespace run
