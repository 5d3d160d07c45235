// Texts as JSON strings (RFC 8259): a monitor's JSON parser rejects the whole
// document for one byte that is no UTF-8 or one bare control character.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The bytes as a JSON string, quotes included, decoded as take_character
// reads them (text/text_decoding.h); '"', '\' and the control characters below
// U+0020 escaped.
void append_json_string(std::string& out, std::string_view bytes);
std::string json_string(std::string_view bytes);

}  // namespace text
