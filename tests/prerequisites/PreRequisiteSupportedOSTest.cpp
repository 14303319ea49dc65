/*
 * Matches a detected system, given as type, family and version variables, against lists of
 * supported and unsupported definitions. A definition pairs a system name with a version range,
 * where a square bracket includes the bound and a round one leaves it out. The outcome depends on
 * both lists, on the severity in the record and on the sequence, which also enters the id. For
 * that reason the tests compose the id with the same sequence that they pass to Execute.
 */
#include "prerequisites/PreRequisiteSupportedOS.h"

#include "core/GlobalVariables.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using DataModel::OperatingSystemDefinition;
using DataModel::PreRequisiteType;
using TarvoInstaller::Test::System;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// Fills a record from the two lists, keeping their order and any repeats, so that a test can see
// how the check itself treats duplicates.
DataModel::SupportedOperatingSystem Record(PreRequisiteType type,
    const QVector<OperatingSystemDefinition>& supported,
    const QVector<OperatingSystemDefinition>& unsupported)
{
    DataModel::SupportedOperatingSystem record;
    record.SetType(type);
    for (const auto& definition : supported)
        record.PushBackSupportedOperatingSystem(definition);
    for (const auto& definition : unsupported)
        record.PushBackUnSupportedOperatingSystem(definition);
    return record;
}

// The unsupported list decides first and its failures are critical, whatever the record says. A
// system in neither list also fails, but as not tested and with the record's own severity, even
// when no supported system is declared at all.
TEST(PreRequisiteSupportedOSTest, DetectedSystemAgainstBothLists)
{
    const OperatingSystemDefinition ubuntu = System("ubuntu", "[18.4,19.0)");
    const OperatingSystemDefinition redHat = System("redhat", "[7.0,8.0)");
    const OperatingSystemDefinition ubuntuAll = System("ubuntu", "[1.0,)");
    // Leading zeros in a version part are cleared before matching: 18.04 becomes 18.4, the
    // included lower bound of [18.4,19.0), and 7.09 becomes 7.9, inside [7.0,8.0). An unreadable
    // version counts as 0 and so falls below every range here. In the condition row the same kind
    // of miss that would be a warning after loading turns critical and takes the not-supported
    // wording.
    const struct
    {
        const char* name;
        DataModel::SupportedOperatingSystem record;
        Sequence sequence;
        const char* family;
        const char* version;
        bool passes;
        PreRequisiteType severity;
        const char* title;
        const char* description;
    } rows[] = {
        { "family in lower case, 18.04 read as 18.4",
            Record(PreRequisiteType::Warning, { ubuntu }, {}), Sequence::AfterLoading, "ubuntu",
            "18.04", true, PreRequisiteType::Warning, "", "" },
        { "family holds the display name", Record(PreRequisiteType::Critical, { redHat }, {}),
            Sequence::AfterLoading, "Red Hat Enterprise Linux Server", "7.09", true,
            PreRequisiteType::Critical, "", "" },
        { "neither list: the record's severity, not tested",
            Record(PreRequisiteType::Warning, {}, { redHat }), Sequence::AfterLoading, "Ubuntu",
            "22.04", false, PreRequisiteType::Warning, "[PreRequisiteNotTestedOSTitle]",
            "[PreRequisiteNotTestedOSDescription]" },
        { "un-supported wins over supported",
            Record(PreRequisiteType::Warning, { ubuntu }, { ubuntuAll }), Sequence::AfterLoading,
            "Ubuntu", "18.4", false, PreRequisiteType::Critical,
            "[PreRequisiteNotSupportedOSTitle]", "[PreRequisiteNotSupportedOSDescription]" },
        { "as a condition any failure is critical",
            Record(PreRequisiteType::Warning, { redHat }, {}), Sequence::InstallationCondition,
            "Ubuntu", "18.4", false, PreRequisiteType::Critical,
            "[PreRequisiteNotSupportedOSTitle]", "[PreRequisiteNotSupportedOSDescription]" },
        { "a version that never reads is version 0",
            Record(PreRequisiteType::Warning, { ubuntu }, {}), Sequence::AfterLoading, "Ubuntu",
            "not.a.version", false, PreRequisiteType::Warning, "[PreRequisiteNotTestedOSTitle]",
            "[PreRequisiteNotTestedOSDescription]" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MetaVariables::MetaVariablesManager manager;
        // The type is given in lower case here and as Linux in the processor's fixture.
        manager.SetVariable(Core::operatingSystemTypeVariableName(), QStringLiteral("linux"));
        manager.SetVariable(Core::operatingSystemFamilyVariableName(),
            QString::fromLatin1(row.family));
        manager.SetVariable(Core::operatingSystemVersionVariableName(),
            QString::fromLatin1(row.version));
        PreRequisiteSupportedOS check({}, row.record);
        // The sequence is needed because the severity it leads to is part of the id; a different
        // one could give a key that is not in the results.
        const QString id = check.ComposePreRequisiteId(row.sequence);
        TarvoInstaller::Test::LogCapture capture;
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Install,
                                           row.sequence, {}),
                id);
        EXPECT_EQ(result.IsEmpty(), row.passes);
        // A part with a leading zero shows as a dot followed by 0. This is true of 18.04, 7.09 and
        // 22.04 but not of 18.4, which is read at the first attempt.
        const bool cleared = QByteArray(row.version).contains(".0");
        bool clearingLogged = false;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // tests for a prefix. The flag gathers over all entries, as the message may stand anywhere
        // among them.
        for (const std::string& line : capture.Entries())
            clearingLogged |= line.rfind("MESSAGE : Can't parse version: ", 0) == 0;
        // The message must be there when a version needed clearing or could not be read, and must
        // be absent otherwise. It says that the first reading failed, not that the check did.
        EXPECT_EQ(clearingLogged, cleared || QByteArray(row.version) == "not.a.version");
        // The severity and texts in a passing row are only fillers, since an empty result has none
        // to compare.
        if (row.passes)
            continue;
        EXPECT_EQ(result.preRequisiteId.GetType(), row.severity);
        EXPECT_EQ(result.preRequisiteId.GetId(), id);
        EXPECT_EQ(result.title, QLatin1String(row.title));
        EXPECT_EQ(result.description, QLatin1String(row.description));
    }
}

// Ids must tell apart records that can end differently, so they hold the severity and both lists.
// The second half runs the same check in console mode, where the description takes a silent form.
TEST(PreRequisiteSupportedOSTest, IdsAndTheSilentWording)
{
    const OperatingSystemDefinition ubuntu = System("ubuntu", "[18.4,19.0)");
    const OperatingSystemDefinition centos = System("centos", "[7.0,8.0)");
    // Ubuntu is listed twice, but the expected entries name it once, so a repeat does not change
    // the id.
    const auto record = Record(PreRequisiteType::Warning, { ubuntu, ubuntu }, { centos });
    PreRequisiteSupportedOS check({}, record);
    const QString entries = QStringLiteral("Supported.") + ubuntu.ToString()
        + QStringLiteral(".UnSupported.") + centos.ToString();
    EXPECT_EQ(check.ComposePreRequisiteId(Sequence::AfterLoading),
        QStringLiteral("warning.") + entries);
    // As a condition the same record is critical, so only the prefix of the id changes from
    // warning to critical.
    EXPECT_EQ(check.ComposePreRequisiteId(Sequence::InstallationCondition),
        QStringLiteral("critical.") + entries);
    // Without supported systems the id starts directly with the unsupported part and carries no
    // severity.
    EXPECT_EQ(PreRequisiteSupportedOS({}, Record(PreRequisiteType::Warning, {}, { centos }))
                  .ComposePreRequisiteId(Sequence::AfterLoading),
        QStringLiteral("UnSupported.") + centos.ToString());

    MetaVariables::MetaVariablesManager manager;
    // Console mode is the only variable set. No system variables are given, and the check ends as
    // not tested, which is the outcome whose wording is compared below.
    manager.SetVariable(Core::consoleModeVariableName(), true);
    TarvoInstaller::Test::LogCapture capture;
    const PreRequisiteResult result =
        TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Install,
                                       Sequence::AfterLoading, {}),
            check.ComposePreRequisiteId(Sequence::AfterLoading));
    EXPECT_EQ(result.description, QStringLiteral("[PreRequisiteNotTestedOSDescriptionSilent]"));
    EXPECT_EQ(check.GetDescription(PreRequisiteType::CriticalRetry, manager, true), QString(""));
    // Only the description has a silent form; the title written to the log is the same as outside
    // console mode.
    EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture, "WARNING : [PreRequisiteNotTestedOSTitle]"));
    // A failure of warning severity still closes with a message that the checks passed, with a
    // warning, since it does not have the weight of a critical one.
    EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
        "MESSAGE : Checks for preRequisite for supported operation system are passed with "
        "warning"));
}

} // namespace
