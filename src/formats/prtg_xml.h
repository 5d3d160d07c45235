// PRTG's EXE/Script Advanced result document.
#pragma once

#include "formats/output_format.h"

namespace formats {

// PRTG takes at most 50 channels in a sensor, and reads lines ending in CR LF.
inline constexpr FormatSettings prtg_xml_settings{50, "\r\n", false};

class PrtgXml final : public OutputFormat {
public:
    PrtgXml() : OutputFormat(prtg_xml_settings) {}

private:
    std::string document_text(const document::Document& doc) const override;
};

}  // namespace formats
