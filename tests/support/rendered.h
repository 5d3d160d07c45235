// The document a run gathered, as the program of a format writes it.
#pragma once

#include <string>

#include "report/output_format.h"

inline std::string rendered(const report::Document& doc, report::Flavour flavour = report::Flavour::Xml) {
    return report::output_format(flavour).render(doc);
}
