// A client call's result as the run reports it: traced, and a failure in the
// document with Snap7's words, the hint that names its cause and remedy, and
// the cause; for whoever runs the program by hand, the hint again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"
#include "messages/hints.h"
#include "run/results.h"
#include "run/startup.h"

namespace run {

// The hint for a failed call's result; no text when there is none.
using HintOf = std::function<messages::Hint(int result)>;

// A failed call's result in words: "SPS " and Snap7's text, or the library
// error for a negative result (Snap7's own failure, which it has no text
// for); none when Snap7 cannot give its text.
std::optional<std::string> snap7_result_text(int result);

// A failed call: traced, and its error, with its cause, goes into the document.
void report_failure(Results& results, std::string_view label, std::string_view error,
                    document::ErrorCause cause = document::ErrorCause::Other);

// The call result check: true for 0; otherwise the failure is traced and
// recorded in the document, as the time limit when the run is past it.
bool succeeded_else_reported(const StartUp& startup, Results& results, int result, std::string_view label,
                             const HintOf& hint_of = {});

}  // namespace run
