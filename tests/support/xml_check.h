// Reads a document as PRTG does: with a real XML parser.
#pragma once

#include <string>

// Empty when the bytes are one well-formed XML document whose root is
// <Prtg>; otherwise what the parser found wrong.
std::string xml_problem(const std::string& document);
