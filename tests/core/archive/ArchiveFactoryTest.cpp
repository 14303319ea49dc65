// The factory and the interface as callers see it, including the background forms.

#include "core/archive/ArchiveFactory.h"

#include "ArchiveTestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Archive;
using namespace TarvoInstaller::Test;

namespace {

// The factory hands back a raw pointer with no parent object, so the unique_ptr is the sole owner
// and deletes the handler when the test ends.
std::unique_ptr<IArchive> Create()
{
    return std::unique_ptr<IArchive>(ArchiveFactory::CreateArchiveHandler("libarchive"));
}

// Records the signals of a handler on the test's thread (queued from the worker, so every
// ProgressChanged is recorded before the Completed that follows it).
class SignalRecorder
{
public:
    // Both connections name context as receiver. A signal emitted by the worker is therefore
    // queued to the thread that built the recorder, and its lambda runs only while that thread
    // processes events, in WaitCompleted or processEvents. That is why the vectors need no lock.
    explicit SignalRecorder(IArchive* archive)
    {
        QObject::connect(archive, &IArchive::Completed, &context,
            [this](Core::ReturnCode status, const QString& message) {
                completed.push_back({ status, message });
                // Ends the loop that WaitCompleted is running. If the signal is delivered outside
                // it, the quit does nothing and the stored entry alone tells the next wait.
                loop.quit();
            });
        QObject::connect(archive, &IArchive::ProgressChanged, &context,
            [this](const QString& path, uint size) {
                progress.push_back({ path, size });
            });
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    }

    // Waits, with a bound, until one more Completed has arrived.
    bool WaitCompleted()
    {
        // Compares against what earlier waits have consumed, not against the current size. A
        // Completed that was delivered before this call therefore counts at once and the loop is
        // not entered. On a second wait seen is 1, so the size must reach 2.
        const std::size_t before = seen;
        if (completed.size() == before)
        {
            // The bound is 20 seconds. On timeout the loop quits with nothing added to completed,
            // so the function returns false instead of hanging the test run.
            timer.start(20000);
            loop.exec();
            timer.stop();
        }
        seen = completed.size();
        return completed.size() > before;
    }

    std::vector<std::pair<Core::ReturnCode, QString>> completed;
    std::vector<std::pair<QString, uint>> progress;

private:
    // Declared after the vectors, so it is destroyed before them. Its destruction cuts the
    // connections, and no lambda can then write to a vector that is gone.
    QObject context;
    QEventLoop loop;
    QTimer timer;
    // Number of Completed entries already reported by WaitCompleted; it never exceeds
    // completed.size().
    std::size_t seen = 0;
};

class ArchiveFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // Only the path is set and the folder is not created, so a test can tell from its
        // existence whether the handler made or removed it.
        destination = work.filePath("dest");
    }

    // Numbers the files t1.tar, t2.tar and so on, so a second archive in one test does not
    // overwrite the first. EXPECT is used because the fatal ASSERT macros cannot stand in a
    // function that returns a value.
    QString Tar(const QJsonArray& entries)
    {
        const QString path = archives.filePath(QString("t%1.tar").arg(++count));
        EXPECT_TRUE(MakeArchive(path, "tar", entries));
        return path;
    }

    QTemporaryDir work;
    QTemporaryDir archives;
    QString destination;
    int count = 0;
};

} // namespace

TEST_F(ArchiveFactoryTest, OnlyTheExactNameMakesAHandler)
{
    // A null error marks a name that must work; otherwise it is the full exception text, ending in
    // the name as given. The rows cover different case, a trailing space, an empty name and a
    // non-ASCII name, whose UTF-8 bytes must survive in what().
    const std::vector<std::pair<QString, const char*>> rows = {
        { "libarchive", nullptr },
        { "LibArchive",
            "DecompressorFactory::buildDecompressor: Unknown decompressor: LibArchive" },
        { "libarchive ",
            "DecompressorFactory::buildDecompressor: Unknown decompressor: libarchive " },
        { "", "DecompressorFactory::buildDecompressor: Unknown decompressor: " },
        { "z\xc3\xa4hler",
            "DecompressorFactory::buildDecompressor: Unknown decompressor: z\xc3\xa4hler" },
    };
    for (const auto& [name, error] : rows)
    {
        try
        {
            std::unique_ptr<IArchive> handler(ArchiveFactory::CreateArchiveHandler(name));
            // Reached only if nothing was thrown, so a bad name that yields a handler fails here.
            EXPECT_EQ(error, nullptr) << name.toStdString();
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(handler->parent(), nullptr);
            EXPECT_EQ(handler->GetStatus(), Core::Success);
            EXPECT_EQ(handler->GetErrorMessage(), QString());
            EXPECT_TRUE(handler->GetFilesList().isEmpty());
            EXPECT_TRUE(handler->GetMemoryContent().isEmpty());
        }
        catch (const std::runtime_error& exception)
        {
            // Stops the test if the valid name throws, since a null pointer is no text to compare
            // with.
            ASSERT_NE(error, nullptr) << name.toStdString();
            EXPECT_STREQ(exception.what(), error);
        }
    }
}

TEST_F(ArchiveFactoryTest, ASuccessLeavesNothingOfAnEarlierFailure)
{
    auto handler = Create();
    handler->Extract(archives.filePath("missing.tar"), destination);
    // Makes sure that the first run really left an error and a message behind; otherwise the
    // checks after the second run would prove nothing.
    ASSERT_EQ(handler->GetStatus(), Core::Error);
    ASSERT_FALSE(handler->GetErrorMessage().isEmpty());
    handler->Extract(Tar({ Entry("a", "1") }), destination);
    EXPECT_EQ(handler->GetStatus(), Core::Success);
    EXPECT_EQ(handler->GetErrorMessage(), QString());
    EXPECT_EQ(handler->GetFilesList(), QStringList{ destination + "/a" });
}

TEST_F(ArchiveFactoryTest, BackgroundExtractionReportsProgressAndCompletesOnce)
{
    const QString archive = Tar({ Link("dir", "d/", ""), Entry("d/f", QString(300, 'f')),
        Entry("empty"), Link("sym", "l", "d/f"), Entry("g", "gg") });
    auto handler = Create();
    SignalRecorder recorder(handler.get());
    handler->ExtractAsync(archive, destination);
    ASSERT_TRUE(recorder.WaitCompleted());
    // Gives a surplus Completed already in the queue the chance to be delivered before the count
    // is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.completed.size(), 1u);
    EXPECT_EQ(recorder.completed[0], std::make_pair(Core::Success, QString()));
    // Entries of size 0 (folder, empty file, link) are not announced.
    const std::vector<std::pair<QString, uint>> expected = { { destination + "/d/f", 300u },
        { destination + "/g", 2u } };
    EXPECT_EQ(recorder.progress, expected);
    // The list holds all five entries, including the three of size 0 that gave no progress signal.
    EXPECT_EQ(handler->GetFilesList().size(), 5);
}

TEST_F(ArchiveFactoryTest, InterruptCancelsAndRemovesWhatWasWritten)
{
    // Three entries, so that work is still left when the progress signal of the first one requests
    // the stop.
    const QString archive = Tar({ Entry("a", "1"), Entry("b", "2"), Entry("c", "3") });
    auto handler = Create();
    IArchive* raw = handler.get();
    // Runs on the worker, so the request is there before the next header.
    QObject::connect(
        raw, &IArchive::ProgressChanged, raw, [raw]() { raw->Interrupt(); }, Qt::DirectConnection);
    SignalRecorder recorder(raw);
    handler->ExtractAsync(archive, destination);
    ASSERT_TRUE(recorder.WaitCompleted());
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.completed.size(), 1u);
    // A cancelled run has its own status and an empty message, which sets it apart from a failure.
    EXPECT_EQ(recorder.completed[0], std::make_pair(Core::Cancel, QString()));
    EXPECT_EQ(handler->GetStatus(), Core::Cancel);
    EXPECT_TRUE(handler->GetFilesList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destination));
}

TEST_F(ArchiveFactoryTest, InterruptBeforeAnOperationHasNoEffect)
{
    const QString archive = Tar({ Entry("a", "1") });
    auto handler = Create();
    // No operation is running, so this request must be dropped when the next one starts. The
    // second half of the test checks the same for the synchronous form.
    handler->Interrupt();
    SignalRecorder recorder(handler.get());
    handler->ExtractAsync(archive, destination);
    ASSERT_TRUE(recorder.WaitCompleted());
    EXPECT_EQ(handler->GetStatus(), Core::Success);
    handler->Interrupt();
    handler->Extract(archive, destination);
    EXPECT_EQ(handler->GetStatus(), Core::Success);
}

TEST_F(ArchiveFactoryTest, BackgroundFailureArrivesThroughCompleted)
{
    auto handler = Create();
    SignalRecorder recorder(handler.get());
    const QString archive = archives.filePath("missing.tar");
    handler->ExtractFilesAsync({ "a" }, archive, destination);
    // The assertion also protects completed[0] below, which would be out of range if no signal
    // came.
    ASSERT_TRUE(recorder.WaitCompleted());
    const QString reason =
        "extract::archive_read_open_filename failed with: -30; Failed to open '" + archive + "'";
    EXPECT_EQ(recorder.completed[0], std::make_pair(Core::Error, reason));
    EXPECT_EQ(handler->GetErrorMessage(), reason);
}

TEST_F(ArchiveFactoryTest, UncreatableDestinationFailsWithoutAWorker)
{
    // A regular file stands where a parent folder is needed, so "file/sub" cannot be created.
    WriteFile(work.filePath("file"), "x");
    auto handler = Create();
    SignalRecorder recorder(handler.get());
    handler->ExtractFileAsync("a", Tar({ Entry("a", "1") }), work.filePath("file/sub"));
    // The status is read straight after the call, without a wait, because this failure is set
    // before the call returns.
    EXPECT_EQ(handler->GetStatus(), Core::Error);
    EXPECT_EQ(handler->GetErrorMessage(), "cannot create destination directory");
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.completed.empty());
}

// One handler and one recorder serve four operations in turn. Each wait must succeed before the
// results are read and the next operation starts, because the operations share the handler's
// result fields.
TEST_F(ArchiveFactoryTest, OtherBackgroundFormsDeliverTheirResults)
{
    const QString archive = Tar({ Entry("a", "1"), Entry("b", "22") });
    const QString raw = archives.filePath("data");
    const QByteArray plain = QByteArray("payload ").repeated(100);
    WriteFile(raw, plain);
    // Keeps the input and writes data.xz beside it: a single compressed stream, not an archive
    // with entries.
    ASSERT_TRUE(RunTool("xz", { "-kf", raw }));
    const QByteArray packed = ReadFile(raw + ".xz");
    auto handler = Create();
    SignalRecorder recorder(handler.get());

    handler->ReadContentAsync(archive);
    ASSERT_TRUE(recorder.WaitCompleted());
    EXPECT_EQ(handler->GetFilesList(), (QStringList{ "a", "b" }));

    handler->ExtractToMemoryAsync(packed);
    ASSERT_TRUE(recorder.WaitCompleted());
    EXPECT_EQ(handler->GetMemoryContent(), plain);

    const QString file = work.filePath("out");
    handler->ExtractToFSAsync(packed, file);
    ASSERT_TRUE(recorder.WaitCompleted());
    EXPECT_EQ(ReadFile(file), plain);
    // The list now names just the written file; the entry names from ReadContentAsync are gone.
    EXPECT_EQ(handler->GetFilesList(), QStringList{ file });

    // The folder "mapped" does not exist yet, so the extraction has to create it for the target.
    const QString target = work.filePath("mapped/b");
    handler->ExtractFilesWithMappingAsync({ { "b", target } }, archive);
    ASSERT_TRUE(recorder.WaitCompleted());
    EXPECT_EQ(recorder.completed.back(), std::make_pair(Core::Success, QString()));
    EXPECT_EQ(ReadFile(target), "22");
}
