// The time limit is process-wide: this executable shortens it for itself.

#include "expression/Expression.h"
#include "expression/ExpressionQJS.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/expression/ExpressionTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;

namespace {

// Runs scripts that never end under a 300 ms limit and checks that each one is cut off, leaves a
// false result and logs the reason last. The same condition object must then still evaluate an
// expression that does end.
TEST(ExpressionTimeLimitTest, AnEndlessExpressionIsInterruptedAndFails)
{
    Expression::ExpressionQJS::SetTimeLimit(300);
    // The second and third scripts catch or override whatever is raised inside them and loop on,
    // so they end only if script code cannot hold the interruption back.
    const char* endless[] = {
        "(function () { for (;;) {} })()",
        "(function () { while (true) { try { for (;;) {} } catch (e) {} } })()",
        "(function () { for (;;) { try { for (;;) {} } finally { continue; } } })()",
    };
    MetaVariables::MetaVariablesManager manager;
    for (const char* text : endless)
    {
        SCOPED_TRACE(text);
        TarvoInstaller::Test::LogCapture capture;
        Expression::Expression condition(manager);
        EXPECT_FALSE(condition.Calculate(QString::fromLatin1(text)));
        EXPECT_FALSE(condition.Result());
        const std::string failed = "ERROR : <Expression> Compilation of expression \" "
            + std::string(text)
            + " \" failed. Reason: <ExpressionQJS>: evaluation interrupted after 300 ms";
        EXPECT_EQ(TarvoInstaller::Test::ExpressionEntries(capture).back(), failed);
        // The thread's engine evaluates again afterwards.
        EXPECT_TRUE(condition.Calculate(QStringLiteral("[Missing] == ''")));
        EXPECT_TRUE(condition.Result());
    }
    // The limit is set through a static call and would outlive this test, so it is replaced before
    // leaving.
    Expression::ExpressionQJS::SetTimeLimit(0);
}

} // namespace
