#include "settings/program_options.h"

#include <algorithm>

#include "formats/format_registry.h"
#include "messages/messages.h"
#include "settings/time_limits.h"
#include "settings/usage.h"
#include "text/text.h"
#include "version.h"

namespace settings {

namespace {

template <std::size_t N>
bool is_one_of(std::string_view argument, const std::array<std::string_view, N>& options) {
    return std::find(options.begin(), options.end(), argument) != options.end();
}

bool is_option(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// The option itself, or the option written without its "=", which would
// otherwise be read as a profile name.
bool is_option_of(std::string_view argument, std::string_view option) {
    return argument.starts_with(option) || argument == option.substr(0, option.size() - 1);
}

}  // namespace

std::string format_names() {
    std::string names;
    for (const formats::RegisteredFormat& row : formats::registered_formats()) {
        if (!names.empty()) names += ", ";
        names += row.name;
    }
    return names;
}

bool take_output_options(std::vector<std::string>& arguments, OutputOptions& options, document::Document& doc) {
    std::vector<std::string> rest;
    rest.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        if (is_option_of(argument, format_option)) {
            const std::string_view name =
                std::string_view(argument).substr(std::min(argument.size(), format_option.size()));
            const formats::RegisteredFormat* found = formats::find_registered(name);
            if (!found) {
                document::add_early_error(doc, messages::unknown_format(argument, format_names()),
                                          document::ErrorCause::Usage);
                return false;
            }
            options.format = found->name;
        } else if (is_option_of(argument, output_option)) {
            if (argument.size() <= output_option.size()) {
                document::add_early_error(doc, messages::output_without_file(argument), document::ErrorCause::Usage);
                return false;
            }
            options.file = argument.substr(output_option.size());
        } else {
            rest.push_back(argument);
        }
    }
    arguments = std::move(rest);
    return true;
}

Request lone_request(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return Request::Run;
    if (is_one_of(arguments[0], help_options) || arguments[0] == windows_help_option) return Request::Help;
    if (is_one_of(arguments[0], version_options)) return Request::Version;
    return Request::Run;
}

bool take_options(std::vector<std::string>& arguments, std::chrono::seconds& time_limit, document::Document& doc,
                  std::string_view program) {
    std::size_t taken = 0;
    while (taken < arguments.size() && is_option(arguments[taken])) {
        const std::string& option = arguments[taken];
        if (is_one_of(option, help_options)) {
            plugin_usage(doc, program);
            return false;
        }
        if (is_one_of(option, version_options)) {
            version(doc, program, version::number, version::date);
            return false;
        }
        if (!is_one_of(option, timeout_options)) {
            document::add_early_error(doc, messages::unknown_option(option, program), document::ErrorCause::Usage);
            return false;
        }
        const std::string seconds_text = taken + 1 < arguments.size() ? arguments[taken + 1] : "";
        std::int32_t seconds = 0;
        const std::int64_t min_seconds = min_time_limit.count();
        const std::int64_t max_seconds = run_time_limit.count();
        if (!text::try_parse_integer(seconds_text, seconds) || seconds < min_seconds || seconds > max_seconds) {
            document::add_early_error(
                doc,
                messages::timeout_outside(seconds_text, static_cast<int>(min_seconds), static_cast<int>(max_seconds)),
                document::ErrorCause::Usage);
            return false;
        }
        time_limit = std::min(time_limit, std::chrono::seconds(seconds));
        taken += 2;
    }
    arguments.erase(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(taken));
    return true;
}

}  // namespace settings
