// Reads a document as a strict JSON parser does (RFC 8259).
#pragma once

#include <string>
#include <string_view>

// Empty when the bytes are UTF-8 and one JSON value, blanks around it
// allowed, with no name twice in one object; otherwise what is wrong and at
// which byte.
std::string json_problem(std::string_view text);
