/*
 * Checks how MPI reads a number behind a bit-count prefix: the byte length is the bit count
 * rounded up to whole bytes, and a buffer too short for it raises DataFormatException.
 */
#include "blocks/SignClient/MPI.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MPITest, LengthsComeFromTheBitCountPrefix)
{
    const struct
    {
        unsigned bits;
        unsigned long bytes;
    } cases[] = { { 2048, 256 }, { 2047, 256 }, { 2049, 257 }, { 1, 1 }, { 8, 1 }, { 9, 2 },
        { 0, 0 } };
    for (const auto& c : cases)
    {
        const std::string magnitude(c.bytes, '\x5A');
        const std::string data = pgptest::Mpi(magnitude, c.bits) + "trailing";
        // The length passed leaves out the two prefix bytes, and the trailing text must not become
        // part of the value.
        MPI mpi(data.data(), data.size() - 2);
        EXPECT_EQ(mpi.GetLengthInBits(), c.bits);
        EXPECT_EQ(mpi.GetLengthInBytes(), c.bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mpi.GetValue()),
                      mpi.GetLengthInBytes()),
            magnitude);
    }
}

TEST(MPITest, AValueLongerThanTheBufferIsRefused)
{
    // 2048 bits need 256 bytes, but only 255 follow the prefix.
    const std::string data = pgptest::Mpi(std::string(255, 'x'), 2048);
    EXPECT_TRUE(ThrowsWithMessage<DataFormatException>([&] { MPI mpi(data.data(), 255); },
        "Invalid format of data: Size of the multi-precision integers is greater than the buffer "
        "length"));
    // The largest prefix asks for 8192 bytes with none left.
    const std::string maximal = pgptest::Mpi("", 0xFFFF);
    EXPECT_THROW(MPI(maximal.data(), 0), DataFormatException);
}

} // namespace
