// The rounding of a value's shortest decimal to places, half away from zero.
#include <gtest/gtest.h>

#include <string>

#include "values/presentation.h"

namespace {

TEST(ShownValue, RoundsTheShortestDecimalHalfAwayFromZero) {
    struct Case {
        const char* decimal;
        int places;
        const char* rounded;
    } cases[] = {
        {"2.675", 2, "2.68"},  // as it reads, not as the double below it
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"3.5", 0, "4"},
        {"2.45", 1, "2.5"},
        {"2.449", 1, "2.4"},
        {"9.99", 1, "10.0"},
        {"-99.96", 1, "-100.0"},
        {"0.0", 3, "0.000"},
        {"-0.04", 1, "0.0"},
        {"-0.05", 1, "-0.1"},
        {"27648", 2, "27648.00"},
        {"-2", 0, "-2"},
        {"0.0000005", 6, "0.000001"},
        {"123456.789", 6, "123456.789000"},
        {"18446744073709551615", 0, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.decimal) + " to " + std::to_string(c.places));
        EXPECT_EQ(values::rounded_text(c.decimal, c.places), c.rounded);
    }
}

TEST(ShownValue, ScaleIsLinearAndADouble) {
    values::Presentation p;
    p.scale = values::LinearScale{5530, 27648, 4, 20};
    EXPECT_EQ(std::get<double>(values::shown_value(std::int64_t{16589}, p).value), 12.0);
    EXPECT_EQ(std::get<double>(values::shown_value(std::uint64_t{0}, p).value), 4 - 5530.0 * 16 / 22118);
    p.decimals = 2;
    const values::ShownValue shown = values::shown_value(std::int64_t{0}, p);
    EXPECT_EQ(shown.text, "0.00");
    EXPECT_EQ(std::get<double>(shown.value), 0.0);
}

}  // namespace
