/*
 * Builds the prerequisite records piece by piece and keeps repeated entries out of most of their
 * lists. The keyed push-backs hand PushBackKeyed the list, the new entry, an equality test and a
 * callable that makes the warning text, so what counts as a repeat is chosen at each call.
 * Localised texts are held in a map by language instead, and lookups in it go to the shared
 * language helpers.
 */
#include "datamodel/PreRequisite.h"

#include "datamodel/Helpers.h"
#include "datamodel/LanguageChoice.h"
#include "datamodel/RequirementTexts.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Enumerators appear in the warnings as their decimal values.
template <typename E> QString Number(E value)
{
    // The cast is needed for scoped enumerations, which do not convert to an integer by
    // themselves.
    return QString::number(static_cast<qint32>(value));
}

// Equality is whatever the type's own operator== says, so a change to that operator also changes
// which entries are dropped as repeats.
template <typename T> bool SameValue(T const& held, T const& added)
{
    return held == added;
}

} // namespace

PreRequisiteId::PreRequisiteId(QString const& idText, PreRequisiteType const& severity)
    : id(idText)
    , type(severity)
{
}

void BlockingProcess::PushBackExecuteAtMode(Core::InstallMode const& mode)
{
    PushBackKeyed(executeAtModes, mode, SameValue<Core::InstallMode>, [this, mode] {
        // Both values go into one arg call: a process name such as "a%2" is then printed as it
        // stands, and only the text's own %2 receives the mode number.
        return QString::fromUtf8(Texts::duplicateBlockingProcessMode).arg(name, Number(mode));
    });
}

QVector<Core::InstallMode> BlockingProcess::GetExecuteAtModes() const
{
    // A process listed without modes blocks every mode that changes an installation.
    if (executeAtModes.isEmpty())
        return { Core::InstallMode::Install, Core::InstallMode::Modify, Core::InstallMode::Repair,
            Core::InstallMode::Remove };
    // Listed modes replace the default set and do not extend it: after adding only Remove, the
    // result is Remove alone, without Install, Modify or Repair.
    return executeAtModes;
}

void PreRequisiteMessage::PushBackLocalizedResource(LocalizedResource const& resource)
{
    QString const language = resource.GetLanguage();
    // QMap::insert would overwrite an existing entry, so this check is what lets the first
    // resource of a language win.
    if (!localizedResources.contains(language))
        localizedResources.insert(language, resource);
}

LocalizedResource PreRequisiteMessage::GetCurrentLocalizedResource() const
{
    return ChooseCurrentLanguageEntry(localizedResources);
}

LocalizedResource PreRequisiteMessage::GetLocalizedResource(QString const& language) const
{
    return FindLanguageEntry(localizedResources, language);
}

// Defined out of line, so that under the Itanium C++ ABI the class's virtual table is emitted with
// this source file and not in each file that includes the header.
CustomPreRequisite::~CustomPreRequisite() = default;

void CustomPreRequisite::PushBackPreRequisiteId(PreRequisiteId const& preRequisiteId)
{
    // PreRequisiteId compares ids only, so a repeat with a different severity is dropped too and
    // the first severity stays in force.
    PushBackKeyed(preRequisiteIds, preRequisiteId, SameValue<PreRequisiteId>, [&preRequisiteId] {
        return QString::fromUtf8(Texts::duplicatePreRequisiteId).arg(preRequisiteId.GetId());
    });
}

void CustomPreRequisite::PushBackPreRequisiteId(QString const& id, PreRequisiteType const& type)
{
    // Forwards to the other overload so that both forms go through the same duplicate check.
    PushBackPreRequisiteId(PreRequisiteId(id, type));
}

void CustomPreRequisite::PushBackExecuteAtSequence(PreRequisiteSequence const& sequence)
{
    PushBackKeyed(executeAtSequences, sequence, SameValue<PreRequisiteSequence>, [sequence] {
        return QString::fromUtf8(Texts::duplicateExecuteAtSequence).arg(Number(sequence));
    });
}

void CustomPreRequisite::PushBackExecuteAtMode(Core::InstallMode const& mode)
{
    PushBackKeyed(executeAtModes, mode, SameValue<Core::InstallMode>, [mode] {
        return QString::fromUtf8(Texts::duplicateCustomExecuteAtMode).arg(Number(mode));
    });
}

void PreRequisites::PushBackSupportedHostArchitecture(HostArchitecture const& architecture)
{
    PushBackKeyed(supportedHostArchitectures, architecture, SameValue<HostArchitecture>,
        [architecture] {
            return QString::fromUtf8(Texts::duplicatePreRequisitesHostArchitecture)
                .arg(Number(architecture));
        });
}

void PreRequisites::PushBackSupportedIDE(SupportedIDE const& ide)
{
    PushBackKeyed(supportedIDEs, ide, IsSameSupportedIDE, [&ide] {
        // The text prints %2 before %1, so the version goes first here: version text "15.0" and
        // IDE number 2 read "[2,15.0]".
        return QString::fromUtf8(Texts::duplicatePreRequisitesSupportedIDE)
            .arg(ide.GetVersion().ToString(), Number(ide.GetIDE()));
    });
}

void PreRequisites::PushBackVisualStudioRunning(IDE const& ide)
{
    PushBackKeyed(visualStudioRunning, ide, SameValue<IDE>,
        [ide] { return QString::fromUtf8(Texts::duplicateVisualStudioRunning).arg(Number(ide)); });
}

void PreRequisites::PushBackMessage(PreRequisiteMessage const& message)
{
    // Messages match on id alone. A second message with a held id is dropped whole, and its
    // languages are not merged into the first.
    PushBackKeyed(
        messages, message,
        [](PreRequisiteMessage const& held, PreRequisiteMessage const& added) {
            return held.GetId() == added.GetId();
        },
        [&message] {
            return QString::fromUtf8(Texts::duplicatePreRequisiteMessage).arg(message.GetId());
        });
}

void PreRequisites::PushBackDisableChildPreRequisite(QString const& name)
{
    PushBackKeyed(disableChildPreRequisites, name, SameValue<QString>,
        [&name] { return QString::fromUtf8(Texts::duplicateDisableChildPreRequisite).arg(name); });
}

QMap<QString, PreRequisiteMessage> PreRequisites::GetMessagesMap() const
{
    QMap<QString, PreRequisiteMessage> byId;
    // No insert replaces an earlier message, because PushBackMessage has already kept the ids
    // unique. The map is ordered by id, so the order of adding survives only in GetMessages.
    for (PreRequisiteMessage const& message : messages)
        byId.insert(message.GetId(), message);
    return byId;
}

} // namespace DataModel
} // namespace TarvoInstaller
