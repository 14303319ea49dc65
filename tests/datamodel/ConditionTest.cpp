// Conditions, installation conditions, custom actions and deferred custom actions.

#include "datamodel/Condition.h"
#include "core/CoreException.h"
#include "datamodel/CustomAction.h"
#include "datamodel/DeferredCustomAction.h"
#include "datamodel/InstallationCondition.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::DataModel;
using Test::Thrown;

namespace {

// Checks the records for conditions and custom actions through their public setters and getters.
// Each test builds its own records, so the order of the tests does not matter. Setters that check
// their text run inside Thrown, whose result is compared with the expected error, and the getter
// is then read to see that the old value survived. Dropped repeats throw nothing; they show up in
// a LogCapture that is alive while the record is filled.
SupportedIDE Ide(char const* name, char const* range = nullptr)
{
    SupportedIDE ide;
    ide.SetIDE(QString::fromLatin1(name));
    if (range)
        ide.SetVersion(QString::fromLatin1(range));
    return ide;
}

} // namespace

// Reaches four condition types through base pointers, so the accessors must work without a cast.
// The vector also destroys the derived objects through Condition, which C++ allows only with a
// virtual destructor there.
TEST(Condition, ExpressionIsStoredUnchangedAndReachedThroughTheBase)
{
    // Leading blanks, the trailing newline, the quotes and %2 show that the setter neither trims
    // nor substitutes: the getter has to return the same characters.
    QString const expression = QStringLiteral("  [OS] == 'linux' && %2 \n");
    std::vector<std::unique_ptr<Condition>> conditions;
    conditions.push_back(std::make_unique<Condition>());
    conditions.push_back(std::make_unique<DetectionCondition>());
    conditions.push_back(std::make_unique<ExecutionCondition>());
    conditions.push_back(std::make_unique<InstallationCondition>());
    for (auto const& condition : conditions)
    {
        EXPECT_TRUE(condition->GetExpression().isEmpty());
        condition->SetExpression(expression);
        EXPECT_EQ(condition->GetExpression(), expression);
    }

    DetectionCondition original;
    original.SetExpression(QStringLiteral("a"));
    DetectionCondition copy = original;
    copy.SetExpression(QStringLiteral("b"));
    EXPECT_EQ(original.GetExpression(), QStringLiteral("a"));
}

TEST(InstallationCondition, Defaults)
{
    InstallationCondition const condition;
    EXPECT_TRUE(condition.GetExpression().isEmpty());
    EXPECT_FALSE(condition.GetRequireAdminRights());
    EXPECT_TRUE(condition.GetSupportedHostArchitectures().isEmpty());
    EXPECT_TRUE(condition.GetSupportedIDEs().isEmpty());
    EXPECT_EQ(condition.GetSupportedOperatingSystem().GetType(), PreRequisiteType::Warning);
    EXPECT_TRUE(condition.GetSupportedOperatingSystem().GetSupportedOperatingSystems().isEmpty());
    EXPECT_TRUE(condition.GetSupportedOperatingSystem().GetUnSupportedOperatingSystems().isEmpty());
}

// Architectures are compared by value, IDEs by the pair of kind and version range. Of the four IDE
// pushes three remain, because only the last equals an earlier entry in both parts.
TEST(InstallationCondition, RepeatedArchitecturesAndIdesAreLoggedAndDropped)
{
    // Has to exist before the first push, since the warnings checked at the end are written during
    // the pushes.
    TarvoInstaller::Test::LogCapture capture;
    InstallationCondition condition;
    condition.PushBackSupportedHostArchitecture(HostArchitecture::X64);
    condition.PushBackSupportedHostArchitecture(HostArchitecture::X64);
    condition.PushBackSupportedHostArchitecture(HostArchitecture::X86);
    EXPECT_EQ(condition.GetSupportedHostArchitectures(),
        (QVector<HostArchitecture>{ HostArchitecture::X64, HostArchitecture::X86 }));

    condition.PushBackSupportedIDE(Ide("vs2017", "[15.0,16.0)"));
    condition.PushBackSupportedIDE(Ide("vs2017", "[15.9]"));
    condition.PushBackSupportedIDE(Ide("xcode", "[15.0,16.0)"));
    // VisualStudio2017 is another name for the kind that vs2017 gives, so with the same range
    // [15.0,16.0) this repeats the first entry. The second entry differs in its range and xcode in
    // its kind, and both stay.
    condition.PushBackSupportedIDE(Ide("VisualStudio2017", "[15.0,16.0)"));
    QVector<SupportedIDE> const ides = condition.GetSupportedIDEs();
    ASSERT_EQ(ides.size(), 3);
    EXPECT_EQ(ides[0].GetVersion().ToString(), QStringLiteral("[15.0,16.0)"));
    EXPECT_EQ(ides[1].GetVersion().ToString(), QStringLiteral("[15.9]"));
    EXPECT_EQ(ides[2].GetIDE(), IDE::Xcode);

    // One warning for each dropped value and none for the kept ones. The messages print the
    // enumerators as numbers, 1 for X64 and 5 for the 2017 kind, so renumbering either enum
    // changes these texts.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "WARNING : <InstallationCondition::PushBackSupportedHostArchitecture>. "
            "InstallationCondition "
            "already has supportedHostArchitecture [1]",
            "WARNING : <InstallationCondition::PushBackSupportedIDE>. InstallationCondition "
            "already has "
            "SupportedIDE [5,[15.0,16.0)]" }));
}

TEST(InstallationCondition, SettingTheOperatingSystemReplacesTheWholeRequirement)
{
    // The first requirement differs from the defaults in all three parts, so anything a merge left
    // behind would show: Critical instead of Warning, or ubuntu in either list.
    SupportedOperatingSystem first;
    first.SetType(PreRequisiteType::Critical);
    OperatingSystemDefinition ubuntu;
    ubuntu.SetOperatingSystem(QStringLiteral("ubuntu"));
    first.PushBackSupportedOperatingSystem(ubuntu);
    first.PushBackUnSupportedOperatingSystem(ubuntu);
    SupportedOperatingSystem second;
    OperatingSystemDefinition fedora;
    fedora.SetOperatingSystem(QStringLiteral("fedora"));
    second.PushBackUnSupportedOperatingSystem(fedora);

    InstallationCondition condition;
    condition.SetSupportedOperatingSystem(first);
    condition.SetSupportedOperatingSystem(second);
    SupportedOperatingSystem const held = condition.GetSupportedOperatingSystem();
    EXPECT_EQ(held.GetType(), PreRequisiteType::Warning);
    EXPECT_TRUE(held.GetSupportedOperatingSystems().isEmpty());
    ASSERT_EQ(held.GetUnSupportedOperatingSystems().size(), 1);
    EXPECT_EQ(held.GetUnSupportedOperatingSystems()[0].GetOperatingSystem(),
        OperatingSystem::Fedora);
}

TEST(CustomAction, DefaultsAndEveryField)
{
    CustomAction action;
    EXPECT_EQ(action.GetExecutionType(), ExecutionType::PostInstall);
    EXPECT_TRUE(action.GetExecutionCondition().GetExpression().isEmpty());
    EXPECT_FALSE(action.GetIgnoreFailure());
    EXPECT_FALSE(action.GetDeferredFlag());
    EXPECT_TRUE(action.GetParameters().isEmpty());

    ExecutionCondition when;
    when.SetExpression(QStringLiteral("[Mode] == 'install'"));
    action.SetId(QStringLiteral("{A1}.post_step-2"));
    action.SetExecutionType(ExecutionType::PreRemove);
    action.SetExecutionCondition(when);
    action.SetFileName(QStringLiteral("bin/step"));
    action.SetFunction(QStringLiteral("Run"));
    action.SetWorkingDirectory(QStringLiteral("[InstallDir]"));
    action.SetIgnoreFailure(true);
    action.SetDeferredFlag(true);
    for (char const* parameter : { "-a", "-a", "-b" })
        action.PushBackParameter(QString::fromLatin1(parameter));
    // The certificate names are added through the base type to show that a CustomAction can be
    // handed to code that knows only Certificate. b.pem goes before a.pem so that sorting would be
    // noticed.
    Certificate& base = action;
    base.PushBackCertificateFileName(QStringLiteral("b.pem"));
    base.PushBackCertificateFileName(QStringLiteral("a.pem"));

    CustomAction const copy = action;
    EXPECT_EQ(copy.GetId(), QStringLiteral("{A1}.post_step-2"));
    EXPECT_EQ(copy.GetExecutionType(), ExecutionType::PreRemove);
    EXPECT_EQ(copy.GetExecutionCondition().GetExpression(), QStringLiteral("[Mode] == 'install'"));
    EXPECT_EQ(copy.GetFileName(), QStringLiteral("bin/step"));
    EXPECT_EQ(copy.GetFunction(), QStringLiteral("Run"));
    EXPECT_EQ(copy.GetWorkingDirectory(), QStringLiteral("[InstallDir]"));
    EXPECT_TRUE(copy.GetIgnoreFailure());
    EXPECT_TRUE(copy.GetDeferredFlag());
    EXPECT_EQ(copy.GetParameters(), (QVector<QString>{ "-a", "-a", "-b" }));
    EXPECT_EQ(copy.GetCertificateFileNames(), (QVector<QString>{ "b.pem", "a.pem" }));
}

TEST(CustomAction, CheckedIdSettersKeepTheIdHeld)
{
    // Each text breaks the id rule in another way: empty, a blank, a slash, a trailing newline,
    // square brackets. The newline case matters because a regular expression ending in $ can
    // accept one at the end.
    for (char const* id : { "", "a b", "a/b", "abc\n", "[Id]" })
    {
        CustomAction action;
        action.SetId(QStringLiteral("kept"));
        // The message repeats the refused text as given: "a b" yields "logic: Incorrect id format:
        // a b", and for the empty id nothing follows the colon and blank.
        EXPECT_EQ(Thrown([&] { action.SetId(QString::fromLatin1(id)); }),
            std::string("logic: Incorrect id format: ") + id)
            << id;
        EXPECT_EQ(action.GetId(), QStringLiteral("kept"));

        DeferredCustomAction deferred;
        deferred.SetId(QStringLiteral("kept"));
        EXPECT_EQ(Thrown([&] { deferred.SetId(QString::fromLatin1(id)); }),
            std::string("logic: Incorrect id format: ") + id)
            << id;
        EXPECT_EQ(deferred.GetId(), QStringLiteral("kept"));
    }
}

// The constructors differ: CustomAction stores an id as given, while DeferredCustomAction applies
// the check of its setter. A CustomAction built directly can therefore hold an id such as "a b"
// that SetId would refuse.
TEST(CustomAction, OnlyTheDeferredConstructorChecksTheId)
{
    EXPECT_EQ(CustomAction(QStringLiteral("a b")).GetId(), QStringLiteral("a b"));
    EXPECT_EQ(Thrown([] { DeferredCustomAction(QStringLiteral("a b")); }),
        "logic: Incorrect id format: a b");
    EXPECT_EQ(DeferredCustomAction(QStringLiteral("a.b")).GetId(), QStringLiteral("a.b"));
}

TEST(DeferredCustomAction, DefaultsAndEveryField)
{
    DeferredCustomAction action;
    EXPECT_FALSE(action.GetIgnoreFailure());
    EXPECT_TRUE(action.GetParameters().isEmpty());
    EXPECT_TRUE(action.GetCertificateFileNames().isEmpty());

    action.SetFileName(QStringLiteral("lib/libstep.so"));
    action.SetFunction(QStringLiteral("Step"));
    action.SetIgnoreFailure(true);
    action.PushBackParameter(QStringLiteral("x"));
    action.PushBackParameter(QStringLiteral("x"));
    // The copy is taken before the certificate name is added, so the original must still have an
    // empty list. Holding the copy as a Certificate needs that base to be polymorphic for the cast
    // below.
    std::unique_ptr<Certificate> const owned = std::make_unique<DeferredCustomAction>(action);
    owned->PushBackCertificateFileName(QStringLiteral("c.pem"));
    EXPECT_EQ(action.GetCertificateFileNames(), QVector<QString>());
    auto const* copy = dynamic_cast<DeferredCustomAction const*>(owned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFileName(), QStringLiteral("lib/libstep.so"));
    EXPECT_EQ(copy->GetFunction(), QStringLiteral("Step"));
    EXPECT_TRUE(copy->GetIgnoreFailure());
    EXPECT_EQ(copy->GetParameters(), (QVector<QString>{ "x", "x" }));
    EXPECT_EQ(copy->GetCertificateFileNames(), QVector<QString>{ "c.pem" });
}
