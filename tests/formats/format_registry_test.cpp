// Every format of the registry, as a monitor meets it: each name found once,
// every line of a document ending as the format says, and a run that could
// not read showing its error.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/format_registry.h"

namespace {

using namespace document;
using namespace formats;

TEST(FormatRegistry, EveryFormatEndsEachLineAsItsSettingsSayAndShowsAnError) {
    std::set<std::string_view> names;
    for (const RegisteredFormat& row : registered_formats()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_EQ(find_format(row.name), &row.format);
        const std::string_view line_end = row.format.settings().line_end;
        ASSERT_TRUE(line_end == "\r\n" || line_end == "\n");

        Document doc;
        doc.description = "Boiler house";
        doc.selection = "DBase=99,Strt=0,No=1";
        open_document(doc);
        add_error(doc, "Multiread Vars: SPS CPU : Item not available - DB 99 does not exist in the controller",
                  ErrorCause::NoDataBlock);
        end_document(doc);
        const std::string text = row.format.render(doc);

        EXPECT_NE(text.find("DB 99 does not exist in the controller"), std::string::npos) << text;
        ASSERT_TRUE(text.ends_with(line_end)) << text;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            EXPECT_EQ(at > 0 && text[at - 1] == '\r', line_end == "\r\n") << "a line end at byte " << at;
        EXPECT_EQ(text.find('\r'), line_end == "\r\n" ? text.find("\r\n") : std::string::npos);
    }
    EXPECT_EQ(find_format("xml"), nullptr);
}

}  // namespace
