#include "run/startup.h"

#include "formats/format_registry.h"

namespace run {

const formats::OutputFormat& output_format(const StartUp& startup) {
    const formats::OutputFormat* format = formats::find_format(startup.format);
    return format ? *format : *formats::find_format("prtg");
}

}  // namespace run
