// Text for PRTG's XML parser: profiles are written on Windows probes, often
// in their code page, while the document must be well-formed UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The bytes as escaped UTF-8: valid UTF-8 passes unchanged, every other byte
// is read as Windows-1252; "&", "<" and ">" are escaped, and characters
// XML 1.0 does not allow (control characters but tab, line feed and carriage
// return; U+FFFE, U+FFFF; bytes Windows-1252 leaves undefined) become U+FFFD.
std::string xml_text(std::string_view bytes);
// The same, appended to out.
void append_xml_text(std::string& out, std::string_view bytes);

// The most bytes a byte becomes ("&" gives "&amp;").
inline constexpr std::size_t xml_text_most = 5;
// The same written from out on, at most xml_text_most bytes for each byte;
// returns the end of what it wrote.
char* write_xml_text(char* out, std::string_view bytes);

}  // namespace text
