/*
 * Checks how a Searcher record is turned into a running searcher and how a list of records is
 * loaded into a MetaVariablesManager. The filled fields of a record decide the kind of searcher,
 * and when several are filled a fixed precedence picks one. Some kinds produce no searcher here,
 * which is a silent outcome and not an error. The later tests go through SearchersInitializer and
 * look at the values the manager then gives, which shows that ids and defaults are passed on and
 * that a later record wins.
 */
#include "metavariables/SearchersCreator.h"
#include "metavariables/MetaVariablesManager.h"

#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TarvoInstaller;
using DataModel::Searcher;
using MetaVariables::MetaVariablesManager;
using Test::LogCapture;

namespace {

// Adds the id A before fill runs, so an id that fill pushes comes second. fill is called before
// Record returns, which is why a lambda may capture a local by reference.
Searcher Record(const std::function<void(Searcher&)>& fill)
{
    Searcher record;
    record.PushBackId(QStringLiteral("A"));
    fill(record);
    return record;
}

} // namespace

// The rows with two filled fields fix the precedence: file over custom, rpm over deb, registry
// over environment. Since a registry record yields no searcher, its row also shows that creation
// does not fall back to the environment field.
TEST(SearchersCreatorTest, KindTable)
{
    const QString code = QStringLiteral("{12345678-1234-1234-1234-123456789ABC}");
    struct Row
    {
        const char* label;
        Searcher record;
        QString type; // empty: no searcher
    };
    const std::vector<Row> rows = {
        { "default only", Record([](Searcher& r) { r.SetDefaultValue(QStringLiteral("d")); }),
            "FixedValueSearcher" },
        { "environment with default", Record([](Searcher& r) {
             r.SetDefaultValue(QStringLiteral("d"));
             r.SetEnvironmentVar(QStringLiteral("X"));
         }),
            "EnvironmentSearcher" },
        { "file beats custom", Record([](Searcher& r) {
             // The losing field is set first here and in the rpm over deb row, so a rule by which
             // the first field set wins would fail.
             r.SetCustomFileName(QStringLiteral("/bin/true"));
             r.SetFileName(QStringLiteral("/tmp/*"));
         }),
            "FileSearcher" },
        { "custom", Record([](Searcher& r) { r.SetCustomFileName(QStringLiteral("/bin/true")); }),
            "CustomSearcher" },
        { "rpm", Record([](Searcher& r) { r.SetRpmName(QStringLiteral("foo")); }),
            "RpmDatabaseSearcher" },
        { "deb", Record([](Searcher& r) { r.SetDebName(QStringLiteral("foo")); }),
            "DebDatabaseSearcher" },
        { "rpm beats deb", Record([](Searcher& r) {
             r.SetDebName(QStringLiteral("foo"));
             r.SetRpmName(QStringLiteral("foo"));
         }),
            "RpmDatabaseSearcher" },
        { "registry", Record([](Searcher& r) { r.SetRegistryKey(QStringLiteral("HKLM\\x")); }),
            "" },
        { "registry beats environment", Record([](Searcher& r) {
             r.SetRegistryKey(QStringLiteral("HKLM\\x"));
             r.SetEnvironmentVar(QStringLiteral("X"));
         }),
            "" },
        { "msi", Record([&](Searcher& r) { r.SetMsiProductCode(code); }), "" },
        { "installed package", Record([](Searcher& r) { r.SetUpName(QStringLiteral("pkg")); }),
            "" },
        { "graph package", Record([](Searcher& r) { r.SetGraphUpName(QStringLiteral("pkg")); }),
            "" },
        { "nothing", Record([](Searcher&) {}), "" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        MetaVariablesManager manager;
        LogCapture capture;
        // Both ways of calling CreateSearcher, with and without the fourth argument, must agree on
        // the row. The list keeps the two searchers alive for the whole loop.
        for (const auto& searcher :
            { MetaVariables::SearcherCreator::CreateSearcher(&manager, row.record, nullptr),
                MetaVariables::SearcherCreator::CreateSearcher(&manager, row.record, nullptr,
                    nullptr) })
        {
            // A null QString equals an empty one, so a missing searcher matches a row whose type
            // is empty.
            EXPECT_EQ(searcher ? searcher->GetType() : QString(), row.type);
            if (searcher)
            {
                ASSERT_EQ(searcher->GetSupportedVariables().size(), 1);
                EXPECT_EQ(searcher->GetSupportedVariables().front().name, QStringLiteral("A"));
            }
        }
        // Covers the rows without a searcher too: leaving a record out must not log anything.
        EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST(SearchersCreatorTest, RecordFieldsReachTheSearcher)
{
    // The last argument leaves the variable unset, so the searcher has to use its default. Both
    // references resolve to fallback, which needs the id from Record, the added id B and the
    // default value to arrive.
    TarvoInstaller::Test::ScopedEnvironment unset("TARVO_METAVARIABLES_FACTORY_PROBE", QByteArray(),
        true);
    const Searcher environment = Record([](Searcher& r) {
        r.PushBackId(QStringLiteral("B"));
        r.SetDefaultValue(QStringLiteral("fallback"));
        r.SetEnvironmentVar(QStringLiteral("TARVO_METAVARIABLES_FACTORY_PROBE"));
    });
    MetaVariablesManager manager;
    MetaVariables::SearchersInitializer::Initialize(&manager, { environment }, nullptr, nullptr);
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("[A]/[B]")),
        QStringLiteral("fallback/fallback"));
}

TEST(SearchersCreatorTest, InitializeOrderAndNullManager)
{
    const Searcher first = Record([](Searcher& r) { r.SetDefaultValue(QStringLiteral("first")); });
    const Searcher registry =
        Record([](Searcher& r) { r.SetRegistryKey(QStringLiteral("HKLM\\x")); });
    const Searcher second =
        Record([](Searcher& r) { r.SetDefaultValue(QStringLiteral("second")); });
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("stored"));
    // An empty list must leave the stored value of A alone.
    MetaVariables::SearchersInitializer::Initialize(&manager, {}, nullptr, nullptr);
    EXPECT_EQ(manager.GetValue(QStringLiteral("A")), QVariant(QStringLiteral("stored")));
    // All three records claim A. The registry record gives no searcher but does not stop the
    // loading, and second wins over both first and the stored value.
    MetaVariables::SearchersInitializer::Initialize(&manager, { first, registry, second }, nullptr,
        nullptr);
    EXPECT_EQ(manager.GetValue(QStringLiteral("A")), QVariant(QStringLiteral("second")));

    LogCapture capture;
    // A null manager is reported with one warning for the whole call, not one per record.
    MetaVariables::SearchersInitializer::Initialize(nullptr, { first, second }, nullptr, nullptr);
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : Can't initialize searchers, because pointer to meta "
                                   "variables manager is nullptr." }));
}
