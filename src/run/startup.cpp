#include "run/startup.h"

#include "formats/format_registry.h"

namespace run {

const formats::OutputFormat& program_format(const StartUp& startup) {
    const formats::OutputFormat* format = formats::find_format(startup.format);
    return format ? *format : *formats::find_format("prtg");
}

const formats::OutputFormat& output_format(const StartUp& startup) {
    const formats::OutputFormat* chosen =
        startup.chosen_format.empty() ? nullptr : formats::find_format(startup.chosen_format);
    return chosen ? *chosen : program_format(startup);
}

}  // namespace run
