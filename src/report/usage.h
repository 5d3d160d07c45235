// What a person asking the program for help or its version reads.
#pragma once

#include <string_view>

#include "report/document.h"

namespace report {

void usage(Document& doc, std::string_view program);
void plugin_usage(Document& doc, std::string_view program);
void version(Document& doc, std::string_view program, std::string_view number, std::string_view date);

// One line on standard error: "program: text".
void diagnostic(std::string_view program, std::string_view text);

}  // namespace report
