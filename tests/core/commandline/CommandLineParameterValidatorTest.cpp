#include "core/commandline/CommandLineParameterValidator.h"

#include "core/CoreException.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core;
using namespace TarvoInstaller::Core::CommandLine;
using Validator = CommandLineParameterValidator;
using Parameters = QMap<QString, QString>;

namespace {

Validator Make(const QString& name, QList<Validator> aliases = {}, QList<Validator> required = {},
    Validator::Callback callback = {})
{
    return Validator(name, aliases, required, callback);
}

QString Missed(const QString& name)
{
    return QStringLiteral("[CommandLineErrorStepValidationParameterMissed|Name[%1]]").arg(name);
}

QString General(const QString& name)
{
    return QStringLiteral("[CommandLineErrorStepValidationParameterInvalidValueGeneral|Name[%1]]")
        .arg(name);
}

QString Specific(const QString& name, const QString& value)
{
    return QStringLiteral(
        "[CommandLineErrorStepValidationParameterInvalidValueSpecific|Name[%1]|Value[%2]]")
        .arg(name, value);
}

} // namespace

TEST(CommandLineParameterValidator, EmptyNameThrows)
{
    try
    {
        Make(QString());
        FAIL() << "no exception";
    }
    catch (const ArgumentException& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral("Command line parameter validator failure. Empty name within parameter "
                           "definition given"));
    }
}

TEST(CommandLineParameterValidator, PresenceAndOptional)
{
    TarvoInstaller::Test::LogCapture capture;
    QString error = QStringLiteral("stale");
    EXPECT_FALSE(Make("a").Validate({}, error));
    EXPECT_EQ(error, Missed("a"));
    EXPECT_TRUE(capture.ContainsText(
        "CommandLineParameterValidator: No required parameter 'a' or any alias provided."));

    // Optional: passes although its companion is missing too.
    Validator optional = Make("a", {}, { Make("c") });
    optional.SetOptional(true);
    EXPECT_TRUE(optional.Validate({}, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(capture.ContainsText(
        "CommandLineParameterValidator: No optional parameter 'a' or any alias provided."));

    // Present: the companion is checked.
    EXPECT_FALSE(optional.Validate({ { "a", "1" } }, error));
    EXPECT_EQ(error, Missed("c"));
    EXPECT_TRUE(optional.Validate({ { "a", "1" }, { "c", "" } }, error));
    EXPECT_TRUE(error.isEmpty());
    // Names are matched exactly.
    EXPECT_FALSE(Make("a").Validate({ { "A", "1" } }, error));
}

TEST(CommandLineParameterValidator, ValueRestrictionAndCallback)
{
    TarvoInstaller::Test::LogCapture capture;
    int calls = 0;
    Validator v = Make("mode", {}, {}, [&calls](QString value, QString&) {
        ++calls;
        return value != QLatin1String("y");
    });
    QString error;
    // Empty restriction: every value reaches the callback.
    EXPECT_TRUE(v.Validate({ { "mode", "anything" } }, error));
    EXPECT_EQ(calls, 1);

    v.SetValuesRestriction("x", { Make("d") });
    v.SetValuesRestriction("y", {});
    EXPECT_EQ(v.GetValuesRestriction(), (QStringList{ "x", "y" }));
    EXPECT_EQ(v.GetRequired("x").size(), 1);
    EXPECT_TRUE(v.GetRequired("z").isEmpty());

    struct Row
    {
        Parameters parameters;
        bool ok;
        QString error;
    };
    const std::vector<Row> rows{
        { { { "mode", "x" } }, false, Missed("d") },
        { { { "mode", "x" }, { "d", "" } }, true, QString() },
        { { { "mode", "y" } }, false, General("mode") }, // allowed, but the callback refuses it
        { { { "mode", "X" } }, false, Specific("mode", "X") }, // case-sensitive
        { { { "mode", "%2" } }, false,
            Specific("mode", "%2") }, // markers in the value stay as typed
        { { { "mode", "" } }, false, Specific("mode", "") },
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(v.Validate(row.parameters, error), row.ok)
            << row.parameters.first().toStdString();
        EXPECT_EQ(error, row.error) << row.parameters.first().toStdString();
    }
    EXPECT_TRUE(capture.ContainsText("CommandLineParameterValidator: Value 'X' for parameter "
                                     "'mode' is not within possible values"));
    EXPECT_TRUE(capture.ContainsText(
        "CommandLineParameterValidator: Failed validation callback for parameter 'mode'"));

    // A callback's own text is handed back unchanged.
    v.SetCallback([](QString, QString& text) {
        text = QStringLiteral("own text");
        return false;
    });
    EXPECT_FALSE(v.Validate({ { "mode", "y" } }, error));
    EXPECT_EQ(error, QStringLiteral("own text"));
}

TEST(CommandLineParameterValidator, AlternativesNeedTheirCompanions)
{
    Validator b = Make("b", {}, { Make("c") },
        [](QString value, QString&) { return value == QLatin1String("good"); });
    Validator a = Make("a", { b }, { Make("e") });
    QString error;

    EXPECT_FALSE(a.Validate({ { "b", "good" } }, error));
    EXPECT_EQ(error, Missed("a"));
    EXPECT_FALSE(a.IsSetAlias({ { "b", "good" } }));

    // B and C given: B's own checks run, then A's companions.
    EXPECT_FALSE(a.Validate({ { "b", "bad" }, { "c", "" } }, error));
    EXPECT_EQ(error, General("b"));
    EXPECT_FALSE(a.Validate({ { "b", "good" }, { "c", "" } }, error));
    EXPECT_EQ(error, Missed("e"));
    EXPECT_TRUE(a.Validate({ { "b", "good" }, { "c", "" }, { "e", "" } }, error));
    EXPECT_EQ(a.FindAlias({ { "b", "" }, { "c", "" } })->Name(), QStringLiteral("b"));
    EXPECT_EQ(a.FindAlias({ { "a", "" } }), nullptr);
}

TEST(CommandLineParameterValidator, ValueBoundCompanionsAfterAlternative)
{
    // Satisfied by an alternative, the option's own value is empty, so only the companions
    // registered for the empty value apply.
    Validator a = Make("a", { Make("b") });
    a.SetValuesRestriction("", { Make("f") });
    QString error;
    EXPECT_FALSE(a.Validate({ { "b", "1" } }, error));
    EXPECT_EQ(error, Missed("f"));
    EXPECT_TRUE(a.Validate({ { "b", "1" }, { "f", "" } }, error));
}

TEST(CommandLineParameterValidator, ValidateValuesForAbsentOptionThrows)
{
    QString error;
    try
    {
        Make("gone").ValidateValues({}, error);
        FAIL() << "no exception";
    }
    catch (const LogicErrorException& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral(
                "Validation for 'gone' received no parameter value when the one was expected."));
    }
}

TEST(CommandLineParameterValidator, CopiesAreIndependent)
{
    Validator original = Make("a");
    Validator copy = original;
    copy.SetValuesRestriction("x", {});
    copy.SetOptional(true);
    EXPECT_TRUE(original.GetValuesRestriction().isEmpty());
    EXPECT_FALSE(original.IsOptional());
}
