/*
 * Pins down how the manager stores variables, runs searchers for undefined ones and expands
 * bracketed references in text. Small searchers with known answers and a run counter show when a
 * value is taken from the store and when it is searched for again. Log captures fix the order of
 * the steps, including the warnings for unresolved names and loops. Other tests cover parent
 * managers, replacing and removing records, and exceptions thrown in the middle of a search.
 */
#include "metavariables/MetaVariablesManager.h"

#include "core/CoreException.h"
#include "datamodel/MatchAnyVersionRange.h"
#include "metavariables/FileSearcher.h"
#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller;
using MetaVariables::ISearcher;
using MetaVariables::MetaVariablesManager;
using MetaVariables::SupportedVariable;
using Test::LogCapture;

namespace {

// Answers from a fixed table and counts its runs.
class TableSearcher : public ISearcher
{
public:
    // The names announced and the answers returned are separate, so a test can return a variable
    // that was not announced. Both flags apply to all the announced names.
    TableSearcher(MetaVariablesManager* manager, const QVector<QString>& names,
        QHash<QString, QVariant> answers, bool updatable = false, bool setting = false)
        : ISearcher(manager, QStringLiteral("TableSearcher"))
        , answers(std::move(answers))
    {
        for (const QString& name : names)
            supportedVariables.append(SupportedVariable{ name, updatable, setting });
    }

    // Ignores the requested name and returns the whole table. The count goes up before the throw,
    // so failed runs are counted as well.
    QHash<QString, QVariant> Execute(const QString&) override
    {
        ++runs;
        if (throwOnRun)
            throw Core::CoreException(QStringLiteral("searcher failed"));
        return answers;
    }

    QHash<QString, QVariant> answers;
    int runs = 0;
    bool throwOnRun = false;
};

// Registers its names through AddSupportedVariables, without giving flags, which lets a test see
// the defaults. It gets no manager, and its Execute does not need one.
class PlainSearcher : public ISearcher
{
public:
    explicit PlainSearcher(const QVector<QString>& names)
        : ISearcher(nullptr, QStringLiteral("PlainSearcher"))
    {
        AddSupportedVariables(names);
    }
    QHash<QString, QVariant> Execute(const QString&) override { return {}; }
};

std::vector<std::string> Warnings(const LogCapture& capture)
{
    std::vector<std::string> warnings;
    // Entries have the form "WARNING : text". The level has 7 characters and the separator 3, so
    // cutting 10 leaves the bare text for comparison.
    for (const std::string& entry : capture.EntriesOfLevel("WARNING"))
        warnings.push_back(entry.substr(10));
    return warnings;
}

} // namespace

// On failure the original text comes back whole: p/[Missing]/[A] keeps [A] although A has a value.
// Warnings are compared in order, so the rows also fix which check reports first.
TEST(MetaVariablesManagerTest, ResolveTable)
{
    struct Row
    {
        QString text;
        bool ok;
        QString result;
        std::vector<std::string> warnings;
    };
    const std::string cannot =
        "<MetaVariablesManager> Cannot resolve variable '%1'. Resolving stops.";
    auto cannotResolve = [&](const char* name) {
        return QString::fromStdString(cannot).arg(QString::fromUtf8(name)).toStdString();
    };
    const std::string loop = "<MetaVariablesManager> Looping detected!";
    // A name runs from an opening bracket to the first closing one, so [[A]] asks for "[A". Empty
    // brackets and an unclosed bracket stay as text. [B][A] becomes [A][A], and one replacement
    // turns both into x, giving xx. In [A][B], A is replaced first and B then brings [A] back,
    // which counts as a loop. For [M1], the searcher of M1 needs M2, whose searcher needs M1
    // again: the loop is reported first, then the failures of M1, M2 and M1 from the innermost
    // template outwards.
    const std::vector<Row> rows = {
        { QString(), true, QString(), {} },
        { QStringLiteral("plain/path"), true, QStringLiteral("plain/path"), {} },
        { QStringLiteral("a[]b"), true, QStringLiteral("a[]b"), {} },
        { QStringLiteral("a[b"), true, QStringLiteral("a[b"), {} },
        { QStringLiteral("[A]/[A]"), true, QStringLiteral("x/x"), {} },
        { QStringLiteral("[C]"), true, QStringLiteral("/opt/sub"), {} },
        { QStringLiteral("[my var]!"), true, QStringLiteral("spaced!"), {} },
        { QStringLiteral("a[E]b"), true, QStringLiteral("ab"), {} },
        { QStringLiteral("[T]"), true, QStringLiteral("true"), {} },
        { QStringLiteral("[a]"), false, QStringLiteral("[a]"), { cannotResolve("a") } },
        { QStringLiteral("[N]"), false, QStringLiteral("[N]"), { cannotResolve("N") } },
        { QStringLiteral("[L]"), false, QStringLiteral("[L]"), { cannotResolve("L"), loop } },
        { QStringLiteral("[A][B]"), false, QStringLiteral("[A][B]"), { cannotResolve("A"), loop } },
        { QStringLiteral("[B][A]"), true, QStringLiteral("xx"), {} },
        { QStringLiteral("p/[Missing]/[A]"), false, QStringLiteral("p/[Missing]/[A]"),
            { cannotResolve("Missing") } },
        { QStringLiteral("[[A]]"), false, QStringLiteral("[[A]]"), { cannotResolve("[A") } },
        { QStringLiteral("[Q]"), false, QStringLiteral("[Q]"),
            {
                cannotResolve("[Missing"),
            } },
        // Searchers whose templates lead back to their own variable: the inner request
        // is not found instead of running the searcher again.
        { QStringLiteral("[S]"), false, QStringLiteral("[S]"),
            { loop, cannotResolve("S"), cannotResolve("S") } },
        { QStringLiteral("[M1]"), false, QStringLiteral("[M1]"),
            { loop, cannotResolve("M1"), cannotResolve("M2"), cannotResolve("M1") } },
    };
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("x"));
    manager.SetVariable(QStringLiteral("B"), QStringLiteral("[A]"));
    manager.SetVariable(QStringLiteral("C"), QStringLiteral("[D]/sub"));
    manager.SetVariable(QStringLiteral("D"), QStringLiteral("/opt"));
    manager.SetVariable(QStringLiteral("my var"), QStringLiteral("spaced"));
    // An empty string is a value, so a[E]b becomes ab. The null string stored for N below counts
    // as no value, and [N] cannot be resolved.
    manager.SetVariable(QStringLiteral("E"), QStringLiteral(""));
    manager.SetVariable(QStringLiteral("N"), QString());
    manager.SetVariable(QStringLiteral("T"), true);
    manager.SetVariable(QStringLiteral("L"), QStringLiteral("[L]"));
    // The value itself has doubled brackets, so after Q is replaced the next name read is
    // "[Missing", which is the name in the expected warning.
    manager.SetVariable(QStringLiteral("Q"), QStringLiteral("[[Missing]]"));
    // The patterns used here refer back to their own variables, so resolving fails before any file
    // could matter.
    const auto fileSearcher = [&manager](const char* name, const char* pattern) {
        manager.AddSearcher(std::make_shared<MetaVariables::FileSearcher>(&manager,
            QVector<QString>{ QString::fromLatin1(name) }, QString::fromLatin1(pattern),
            DataModel::MatchAnyVersionRange()));
    };
    fileSearcher("S", "[S]/bin");
    fileSearcher("M1", "[M2]/x");
    fileSearcher("M2", "[M1]/y");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text.toStdString());
        // A capture per row keeps the warnings of earlier rows out of the comparison, while the
        // manager and its variables are shared by all rows.
        LogCapture capture;
        // Starting from the opposite of the expected flag shows that the call really sets it, on
        // success as well as on failure.
        bool ok = !row.ok;
        EXPECT_EQ(manager.ResolveAllNames(row.text, ok), row.result);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(Warnings(capture), row.warnings);
    }
}

// The angle brackets around the reference belong to the plain text and must come through
// unchanged. Comparing the full list also proves that no further line is written between the
// steps.
TEST(MetaVariablesManagerTest, ResolveLogsInputEachStepAndOutput)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("x"));
    LogCapture capture;
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("<[A]>")), QStringLiteral("<x>"));
    EXPECT_EQ(capture.Texts(),
        (std::vector<std::string>{
            "<MetaVariablesManager> Resolving all names, Input text is '<[A]>'",
            "<MetaVariablesManager> Requested value for 'A' (onlyLookup==False).",
            "<MetaVariablesManager> Returning previously defined value 'x'",
            "<MetaVariablesManager> 'A' is resolved to 'x'",
            "<MetaVariablesManager> Resolving all names, Output text is '<x>'" }));
}

TEST(MetaVariablesManagerTest, ResolveListIsAllOrNothing)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("x"));
    bool ok = false;
    // An empty list counts as resolved: the flag was false before and must be true afterwards.
    EXPECT_EQ(manager.ResolveAllNames(QStringList(), ok), QStringList());
    EXPECT_TRUE(ok);
    const QStringList good{ QStringLiteral("[A]1"), QStringLiteral("2[A]") };
    EXPECT_EQ(manager.ResolveAllNames(good, ok),
        (QStringList{ QStringLiteral("x1"), QStringLiteral("2x") }));
    EXPECT_TRUE(ok);
    // The failing entry stands between two that would resolve. All three must come back as given,
    // so a caller does not receive a half-expanded list.
    const QStringList bad{ QStringLiteral("[A]"), QStringLiteral("[Missing]"),
        QStringLiteral("[A]") };
    EXPECT_EQ(manager.ResolveAllNames(bad, ok), bad);
    EXPECT_FALSE(ok);
}

// Render turns a failed resolution into an exception, where ResolveAllNames would return the text
// unchanged with a false flag. The reason quotes the whole template, not the name that failed.
TEST(MetaVariablesManagerTest, RenderThrowsOnFailure)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(MetaVariables::Render(QStringLiteral("[A]/bin"), manager), QStringLiteral("x/bin"));
    try
    {
        MetaVariables::Render(QStringLiteral("[A]/[Nope]"), manager);
        // FAIL records the failure and returns from the test, so it does not end up in the handler
        // below.
        FAIL() << "no exception";
    }
    catch (const Core::CoreException& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral("Variable resolution error in template '[A]/[Nope]'."));
    }
}

TEST(MetaVariablesManagerTest, SearcherRunsOnceAndDefinesEveryReturnedName)
{
    MetaVariablesManager manager;
    // A alone is announced, but the table also answers B. The two flags mark A as updatable and as
    // a setting, which the checks below rely on.
    auto searcher =
        std::make_shared<TableSearcher>(&manager, QVector<QString>{ QStringLiteral("A") },
            QHash<QString, QVariant>{ { QStringLiteral("A"), 1 },
                { QStringLiteral("B"), QStringLiteral("b") } },
            true, true);
    manager.AddSearcher(searcher);
    EXPECT_EQ(manager.GetValue(QStringLiteral("A")), QVariant(1));
    EXPECT_EQ(manager.GetValue(QStringLiteral("B")), QVariant(QStringLiteral("b")));
    EXPECT_EQ(manager.GetValue(QStringLiteral("A")), QVariant(1));
    // Three requests for two names cost one run, because B was stored together with A.
    EXPECT_EQ(searcher->runs, 1);
    // B took A's searcher and flags.
    EXPECT_EQ(manager.GetSettings(),
        (QHash<QString, QString>{ { QStringLiteral("A"), QStringLiteral("1") },
            { QStringLiteral("B"), QStringLiteral("b") } }));
    // Clearing drops the values but keeps the searcher attached. The lookup without searching
    // therefore finds nothing for B, and the full request after it runs the searcher a second
    // time.
    manager.ClearUpdatableValues();
    EXPECT_TRUE(manager.GetValue(QStringLiteral("B"), true).isNull());
    EXPECT_EQ(manager.GetValue(QStringLiteral("B")), QVariant(QStringLiteral("b")));
    EXPECT_EQ(searcher->runs, 2);
}

TEST(MetaVariablesManagerTest, GetValueLogsSearcherRun)
{
    MetaVariablesManager manager;
    // The braces in the value must reach the log as they are and not be taken for a format
    // placeholder.
    auto searcher =
        std::make_shared<TableSearcher>(&manager, QVector<QString>{ QStringLiteral("A") },
            QHash<QString, QVariant>{ { QStringLiteral("A"), QStringLiteral("{x}") } });
    manager.AddSearcher(searcher);
    LogCapture capture;
    manager.GetValue(QStringLiteral("A"));
    // Entries carry the level in front, so this also fixes that a search is logged as ordinary
    // messages and not as warnings.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "MESSAGE : <MetaVariablesManager> Requested value for 'A' (onlyLookup==False).",
            "MESSAGE : <MetaVariablesManager> Value is not defined, executing searcher "
            "'TableSearcher'",
            "MESSAGE : <MetaVariablesManager> Defining 'A' = '{x}' returned by the searcher",
            "MESSAGE : <MetaVariablesManager> Setting value '{x}' for variable 'A'" }));
}

TEST(MetaVariablesManagerTest, NotFoundIsAskedAgainAndNeverOfTheParent)
{
    auto parent = std::make_shared<MetaVariablesManager>();
    parent->SetVariable(QStringLiteral("A"), QStringLiteral("parent"));
    MetaVariablesManager child(parent);
    // The answer names A but holds a null string, which counts as not found. Nothing is kept, so
    // the second request runs the searcher again. The child has a searcher of its own for A, and
    // the value "parent" must not take its place.
    auto searcher = std::make_shared<TableSearcher>(&child, QVector<QString>{ QStringLiteral("A") },
        QHash<QString, QVariant>{ { QStringLiteral("A"), QString() } });
    child.AddSearcher(searcher);
    EXPECT_TRUE(child.GetValue(QStringLiteral("A")).isNull());
    EXPECT_TRUE(child.GetValue(QStringLiteral("A")).isNull());
    EXPECT_EQ(searcher->runs, 2);
}

TEST(MetaVariablesManagerTest, OnlyLookupRunsNoSearcherInTheChain)
{
    auto root = std::make_shared<MetaVariablesManager>();
    auto rootSearcher =
        std::make_shared<TableSearcher>(root.get(), QVector<QString>{ QStringLiteral("R") },
            QHash<QString, QVariant>{ { QStringLiteral("R"), QStringLiteral("r") } });
    root->AddSearcher(rootSearcher);
    MetaVariablesManager child(root);
    LogCapture capture;
    EXPECT_FALSE(child.GetValue(QStringLiteral("R"), true).isValid());
    EXPECT_EQ(rootSearcher->runs, 0);
    // The request is repeated in the parent with the same restriction, so its searcher does not
    // start either. The log shows both levels in turn.
    EXPECT_EQ(capture.Texts(),
        (std::vector<std::string>{
            "<MetaVariablesManager> Requested value for 'R' (onlyLookup==True).",
            "<MetaVariablesManager> Value for 'R' variable is not defined.",
            "<MetaVariablesManager> Moving to look for 'R' in the parent environment (only "
            "lookup).",
            "<MetaVariablesManager> Requested value for 'R' (onlyLookup==True).",
            "<MetaVariablesManager> Value for 'R' variable is not defined." }));
    // A full lookup runs the parent's searcher and stores the value in the parent only.
    EXPECT_EQ(child.GetValue(QStringLiteral("R")), QVariant(QStringLiteral("r")));
    EXPECT_EQ(rootSearcher->runs, 1);
    EXPECT_EQ(root->GetValue(QStringLiteral("R"), true), QVariant(QStringLiteral("r")));
    // With the parent gone, the child finds nothing for R although it returned "r" a moment ago,
    // which proves that it kept no copy.
    child.SetParent(nullptr);
    capture.Clear();
    EXPECT_FALSE(child.GetValue(QStringLiteral("R")).isValid());
    EXPECT_EQ(capture.Texts().back(),
        "<MetaVariablesManager> Var 'R' is not defined. Searcher is not set. Parent is not set. "
        "Returning empty value.");
}

TEST(MetaVariablesManagerTest, AddSearcherDiscardsValueAndLatestSearcherWins)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("old"));
    auto first = std::make_shared<TableSearcher>(&manager, QVector<QString>{ QStringLiteral("A") },
        QHash<QString, QVariant>{ { QStringLiteral("A"), QStringLiteral("first") } });
    auto second = std::make_shared<TableSearcher>(&manager, QVector<QString>{ QStringLiteral("A") },
        QHash<QString, QVariant>{ { QStringLiteral("A"), QStringLiteral("second") } });
    manager.AddSearcher(first);
    manager.AddSearcher(second);
    // The value "old" was dropped when the first searcher was added, so a search is needed, and
    // the searcher added last answers it. The first is replaced without ever having run.
    EXPECT_EQ(manager.GetValue(QStringLiteral("A")), QVariant(QStringLiteral("second")));
    EXPECT_EQ(first->runs, 0);
    // SetVariable without searcher detaches; UnsetVariable removes the record.
    manager.SetVariable(QStringLiteral("A"), QVariant());
    EXPECT_FALSE(manager.GetValue(QStringLiteral("A")).isValid());
    // Still one run, from the earlier request: the record no longer has a searcher that could be
    // asked.
    EXPECT_EQ(second->runs, 1);
    manager.SetVariable(QStringLiteral("A"), QStringLiteral("v"), nullptr, false, true);
    manager.UnsetVariable(QStringLiteral("A"));
    // After removal neither a setting nor a value may remain, although A had just been given one.
    EXPECT_TRUE(manager.GetSettings().isEmpty());
    EXPECT_FALSE(manager.GetValue(QStringLiteral("A")).isValid());
}

// An exception from a searcher is not turned into a failed resolution with a false flag; it leaves
// ResolveAllNames. K comes before A in the text, and its stored value must survive the aborted
// call.
TEST(MetaVariablesManagerTest, SearcherExceptionPassesThroughAndValuesStay)
{
    MetaVariablesManager manager;
    manager.SetVariable(QStringLiteral("K"), QStringLiteral("kept"));
    auto searcher = std::make_shared<TableSearcher>(&manager,
        QVector<QString>{ QStringLiteral("A") }, QHash<QString, QVariant>{});
    searcher->throwOnRun = true;
    manager.AddSearcher(searcher);
    EXPECT_THROW(manager.ResolveAllNames(QStringLiteral("[K][A]")), Core::CoreException);
    EXPECT_EQ(manager.GetValue(QStringLiteral("K")), QVariant(QStringLiteral("kept")));
    // The failed run is over: the next request runs the searcher again.
    EXPECT_THROW(manager.GetValue(QStringLiteral("A")), Core::CoreException);
    // Had the first run still counted as active after its exception, the second request would have
    // been treated as a loop and the counter would have stayed at 1.
    EXPECT_EQ(searcher->runs, 2);
}

TEST(MetaVariablesManagerTest, SupportedVariablesKeepOrderAndDuplicates)
{
    PlainSearcher none({});
    EXPECT_TRUE(none.GetSupportedVariables().isEmpty());
    // B is given twice and must be listed twice, in the order passed, so the list is neither
    // sorted nor reduced to distinct names.
    PlainSearcher searcher({ QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B") });
    QStringList names;
    for (const SupportedVariable& variable : searcher.GetSupportedVariables())
    {
        names.append(variable.name);
        // Names added without flags are neither updatable nor settings.
        EXPECT_FALSE(variable.isUpdatable);
        EXPECT_FALSE(variable.isSetting);
    }
    EXPECT_EQ(names,
        (QStringList{ QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(searcher.GetType(), QStringLiteral("PlainSearcher"));
}
