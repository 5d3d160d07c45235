// Every output format, by the name a program or a monitor chooses it with.
#pragma once

#include <span>
#include <string_view>

#include "formats/output_format.h"

namespace formats {

struct RegisteredFormat {
    std::string_view name;
    const OutputFormat& format;
};

// In the order help lists them.
std::span<const RegisteredFormat> registered_formats();

// The registry's row of that name; nullptr for none.
const RegisteredFormat* find_registered(std::string_view name);
// The format of that name; nullptr for none.
const OutputFormat* find_format(std::string_view name);

}  // namespace formats
