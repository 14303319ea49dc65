/*
 * Compares the detected operating system with a list of unsupported systems and a list of
 * supported ones, and turns the answer into a pass, a warning or a critical failure. Execute
 * composes an id from both lists, reads type, family and version from the meta-variables, and
 * walks the unsupported list before the supported one. The severity of a failure depends on the
 * list that decided it, the sequence and the declared type. Since the sequence can also change the
 * id, GetPreRequisiteIds and Execute must be given the same one.
 */
#include "prerequisites/PreRequisiteSupportedOS.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;
using DataModel::PreRequisiteType;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

QString Text(MetaVariables::MetaVariablesManager& manager, const QString& name)
{
    return manager.GetValue(name, false).toString();
}

} // namespace

PreRequisiteSupportedOS::PreRequisiteSupportedOS(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages,
    const DataModel::SupportedOperatingSystem& supportedOperatingSystem)
    : IPreRequisite(messages)
    , supportedOperatingSystem(supportedOperatingSystem)
{
    // No type is set here, unlike in checks of fixed severity, because Execute works out the
    // severity for each run.
    installModes = { Core::InstallMode::Install, Core::InstallMode::Modify };
    sequences = { Sequence::AfterLoading, Sequence::InstallationCondition };
}

bool PreRequisiteSupportedOS::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    // One filled list is enough; with both empty there is nothing to compare.
    return IPreRequisite::NeedToExecute(mode, sequence)
        && (!supportedOperatingSystem.GetSupportedOperatingSystems().isEmpty()
            || !supportedOperatingSystem.GetUnSupportedOperatingSystems().isEmpty());
}

// Builds an id that depends on what is declared and not on how it is ordered, so equal
// declarations share one result. Null when both lists are empty.
QString PreRequisiteSupportedOS::ComposePreRequisiteId(
    DataModel::PreRequisiteSequence sequence) const
{
    QStringList entries;
    const auto supported = supportedOperatingSystem.GetSupportedOperatingSystems();
    for (const auto& definition : supported)
        entries.append(QString::fromLatin1(Texts::supportedPrefix) + definition.ToString());
    for (const auto& definition : supportedOperatingSystem.GetUnSupportedOperatingSystems())
        entries.append(QString::fromLatin1(Texts::unSupportedPrefix) + definition.ToString());
    if (entries.isEmpty())
        return QString();
    // Declaring A, B, A or B, A gives the same entries after these two steps. The prefixes keep a
    // supported system apart from an unsupported one with the same definition.
    entries.removeDuplicates();
    std::sort(entries.begin(), entries.end());
    if (!supported.isEmpty())
    {
        // A declared warning counts as critical in the InstallationCondition sequence. The same
        // declaration thus has one id after loading and another as an installation condition, and
        // a result for the first does not suppress the second check.
        const bool warning = supportedOperatingSystem.GetType() == PreRequisiteType::Warning
            && sequence != Sequence::InstallationCondition;
        // Added after sorting, so that the severity stays in front.
        entries.prepend(
            QString::fromLatin1(warning ? Texts::severityWarning : Texts::severityCritical));
    }
    return entries.join(QLatin1Char('.'));
}

QSet<QString> PreRequisiteSupportedOS::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    const QString id = ComposePreRequisiteId(sequence);
    if (!NeedToExecute(mode, sequence) || id.isNull())
        return {};
    return { id };
}

// Chooses the text by severity, with a separate wording for silent mode, and resolves the
// meta-variables in the translated text.
QString PreRequisiteSupportedOS::GetDescription(const DataModel::PreRequisiteType& severity,
    MetaVariables::MetaVariablesManager& manager, bool silent) const
{
    const char* key = nullptr;
    if (severity == PreRequisiteType::Critical)
        key = silent ? Strings::PreRequisiteNotSupportedOSDescriptionSilent
                     : Strings::PreRequisiteNotSupportedOSDescription;
    else if (severity == PreRequisiteType::Warning)
        key = silent ? Strings::PreRequisiteNotTestedOSDescriptionSilent
                     : Strings::PreRequisiteNotTestedOSDescription;
    // A severity other than critical or warning has no text. The string returned is empty but not
    // null.
    if (!key)
        return QString(QLatin1String(""));
    return manager.ResolveAllNames(Strings::Translate(key));
}

// Parses the version in two attempts: the text as it is, then with its parts cleaned. If both
// throw, a default-constructed version is returned, so bad version text does not end the check
// with an exception.
Core::Version PreRequisiteSupportedOS::ReadVersion(const QString& text)
{
    try
    {
        return Core::Version(text);
    }
    catch (const Core::CoreException& exception)
    {
        Frame::LogMain(QString::fromLatin1(Texts::osCannotParse).arg(exception.GetReason()));
    }
    static const QRegularExpression leadingZeros(
        QString::fromLatin1(Texts::osClearedVersionPattern));
    // Each part between dots is cleaned by itself. A part that does not match the pattern is kept,
    // so the number of parts does not change.
    QStringList parts = text.split(QLatin1Char('.'));
    for (QString& part : parts)
    {
        const QRegularExpressionMatch match = leadingZeros.match(part);
        if (match.hasMatch())
            part = match.captured(QStringLiteral("cleared"));
    }
    try
    {
        return Core::Version(parts.join(QLatin1Char('.')));
    }
    catch (const Core::CoreException& exception)
    {
        // Logged as an error, unlike the first failure, because no further attempt follows.
        Core::Log::LogError(
            QString::fromLatin1(Texts::osCannotParseCleared).arg(exception.GetReason()));
    }
    return Core::Version();
}

// All three conditions must hold. The type must be equal apart from case, while the family need
// only contain the declared name: a detected "Ubuntu Linux" matches a declared "ubuntu". An empty
// declared family matches every detected one.
bool PreRequisiteSupportedOS::Matches(const Detected& detected,
    const DataModel::OperatingSystemDefinition& definition)
{
    return detected.type.toLower() == definition.GetOperatingSystemTypeString().toLower()
        && detected.family.contains(definition.GetOperatingSystemString(), Qt::CaseInsensitive)
        && definition.GetVersion().MatchRange(detected.version);
}

// Logs each definition before comparing it and stops at the first match, so later entries do not
// appear in the log. An empty list gives false. The flag selects the log texts and has no
// influence on the comparison.
bool PreRequisiteSupportedOS::MatchList(const Detected& detected,
    const QVector<DataModel::OperatingSystemDefinition>& list, bool supported)
{
    for (const auto& definition : list)
    {
        Frame::LogMain(QString::fromLatin1(
            supported ? Texts::osAnalyzingSupported : Texts::osAnalyzingUnSupported));
        Frame::LogMain(
            QString::fromLatin1(supported ? Texts::osSupportedType : Texts::osUnSupportedType)
                .arg(definition.GetOperatingSystemTypeString()));
        Frame::LogMain(
            QString::fromLatin1(supported ? Texts::osSupportedFamily : Texts::osUnSupportedFamily)
                .arg(definition.GetOperatingSystemString()));
        Frame::LogMain(
            QString::fromLatin1(supported ? Texts::osSupportedRange : Texts::osUnSupportedRange)
                .arg(definition.GetVersion().ToString()));
        if (Matches(detected, definition))
        {
            Frame::LogMain(
                QString::fromLatin1(supported ? Texts::osIsSupported : Texts::osIsUnSupported));
            return true;
        }
    }
    return false;
}

// Stores a filled result for warnings as well as for critical failures; the severity inside the id
// object tells them apart. The silent flag affects only the description.
void PreRequisiteSupportedOS::InsertFailure(ExecutedPrerequisites& results, const QString& id,
    DataModel::PreRequisiteType severity, MetaVariables::MetaVariablesManager& manager,
    bool silent) const
{
    const bool critical = severity == PreRequisiteType::Critical;
    const QString title = manager.ResolveAllNames(
        Strings::Translate(critical ? Strings::PreRequisiteNotSupportedOSTitle
                                    : Strings::PreRequisiteNotTestedOSTitle));
    const QString description = GetDescription(severity, manager, silent);
    Frame::LogErrorAndDescription(title, description);
    results.insert(id, Frame::Failure(DataModel::PreRequisiteId(id, severity), title, description));
    if (critical)
    {
        Frame::LogBothError(title);
        Frame::LogBoth(QString::fromLatin1(Texts::osFailed));
    }
    else
    {
        Frame::LogBothWarning(title);
        Frame::LogBoth(QString::fromLatin1(Texts::osPassedWithWarning));
    }
}

ExecutedPrerequisites PreRequisiteSupportedOS::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    const QString id = ComposePreRequisiteId(sequence);
    // The id comes from the current sequence, so executedIds is searched for exactly the id that
    // GetPreRequisiteIds announces.
    if (!NeedToExecute(mode, sequence) || id.isNull() || executedIds.contains(id))
        return {};
    ExecutedPrerequisites results;
    Frame::LogMain(QString::fromLatin1(Texts::osBegin));
    Detected detected;
    detected.type = Text(manager, Core::operatingSystemTypeVariableName());
    detected.family = Text(manager, Core::operatingSystemFamilyVariableName());
    const QString versionText = Text(manager, Core::operatingSystemVersionVariableName());
    Frame::LogMain(
        QString::fromLatin1(Texts::osDetected).arg(detected.type, detected.family, versionText));
    detected.version = ReadVersion(versionText);

    // The unsupported list has precedence. A system that matches both lists is rejected here, and
    // the supported list is not even consulted.
    const bool unsupported =
        MatchList(detected, supportedOperatingSystem.GetUnSupportedOperatingSystems(), false);
    bool supported = false;
    if (!unsupported)
    {
        Frame::LogMain(QString::fromLatin1(Texts::osNotUnSupported));
        supported =
            MatchList(detected, supportedOperatingSystem.GetSupportedOperatingSystems(), true);
    }
    const QVariant console = manager.GetValue(Core::consoleModeVariableName(), false);
    // A null value counts as not silent.
    const bool silent = !console.isNull() && console.toBool();
    if (supported)
    {
        // The empty result records the pass under its id, so a later run given this id as executed
        // does not repeat the check.
        results.insert(id, PreRequisiteResult());
        Frame::LogBoth(QString::fromLatin1(Texts::osAllPassed));
    }
    else
    {
        // A match in the unsupported list is critical whatever type was declared. For a system
        // found in neither list with declared type Warning, AfterLoading gives Warning and
        // InstallationCondition gives Critical.
        const PreRequisiteType severity = unsupported || sequence == Sequence::InstallationCondition
            ? PreRequisiteType::Critical
            : supportedOperatingSystem.GetType();
        InsertFailure(results, id, severity, manager, silent);
    }
    Frame::LogMain(QString::fromLatin1(Texts::osEnd));
    return results;
}

QString PreRequisiteSupportedOS::GetName() const
{
    return QString::fromLatin1(Texts::supportedOSName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
