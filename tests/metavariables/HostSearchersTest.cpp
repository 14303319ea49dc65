/*
 * Checks the two searchers that describe the host: processor architecture and operating system.
 * The architecture tests feed in fixed names through a manager, then call a searcher directly for
 * the real host. The operating system test requests one variable and then expects the other three
 * to be answered from that same run, with captured log lines as evidence.
 */
#include "metavariables/HostArchitectureSearcher.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/OperatingSystemSearcher.h"

#include "core/utils/GetOS.h"
#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QSysInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller;
using MetaVariables::HostArchitectureSearcher;
using MetaVariables::MetaVariablesManager;
using MetaVariables::OperatingSystemSearcher;
using Test::LogCapture;

TEST(HostSearchersTest, ArchitectureTable)
{
    struct Row
    {
        const char* architecture;
        QString value;
        QString name;
    };
    // Two names are translated and the others pass through unchanged, as arm64 shows. X86_64 also
    // passes through, so the comparison is case-sensitive. The first row's display name holds a
    // non-ASCII character and therefore goes through fromUtf8.
    const std::vector<Row> rows = {
        { "x86_64", QStringLiteral("x64"), QString::fromUtf8("Tarvo\u00AE 64") },
        { "i386", QStringLiteral("x86"), QStringLiteral("IA-32") },
        { "arm64", QStringLiteral("arm64"), QStringLiteral("arm64") },
        { "X86_64", QStringLiteral("X86_64"), QStringLiteral("X86_64") },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.architecture);
        // Values stay in a manager once defined, so a new one per row keeps a row from seeing the
        // previous result.
        MetaVariablesManager manager;
        manager.AddSearcher(std::make_shared<HostArchitectureSearcher>(&manager,
            QString::fromUtf8(row.architecture)));
        // Starts as false so that a true result must come from the call.
        bool ok = false;
        EXPECT_EQ(manager.ResolveAllNames(QStringLiteral(
                                              "[HostArchitecture]|[HostArchitectureName]"),
                      ok),
            row.value + QLatin1Char('|') + row.name);
        EXPECT_TRUE(ok);
    }
}

TEST(HostSearchersTest, ArchitectureOfThisHostAndUnknownName)
{
    MetaVariablesManager manager;
    HostArchitectureSearcher searcher(&manager);
    const QString expected = QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64")
        ? QStringLiteral("x64")
        : QSysInfo::currentCpuArchitecture();
    LogCapture capture;
    EXPECT_EQ(searcher.Execute(QStringLiteral("HostArchitecture")),
        (QHash<QString, QVariant>{ { QStringLiteral("HostArchitecture"), expected } }));
    const QHash<QString, QVariant> other = searcher.Execute(QStringLiteral("Other"));
    // A name the searcher does not know still gives one entry under that name, holding an invalid
    // QVariant, rather than an empty hash.
    ASSERT_EQ(other.size(), 1);
    EXPECT_FALSE(other.value(QStringLiteral("Other")).isValid());
    // The whole log is compared: a direct Execute writes one line per call, and the unknown name
    // adds no warning.
    EXPECT_EQ(capture.Texts(),
        (std::vector<std::string>{ "<MetaVariablesManager> Searcher 'HostArchitectureSearcher' is "
                                   "called for var 'HostArchitecture'",
            "<MetaVariablesManager> Searcher 'HostArchitectureSearcher' is called for var "
            "'Other'" }));
}

TEST(HostSearchersTest, OperatingSystemDefinesAllFourInOneRun)
{
    // Expected version, family and friendly name are read from the running host, so the test is
    // not tied to one distribution; the type is fixed to Linux.
    const Core::Utils::OsInfo info = Core::Utils::OperatingSystemInformation::Current();
    MetaVariablesManager manager;
    manager.AddSearcher(std::make_shared<OperatingSystemSearcher>(&manager));
    LogCapture capture;
    EXPECT_EQ(manager.GetValue(QStringLiteral("OperatingSystemType")),
        QVariant(QStringLiteral("Linux")));
    const std::vector<std::string> texts = capture.Texts();
    const std::vector<std::string> block = {
        "<MetaVariablesManager> Searcher 'OperatingSystemSearcher' is called for var "
        "'OperatingSystemType'",
        "<MetaVariablesManager> -------OperatingSystemSearcher--------",
        ("<MetaVariablesManager> OperatingSystemVersion '" + info.version + "'").toStdString(),
        "<MetaVariablesManager> OperatingSystemType 'Linux'",
        ("<MetaVariablesManager> OperatingSystemFamily '" + info.family + "'").toStdString(),
        ("<MetaVariablesManager> OperatingSystemFriendlyName '" + info.friendlyName + "'")
            .toStdString(),
        "<MetaVariablesManager> --------------------------------------"
    };
    // The manager logs two lines of its own first, the request and the searcher start, so the
    // block begins at index 2. With seven lines in the block at least nine are needed, and
    // stopping here keeps the iterators below inside the vector.
    ASSERT_GE(texts.size(), 2 + block.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.begin() + 2 + block.size()), block);
    // Drops the first run's lines; otherwise the final check would find the searcher start that
    // was expected earlier.
    capture.Clear();
    EXPECT_EQ(manager.GetValue(QStringLiteral("OperatingSystemVersion")), QVariant(info.version));
    EXPECT_EQ(manager.GetValue(QStringLiteral("OperatingSystemFamily")), QVariant(info.family));
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("[OperatingSystemFriendlyName]")),
        info.friendlyName);
    EXPECT_FALSE(capture.ContainsText("<MetaVariablesManager> Value is not defined, executing "
                                      "searcher 'OperatingSystemSearcher'"));
}
