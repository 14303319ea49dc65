// The process-wide list of accepted MIME types is filled by whichever check comes first;
// here the first checks of the process run at once on several threads (an executable of
// its own, so no earlier test has filled the list).

#include "datamodel/MediaResource.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace TarvoInstaller;
using TarvoInstaller::Test::Thrown;

TEST(MimeTypeList, ConcurrentFirstChecksAllSeeTheFullList)
{
    constexpr int threads = 8;
    std::promise<void> start;
    std::shared_future<void> const started = start.get_future().share();
    std::vector<std::future<std::string>> results;
    for (int i = 0; i < threads; ++i)
    {
        results.push_back(std::async(std::launch::async, [started, i] {
            started.wait();
            DataModel::MediaResource media;
            std::string outcome = Thrown([&] { media.SetMimeType(QStringLiteral("Text/Plain")); });
            outcome += "|" + media.GetMimeType().toStdString() + "|";
            // Every other thread also asks for a name that is not there.
            if (i % 2 == 1)
                outcome += Thrown([&] { media.SetMimeType(QStringLiteral("no/such-type")); });
            return outcome;
        }));
    }
    start.set_value();
    for (int i = 0; i < threads; ++i)
    {
        std::string const expected =
            i % 2 == 1 ? "|text/plain|logic: Incorrect MIME type: no/such-type" : "|text/plain|";
        EXPECT_EQ(results[i].get(), expected) << i;
    }
}
