#include "run/plugin_options.h"

#include "report/messages.h"
#include "report/usage.h"
#include "run/version.h"
#include "text/text.h"

namespace run {

namespace {

bool is_option(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

bool take_plugin_options(StartUp& startup, std::vector<std::string>& arguments, report::Document& doc) {
    std::size_t taken = 0;
    while (taken < arguments.size() && is_option(arguments[taken])) {
        const std::string& option = arguments[taken];
        if (option == "-h" || option == "--help") {
            report::plugin_usage(doc, startup.program);
            return false;
        }
        if (option == "-V" || option == "--version") {
            report::version(doc, startup.program, version::number, version::date);
            return false;
        }
        if (option != "-t" && option != "--timeout") {
            report::early_error_output(doc, report::messages::unknown_option(option, startup.program));
            return false;
        }
        const std::string seconds_text = taken + 1 < arguments.size() ? arguments[taken + 1] : "";
        std::int32_t seconds = 0;
        const std::int64_t max_seconds = run_time_limit.count();
        if (!text::try_parse_integer(seconds_text, seconds) || seconds < min_timeout_seconds || seconds > max_seconds) {
            report::early_error_output(doc, report::messages::timeout_outside(seconds_text, min_timeout_seconds,
                                                                              static_cast<int>(max_seconds)));
            return false;
        }
        const auto limit = std::chrono::seconds(seconds);
        if (limit < startup.time_limit) {
            startup.deadline -= startup.time_limit - limit;
            startup.time_limit = limit;
        }
        taken += 2;
    }
    arguments.erase(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(taken));
    return true;
}

}  // namespace run
