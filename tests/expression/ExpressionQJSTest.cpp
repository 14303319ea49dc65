/*
 * Exercises ExpressionQJS, which runs script text against a table of named values, and checks the
 * conversion of those values, the isolation between evaluations, the failure messages and the use
 * from several threads. A handler is given its text and table first, Compile then evaluates, and
 * only after that do Value and GetErrorMessage tell the outcome. Many cases run one script to
 * disturb the engine and a second, on a new handler but the same thread, to look for traces. The
 * last test goes through the Expression class and a MetaVariablesManager instead, with one manager
 * per thread.
 */
#include "expression/ExpressionQJS.h"

#include "expression/Expression.h"
#include "metavariables/MetaVariablesManager.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <memory>
#include <vector>

using namespace TarvoInstaller;
using Expression::ExpressionQJS;

namespace {

// Evaluates text with the table on a fresh handler, expecting success.
QVariant Evaluate(const QString& text, const QHash<QString, QVariant>& variables)
{
    ExpressionQJS handler;
    handler.Initialize(text, variables);
    // A failed expectation does not stop the helper, so the caller still gets Value(), which is an
    // invalid QVariant after a failed Compile.
    EXPECT_TRUE(handler.Compile())
        << text.toStdString() << ": " << handler.GetErrorMessage().toStdString();
    return handler.Value();
}

} // namespace

// Each value type reaches the script as the matching script type.
TEST(ExpressionQJSTest, ValueConversions)
{
    struct Row
    {
        QVariant value;
        const char* type;
    };
    // The list and the byte array stand for types with no script counterpart. typeof also gives
    // "undefined" for an undeclared name, so these two rows do not tell an unbound name from one
    // bound to undefined.
    const std::vector<Row> rows = {
        { QVariant(true), "boolean" },
        { QVariant(42), "number" },
        { QVariant(2.5), "number" },
        { QVariant(QStringLiteral("text")), "string" },
        { QVariant(QString()), "string" },
        { QVariant(qlonglong(1) << 40), "number" },
        { QVariant(qulonglong(7)), "number" },
        { QVariant(7u), "number" },
        { QVariant(QStringList{ QStringLiteral("a") }), "undefined" },
        { QVariant(QByteArray("bytes")), "undefined" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.value.typeName());
        EXPECT_EQ(Evaluate(QStringLiteral("typeof v"), { { QStringLiteral("v"), row.value } })
                      .toString(),
            QString::fromLatin1(row.type));
    }
    // 2^40 + 1 is 1099511627777, which a double holds exactly. Cut to 32 bits, the value would
    // become 0 and the sum 1.
    EXPECT_EQ(Evaluate(QStringLiteral("v + 1"),
                  { { QStringLiteral("v"), QVariant(qlonglong(1) << 40) } })
                  .toDouble(),
        double((qlonglong(1) << 40) + 1));
    // Both kinds of quote in one value would break the script if the value were pasted into its
    // text.
    EXPECT_EQ(Evaluate(QStringLiteral("v"),
                  { { QStringLiteral("v"), QStringLiteral("it's \"quoted\"") } })
                  .toString(),
        QStringLiteral("it's \"quoted\""));
}

// Each evaluation on a thread starts from the engine's own globals only.
TEST(ExpressionQJSTest, EvaluationsDoNotSeeEachOther)
{
    // The trailing name makes "s" the result of the script, which proves the variable was bound
    // before the probe below looks for it.
    EXPECT_TRUE(Evaluate(QStringLiteral("assigned = 1; var declared = 2; Math = 0; secret"),
        { { QStringLiteral("secret"), QStringLiteral("s") } })
                    .isValid());
    // typeof does not throw on an undeclared name, so one script can report all six checks as a
    // single joined string.
    const QString probe =
        QStringLiteral("[typeof secret, typeof assigned, typeof declared, Math.max(1, 3), "
                       "JSON.stringify([1]), parseInt('7')].join()");
    EXPECT_EQ(Evaluate(probe, {}).toString(),
        QStringLiteral("undefined,undefined,undefined,3,[1],7"));

    // A variable may shadow a built-in name for its own evaluation only.
    EXPECT_EQ(Evaluate(QStringLiteral("Math"), { { QStringLiteral("Math"), false } }),
        QVariant(false));
    EXPECT_EQ(Evaluate(QStringLiteral("eval = 1; Math.min(4, 2)"), {}).toInt(), 2);
    EXPECT_EQ(Evaluate(QStringLiteral("typeof eval"), {}).toString(), QStringLiteral("function"));
}

// What one evaluation does to a built-in object, a prototype or the global object itself
// never reaches the next one on the thread.
TEST(ExpressionQJSTest, BuiltInsAreTheEnginesOwnInEveryEvaluation)
{
    struct Row
    {
        const char* change;
        const char* probe;
        const char* expected;
    };
    // Some rows resist a simple cleanup of the global object: 'kept' is non-configurable and
    // cannot be deleted, and a top-level let is not a property of that object at all. After
    // preventExtensions, a reused global object could not take the new variable v.
    const std::vector<Row> rows = {
        { "Object.prototype.x = 1", "typeof ({}).x", "undefined" },
        { "Math.max = function () { return -1; }", "Math.max(1, 3)", "3" },
        { "Array.prototype.join = function () { return 'no'; }", "[1, 2].join('-')", "1-2" },
        { "String.prototype.trim = function () { return 'no'; }", "' a '.trim()", "a" },
        { "JSON.stringify = null", "JSON.stringify([1])", "[1]" },
        { "Object.getPrototypeOf([][Symbol.iterator]()).next = null", "[...[4, 5]].length", "2" },
        { "delete Math.max", "Math.max(1, 3)", "3" },
        { "Object.defineProperty(this, 'Math', { value: 7 })", "Math.max(1, 3)", "3" },
        { "Object.defineProperty(this, 'kept', { value: 7 })", "typeof kept", "undefined" },
        { "Object.setPrototypeOf(this, { leaked: 1 })", "typeof leaked", "undefined" },
        { "Object.preventExtensions(this)", "v", "bound" },
        { "let lexical = 1", "typeof lexical", "undefined" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.change);
        ExpressionQJS change;
        change.Initialize(QString::fromLatin1(row.change), {});
        // The outcome is ignored on purpose: only what the next evaluation sees matters here.
        change.Compile();
        EXPECT_EQ(Evaluate(QString::fromLatin1(row.probe), { { QStringLiteral("v"), "bound" } })
                      .toString()
                      .toStdString(),
            row.expected);
    }
}

TEST(ExpressionQJSTest, FailuresAndTable)
{
    struct Row
    {
        const char* text;
        const char* error;
    };
    // Empty text fails with an empty message, unlike a script error. A thrown value that is not an
    // Error appears as its plain text, so throw 42 ends in "42".
    const std::vector<Row> rows = {
        { "", "" },
        { "missing", "<ExpressionQJS>: error :ReferenceError: missing is not defined" },
        { "1 +", "<ExpressionQJS>: error :SyntaxError: Expected token `numeric literal'" },
        { "throw 42", "<ExpressionQJS>: error :42" },
        { "throw new TypeError('bad')", "<ExpressionQJS>: error :TypeError: bad" },
        { "null.x", "<ExpressionQJS>: error :TypeError: Cannot read property 'x' of null" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        ExpressionQJS handler;
        handler.Initialize(QString::fromUtf8(row.text), {});
        EXPECT_FALSE(handler.Compile());
        EXPECT_FALSE(handler.Value().isValid());
        EXPECT_EQ(handler.GetErrorMessage().toStdString(), row.error);
    }

    // A success after a failure clears the message; Initialize replaces the whole table.
    ExpressionQJS handler;
    handler.Initialize(QStringLiteral("a"), { { QStringLiteral("a"), 1 } });
    handler.SetVariable(QStringLiteral("b"), 2);
    // Setting a name again replaces its value, so the table holds two entries and the script
    // yields 3.
    handler.SetVariable(QStringLiteral("a"), 3);
    EXPECT_EQ(handler.GetVariables().size(), 2);
    EXPECT_TRUE(handler.Compile());
    EXPECT_EQ(handler.Value().toInt(), 3);
    handler.Initialize(QStringLiteral("b"), {});
    EXPECT_FALSE(handler.IsVariableSet(QStringLiteral("a")));
    EXPECT_FALSE(handler.GetVariable(QStringLiteral("a")).isValid());
    // Asked again because reading a missing name must not add it to the table.
    EXPECT_FALSE(handler.IsVariableSet(QStringLiteral("a")));
    EXPECT_FALSE(handler.Compile());
    EXPECT_EQ(handler.GetErrorMessage(),
        QStringLiteral("<ExpressionQJS>: error :ReferenceError: b is not defined"));
    handler.SetExpression(QStringLiteral("'ok'"));
    EXPECT_EQ(handler.GetExpression(), QStringLiteral("'ok'"));
    EXPECT_TRUE(handler.Compile());
    EXPECT_TRUE(handler.GetErrorMessage().isEmpty());
}

// Every thread evaluates in its own engine, at the same time, without a lock.
TEST(ExpressionQJSTest, ThreadsHaveTheirOwnEngines)
{
    std::atomic<int> correct{ 0 };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int index = 0; index < 4; ++index)
    {
        // index is copied because the loop goes on changing it while the threads run; correct is
        // shared, hence atomic.
        threads.emplace_back(QThread::create([index, &correct] {
            MetaVariables::MetaVariablesManager manager;
            manager.SetVariable(QStringLiteral("Edition"), QStringLiteral("e%1").arg(index));
            for (int round = 0; round < 50; ++round)
            {
                Expression::Expression mine(manager);
                Expression::Expression other(manager);
                // Thread 0 holds "e0", so 'e0' must match and 'e1' must not. A value leaking from
                // a neighbouring thread would upset one of the two answers.
                const bool ok = mine.Calculate(QStringLiteral("[Edition] == 'e%1'").arg(index))
                    && mine.Result()
                    && other.Calculate(QStringLiteral("[Edition] == 'e%1'").arg(index + 1))
                    && !other.Result();
                if (ok)
                    ++correct;
            }
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        ASSERT_TRUE(thread->wait(60000));
    // Four threads with 50 rounds each give 200, so a single wrong round shows.
    EXPECT_EQ(correct.load(), 200);
}
