// What a person asking a program for help or its version reads.
#pragma once

#include <string_view>

#include "document/document.h"

namespace settings {

void usage(document::Document& doc, std::string_view program);
void plugin_usage(document::Document& doc, std::string_view program);
void version(document::Document& doc, std::string_view program, std::string_view number, std::string_view date);

}  // namespace settings
