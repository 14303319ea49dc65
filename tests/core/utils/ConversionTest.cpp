/*
 * Checks the text for byte counts at the unit limits, between them, and for negative values.
 */
#include "core/utils/Conversion.h"

#include <gtest/gtest.h>

#include <cmath>

using TarvoInstaller::Core::Utils::Conversion::SizeToString;

TEST(ConversionTest, SizeTexts)
{
    const double gib = 1073741824.0;
    struct Row
    {
        double bytes;
        const char* text;
    };
    // The unit is chosen before rounding, so 1048575 stays at "1024 KB". One decimal is kept and
    // dropped when zero: 1075 / 1024 is about 1.0498 and gives "1 KB", while 1076 / 1024 is about
    // 1.0508 and gives "1.1 KB".
    const std::vector<Row> rows = {
        { 0, "0 Bytes" },
        { 1023, "1023 Bytes" },
        { 1023.5, "1024 Bytes" },
        { 2.5, "3 Bytes" },
        { 1024, "1 KB" },
        { 1536, "1.5 KB" },
        { 1126, "1.1 KB" },
        { 1075, "1 KB" },
        { 1076, "1.1 KB" },
        { 1048575, "1024 KB" },
        { 1048576, "1 MB" },
        { 1572864, "1.5 MB" },
        { gib, "1 GB" },
        { 5 * gib, "5 GB" },
        { 1024 * gib, "1024 GB" },
        { 1e6 * gib, "1e+06 GB" },
        { -1536, "-1.5 KB" },
        { -0.0, "-0 Bytes" },
        { -1, "-1 Bytes" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(SizeToString(row.bytes).toStdString(), row.text);
    }
}
