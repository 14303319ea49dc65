/*
 * Checks that the exceptions of the CoreException family keep their exact type and their data when
 * they are raised, cloned or carried from a pool thread to the waiting one. Family() supplies a
 * table of classes with a factory for each, and the table-driven tests send one instance per row
 * through the same steps. The other tests cover single points: which handlers match, the file path
 * of IO::FileNotFoundException and exceptions foreign to the family. A failure in a table test
 * names its row through SCOPED_TRACE.
 */
#include "core/CoreException.h"

#include <QFuture>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core;

namespace {

using Factory = std::function<std::unique_ptr<CoreException>(QString const&)>;

// Wraps the construction of T from a reason in a function that returns the base pointer, so
// classes of different types fit into one table. T needs a constructor that takes just the reason.
template <typename T> Factory Make()
{
    return [](QString const& reason) { return std::make_unique<T>(reason); };
}

// One class under test. The type is stored apart from the factory so that the tests can compare it
// with the dynamic type of what they receive.
struct FamilyRow
{
    char const* name;
    std::type_index type;
    Factory make;
};

// The table is built on first use and then shared, so callers may keep references to its rows
// during a test. A new exception class is covered by the table tests once it has a row here.
std::vector<FamilyRow> const& Family()
{
    static const std::vector<FamilyRow> rows{
        { "CoreException", typeid(CoreException), Make<CoreException>() },
        { "ArgumentException", typeid(ArgumentException), Make<ArgumentException>() },
        { "InvalidOperationException", typeid(InvalidOperationException),
            Make<InvalidOperationException>() },
        { "RebootRequiredException", typeid(RebootRequiredException),
            Make<RebootRequiredException>() },
        { "LogicErrorException", typeid(LogicErrorException), Make<LogicErrorException>() },
        { "IndexOutOfRangeException", typeid(IndexOutOfRangeException),
            Make<IndexOutOfRangeException>() },
        { "IDEIntegrationErrorException", typeid(IDEIntegrationErrorException),
            Make<IDEIntegrationErrorException>() },
        { "MalformedPackageException", typeid(MalformedPackageException),
            Make<MalformedPackageException>() },
        { "UnsatisfiedDependencyException", typeid(UnsatisfiedDependencyException),
            Make<UnsatisfiedDependencyException>() },
        { "DataIntegrityViolationException", typeid(DataIntegrityViolationException),
            Make<DataIntegrityViolationException>() },
        { "SignatureException", typeid(SignatureException), Make<SignatureException>() },
        { "ChecksumException", typeid(ChecksumException), Make<ChecksumException>() },
        { "IO::IOException", typeid(IO::IOException), Make<IO::IOException>() },
        { "IO::FileNotFoundException", typeid(IO::FileNotFoundException),
            [](QString const& reason) {
                // This constructor also takes a file, so Make() cannot be used. The pool test
                // expects this same path after the transfer.
                return std::make_unique<IO::FileNotFoundException>(reason,
                    QStringLiteral("/no/such"));
            } },
        { "Json::JsonParseException", typeid(Json::JsonParseException),
            Make<Json::JsonParseException>() },
        { "ManifestSchemaException", typeid(ManifestSchemaException),
            Make<ManifestSchemaException>() },
    };
    return rows;
}

// The line break and the unfilled %1 are there on purpose: code that trims, splits or formats the
// reason would change the text and fail the comparison.
QString const kReason =
    QStringLiteral("Failed to load manifest file.\nUnable to obtain manifest file %1.");

} // namespace

TEST(CoreExceptionTest, RaiseThrowsTheMostDerivedTypeWithItsReason)
{
    for (FamilyRow const& row : Family())
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CoreException> const original = row.make(kReason);
        // Checks the row itself first. A factory that makes another class would otherwise make the
        // later type checks meaningless.
        ASSERT_EQ(std::type_index(typeid(*original)), row.type);
        try
        {
            // Called through the base pointer. A class that inherits raise() without overriding it
            // would throw a copy cut down to its base, and the type check in the handler would see
            // that.
            original->raise();
            ADD_FAILURE() << "raise() returned";
        }
        catch (CoreException const& caught)
        {
            EXPECT_EQ(std::type_index(typeid(caught)), row.type);
            EXPECT_EQ(caught.GetReason(), kReason);
        }
    }
}

TEST(CoreExceptionTest, CloneKeepsTypeAndReason)
{
    for (FamilyRow const& row : Family())
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CoreException> const original = row.make(kReason);
        // clone() hands over a new object that the caller owns, so it goes straight into a smart
        // pointer.
        std::unique_ptr<QException> const copy(original->clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::type_index(typeid(*copy)), row.type);
        // clone() returns the Qt base type, which has no GetReason(); the cast gets back to the
        // family.
        auto const* core = dynamic_cast<CoreException const*>(copy.get());
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->GetReason(), kReason);
    }
}

TEST(CoreExceptionTest, WhatIsTheGenericTextNotTheReason)
{
    // The text of std::exception::what() differs between standard libraries, so the expected value
    // is taken from a plain instance instead of being written out.
    std::exception const plain;
    for (FamilyRow const& row : Family())
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CoreException> const e = row.make(QStringLiteral("specific reason"));
        EXPECT_STREQ(e->what(), plain.what());
    }
}

TEST(CoreExceptionTest, ReasonIsReturnedUnchanged)
{
    // Qt compares a null string and an empty one as equal, so the first two rows check that the
    // reason stays empty, not that null stays null.
    struct
    {
        char const* name;
        QString reason;
    } const rows[] = {
        { "empty", QString() },
        { "empty but not null", QStringLiteral("") },
        { "multi-line", kReason },
        { "non-ASCII", QString::fromUtf8("Pfad \xc3\xa4\xc3\xb6 nicht gefunden") },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CoreException(row.reason).GetReason(), row.reason);
        // A derived class is checked as well, since it has to pass the reason on to its base.
        EXPECT_EQ(LogicErrorException(row.reason).GetReason(), row.reason);
    }
}

TEST(CoreExceptionTest, SignatureExceptionIsCaughtByEveryBaseHandler)
{
    // The same object is raised three times, and each handler names a class further up the
    // hierarchy. The counter is needed because a raise() that returned would skip the handlers
    // without failing an expectation.
    SignatureException const original(kReason);
    int caughtBy = 0;
    try
    {
        original.raise();
    }
    catch (DataIntegrityViolationException const& e)
    {
        EXPECT_EQ(e.GetReason(), kReason);
        ++caughtBy;
    }
    try
    {
        original.raise();
    }
    catch (CoreException const& e)
    {
        EXPECT_EQ(e.GetReason(), kReason);
        ++caughtBy;
    }
    try
    {
        original.raise();
    }
    catch (QException const& e)
    {
        // Catching by reference keeps the object whole, so even the outermost base can be cast
        // back to SignatureException.
        EXPECT_NE(dynamic_cast<SignatureException const*>(&e), nullptr);
        ++caughtBy;
    }
    EXPECT_EQ(caughtBy, 3);
}

TEST(CoreExceptionTest, SiblingHandlersDoNotCatch)
{
    // A handler for a sibling class must be skipped; only the common base catches.
    auto const caughtAs = [](QException const& e) -> QString {
        // Handlers are tried from top to bottom, so CoreException has to stand last; placed first
        // it would match every type tested here. "none" is returned only if raise() comes back
        // without throwing.
        try
        {
            e.raise();
        }
        catch (ChecksumException const&)
        {
            return QStringLiteral("Checksum");
        }
        catch (LogicErrorException const&)
        {
            return QStringLiteral("LogicError");
        }
        catch (IO::IOException const&)
        {
            return QStringLiteral("IO");
        }
        catch (CoreException const&)
        {
            return QStringLiteral("Core");
        }
        return QStringLiteral("none");
    };
    EXPECT_EQ(caughtAs(SignatureException(kReason)), QStringLiteral("Core"));
    EXPECT_EQ(caughtAs(ArgumentException(kReason)), QStringLiteral("Core"));
    EXPECT_EQ(caughtAs(ChecksumException(kReason)), QStringLiteral("Checksum"));
    // The IO handler matches because FileNotFoundException derives from IOException. The manifest
    // schema exception below has no such link and falls through to the common base.
    EXPECT_EQ(caughtAs(IO::FileNotFoundException(kReason, QStringLiteral("/a"))),
        QStringLiteral("IO"));
    EXPECT_EQ(caughtAs(ManifestSchemaException(kReason)), QStringLiteral("Core"));
}

TEST(CoreExceptionTest, FileNotFoundKeepsFileThroughCloneAndRaise)
{
    IO::FileNotFoundException const original(QStringLiteral("File not found."),
        QStringLiteral("/opt/kit/a b.json"));
    EXPECT_EQ(original.GetFile(), QStringLiteral("/opt/kit/a b.json"));

    std::unique_ptr<QException> const copy(original.clone());
    auto const* clone = dynamic_cast<IO::FileNotFoundException const*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetFile(), original.GetFile());
    EXPECT_EQ(clone->GetReason(), original.GetReason());

    try
    {
        // Raises the copy, not the original, so the path has to survive two copies in a row: first
        // the clone, then the thrown object.
        clone->raise();
        ADD_FAILURE() << "raise() returned";
    }
    catch (IO::IOException const& e)
    {
        // The handler names the base class on purpose: the file must still be reachable after a
        // catch as IOException.
        auto const* fileNotFound = dynamic_cast<IO::FileNotFoundException const*>(&e);
        ASSERT_NE(fileNotFound, nullptr);
        EXPECT_EQ(fileNotFound->GetFile(), QStringLiteral("/opt/kit/a b.json"));
        EXPECT_EQ(e.GetReason(), QStringLiteral("File not found."));
    }
}

TEST(CoreExceptionTest, ThrownInPoolTaskReachesTheWaitingThread)
{
    for (FamilyRow const& row : Family())
    {
        SCOPED_TRACE(row.name);
        // Shared ownership lets the task be copied and keeps the object alive while the pool
        // thread raises it. The table's unique_ptr could not be captured in a copyable lambda.
        std::shared_ptr<CoreException> const prototype = row.make(kReason);
        // The task throws by value from the pool thread, as production code does.
        QFuture<void> future = QtConcurrent::run([prototype]() { prototype->raise(); });
        try
        {
            // Waiting is where the stored exception is thrown again in this thread. Without this
            // call the test would not see it.
            future.waitForFinished();
            ADD_FAILURE() << "no exception reached the waiting thread";
        }
        catch (CoreException const& caught)
        {
            EXPECT_EQ(std::type_index(typeid(caught)), row.type);
            EXPECT_EQ(caught.GetReason(), kReason);
            if (auto const* fileNotFound = dynamic_cast<IO::FileNotFoundException const*>(&caught))
            {
                // Only the FileNotFoundException row gets here. It proves that data added by a
                // derived class crosses the threads together with the reason.
                EXPECT_EQ(fileNotFound->GetFile(), QStringLiteral("/no/such"));
            }
        }
    }
}

TEST(CoreExceptionTest, PoolTaskResultCarriesTheExceptionToo)
{
    QFuture<int> future = QtConcurrent::run([]() -> int {
        // The body has no return statement, so the lambda states int itself; otherwise the future
        // would be of type void and have no result to ask for.
        throw IO::FileNotFoundException(QStringLiteral("Missing."), QStringLiteral("/tmp/x"));
    });
    try
    {
        (void)future.result();
        ADD_FAILURE() << "result() returned";
    }
    catch (IO::FileNotFoundException const& e)
    {
        EXPECT_EQ(e.GetReason(), QStringLiteral("Missing."));
        EXPECT_EQ(e.GetFile(), QStringLiteral("/tmp/x"));
    }
}

TEST(CoreExceptionTest, ForeignExceptionArrivesAsUnhandled)
{
    // std::runtime_error is not a QException and cannot be cloned by Qt, so the waiting thread
    // receives a QUnhandledException in its place.
    QFuture<void> future = QtConcurrent::run([]() { throw std::runtime_error("not ours"); });
    EXPECT_THROW(future.waitForFinished(), QUnhandledException);
}
