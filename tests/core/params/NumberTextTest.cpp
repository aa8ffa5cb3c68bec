// Numbers in the program's own texts, written and read without the locale and without
// the framework reader's faults.
#include "core/params/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace vesk::tolvane;

TEST (NumberText, WrittenWithAPointWhateverTheLocale)
{
    const char* const before = std::setlocale (LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the returned string.
    const juce::String saved (before != nullptr ? before : "C");
    std::setlocale (LC_NUMERIC, "de_DE.UTF-8"); // a comma locale, when the machine has it

    EXPECT_EQ (fixedText (0.95, 3), "0.950");
    EXPECT_EQ (fixedText (-12.0, 2), "-12.00");
    EXPECT_EQ (fixedText (0.0005, 3), "0.001");
    struct Case { double value; const char* text; };
    // Six significant digits without trailing zeros: 1234567 becomes 1.23457e+06, and 0.15f loses
    // the tail it shows as a double.
    const Case cases[] = { { 0.15f, "0.15" }, { 100, "100" }, { 0.0001, "0.0001" }, { 0.00001, "1e-05" },
                           { 4000, "4000" }, { 123456, "123456" }, { 1234567, "1.23457e+06" }, { -0.5, "-0.5" },
                           { 1.0f / 3.0f, "0.333333" } };
    for (const auto& c : cases)
        EXPECT_EQ (generalText (c.value), c.text) << c.value;

    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale (LC_NUMERIC, saved.toRawUTF8());
}

TEST (NumberText, ReadsAsTheFrameworkDoesWithoutItsOverflow)
{
    struct Case { const char* text; double value; };
    // The last exponent is -(2^32 + 1); cut to 32 bits it would be -1 and give 0.1 instead of 0.
    const Case cases[] = { { "0.75", 0.75 }, { "  -3.5xyz", -3.5 }, { "+2", 2 }, { ".5", 0.5 }, { "5.", 5 }, { "1e3", 1000 },
                           { "abc", 0 }, { "", 0 }, { "-", 0 }, { "0e8999999761581421", 0 }, { "1e-4294967297", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (readLeadingNumber (c.text), c.value) << c.text;

    // The same cut would turn 1e4294967297 into a finite 10.
    for (const char* text : { "nan", "-NaN", " inf", "-infinity", "1e4294967297", "-1e999" })
        EXPECT_FALSE (std::isfinite (readLeadingNumber (text))) << text;
    EXPECT_LT (readLeadingNumber ("-1e999"), 0.0);
    // readNumber tells a missing number from zero, where readLeadingNumber answers 0 for "abc".
    EXPECT_FALSE (readNumber ("nan").has_value());
    EXPECT_FALSE (readNumber ("abc").has_value());
}
