// A document as a format of the registry renders it.
#pragma once

#include <string>
#include <string_view>

#include "formats/format_registry.h"

inline std::string rendered(const document::Document& doc, std::string_view format = "prtg") {
    return formats::find_format(format)->render(doc);
}
