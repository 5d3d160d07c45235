// PRTG's EXE/Script Advanced result document.
#pragma once

#include "report/output_format.h"

namespace report {

// PRTG supports at most this many channels in a sensor.
inline constexpr int xml_channel_limit = 50;

class PrtgXml final : public OutputFormat {
public:
    int channel_limit() const override { return xml_channel_limit; }

private:
    std::string document_text(const Document& doc) const override;
};

}  // namespace report
