// PRTG's EXE/Script Advanced result document.
#pragma once

#include "report/output_format.h"

namespace report {

class PrtgXml final : public OutputFormat {
private:
    std::string document_text(const Document& doc) const override;
};

}  // namespace report
