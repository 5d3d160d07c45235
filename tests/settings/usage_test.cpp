// The help names what the tables hold: every value type an override can name
// and what it reads a word as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "settings/usage.h"
#include "values/value_types.h"

namespace {

// The help's lines joined with blanks, their indentation folded, so that a
// text wrapped over two lines reads as one.
std::string flowing(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        const std::size_t from = line.find_first_not_of(' ');
        if (from == std::string::npos) continue;
        if (!out.empty()) out += ' ';
        out.append(line, from, std::string::npos);
    }
    return out;
}

TEST(Usage, NamesEveryTypeRowAndWhatItReadsAWordAs) {
    for (const bool plugin : {false, true}) {
        SCOPED_TRACE(plugin ? "plugin" : "sensor");
        document::Document doc;
        if (plugin)
            settings::plugin_usage(doc, "check_brimtoquel");
        else
            settings::usage(doc, "brimtoquel");
        const std::string help = flowing(doc.plain_lines);
        for (const values::ValueTypeRow& row : values::value_types) {
            std::string word(1, ',');
            word.append(row.name).push_back(' ');
            EXPECT_NE(help.find(word), std::string::npos) << row.name;
            if (!row.help.empty()) {
                EXPECT_NE(help.find(row.help), std::string::npos) << row.help;
            }
        }
        EXPECT_NE(help.find("that type (16-bit signed, BCD, 16-bit unsigned, 32-bit signed or unsigned, 32-bit "
                            "float, 64-bit signed or unsigned, 64-bit float), whatever the profile says"),
                  std::string::npos)
            << help;
    }
}

}  // namespace
