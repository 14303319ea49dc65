/*
 * Checks the two searchers that need no lookup outside the process: one reads an environment
 * variable with an optional default, the other returns a fixed text. Each gives the same value for
 * all of its ids. The tests separate three outcomes, a value, an empty value and an undefined
 * variable, and they separate GetValue, which returns the text as stored, from ResolveAllNames,
 * which also expands references inside it.
 */
#include "metavariables/EnvironmentSearcher.h"
#include "metavariables/FixedValueSearcher.h"
#include "metavariables/MetaVariablesManager.h"

#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller;
using MetaVariables::EnvironmentSearcher;
using MetaVariables::FixedValueSearcher;
using MetaVariables::MetaVariablesManager;
using Test::LogCapture;
using Test::ScopedEnvironment;

namespace {
const char* const probe = "TARVO_METAVARIABLES_TEST_PROBE";
}

// The default replaces a variable that is unset, not one that is set but empty: with fallback as
// the default, an empty variable still gives an empty, defined value. With neither a variable nor
// a default, the id is undefined.
TEST(ValueSearchersTest, EnvironmentTable)
{
    struct Row
    {
        const char* label;
        bool set;
        QByteArray value;
        QString defaultValue;
        bool defined;
        QString expected;
    };
    const std::vector<Row> rows = {
        { "set", true, "/opt/x", QStringLiteral("fallback"), true, QStringLiteral("/opt/x") },
        { "set empty beats default", true, "", QStringLiteral("fallback"), true,
            QStringLiteral("") },
        { "unset takes default", false, {}, QStringLiteral("fallback"), true,
            QStringLiteral("fallback") },
        { "unset without default", false, {}, QString(), false, QString() },
        { "shell text kept literally", true, "$(id) `x` [A]", QString(), true,
            QStringLiteral("$(id) `x` [A]") },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ScopedEnvironment environment(probe, row.value, !row.set);
        MetaVariablesManager manager;
        auto searcher = std::make_shared<EnvironmentSearcher>(&manager,
            QVector<QString>{ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
            QString::fromLatin1(probe), row.defaultValue);
        manager.AddSearcher(searcher);
        for (const QString& id : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") })
        {
            const QVariant value = manager.GetValue(id);
            EXPECT_EQ(!value.isNull(), row.defined);
            if (row.defined)
            {
                EXPECT_EQ(value.toString(), row.expected);
            }
        }
        bool ok = false;
        manager.ResolveAllNames(QStringLiteral("[B]"), ok);
        // The last row cannot resolve fully: its value contains [A], and the value of A contains
        // [A] again. So ok is expected for defined values without a bracket.
        EXPECT_EQ(ok, row.defined && !row.expected.contains(QLatin1Char('[')));
    }
}

TEST(ValueSearchersTest, EnvironmentIsReadAtEachRunAndLogged)
{
    ScopedEnvironment first(probe, "one");
    EnvironmentSearcher searcher(nullptr, { QStringLiteral("A") }, QString::fromLatin1(probe),
        QString());
    LogCapture capture;
    EXPECT_EQ(searcher.Execute(QStringLiteral("A")),
        (QHash<QString, QVariant>{ { QStringLiteral("A"), QStringLiteral("one") } }));
    // The searcher was built while the variable held one. Getting two from the same object shows
    // that the variable is read in Execute and not kept from construction or from the first run.
    ScopedEnvironment second(probe, "two");
    EXPECT_EQ(searcher.Execute(QStringLiteral("A")),
        (QHash<QString, QVariant>{ { QStringLiteral("A"), QStringLiteral("two") } }));
    EXPECT_EQ(capture.Texts().front(),
        "<MetaVariablesManager> Searcher 'EnvironmentSearcher' is called for var 'A'");
}

// GetValue returns the reference unexpanded, and the log shows it in that form too. Resolving goes
// further: [Bin2]:x becomes [InstallDir]/bin:x and then /opt/tarvo/bin:x.
TEST(ValueSearchersTest, FixedValueKeepsReferencesUntilResolved)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("InstallDir"), QStringLiteral("/opt/tarvo"));
    manager.AddSearcher(std::make_shared<FixedValueSearcher>(&manager,
        QVector<QString>{ QStringLiteral("Bin"), QStringLiteral("Bin2") },
        QStringLiteral("[InstallDir]/bin")));
    LogCapture capture;
    EXPECT_EQ(manager.GetValue(QStringLiteral("Bin")),
        QVariant(QStringLiteral("[InstallDir]/bin")));
    EXPECT_TRUE(capture.ContainsText(
        "<MetaVariablesManager> Searcher 'FixedValueSearcher' is called for variable "
        "with name 'Bin', and value '[InstallDir]/bin'"));
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("[Bin2]:x")),
        QStringLiteral("/opt/tarvo/bin:x"));
    // A null fixed value leaves the variable undefined.
    MetaVariablesManager other;
    other.AddSearcher(std::make_shared<FixedValueSearcher>(&other,
        QVector<QString>{ QStringLiteral("X") }, QString()));
    EXPECT_TRUE(other.GetValue(QStringLiteral("X")).isNull());
}
