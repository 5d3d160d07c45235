#include "report/messages.h"

#include "text/text.h"

namespace report::messages {

std::string profile_missing(std::string_view path) {
    return "Error 1006: Profile " + std::string(path) + " missing...";
}

std::string snap7_error(std::string_view snap7_text) { return "SPS " + text::trimmed(snap7_text); }

std::string run_time_limit_reached(std::int64_t seconds) {
    return "SPS Run time limit of " + text::decimal_text(seconds) + " s reached";
}

std::string rack_outside(std::int32_t rack, std::int32_t max_rack) {
    return "SPS Rack " + text::decimal_text(rack) + " outside 0 to " + text::decimal_text(max_rack);
}

std::string slot_outside(std::int32_t slot, std::int32_t max_slot) {
    return "SPS Slot " + text::decimal_text(slot) + " outside 0 to " + text::decimal_text(max_slot);
}

}  // namespace report::messages
