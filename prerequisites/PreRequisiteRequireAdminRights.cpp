/*
 * Turns the question of administrator rights into one pass or fail result through the shared
 * simple-check helper. The helper receives the texts, the severity, the ids already executed and a
 * predicate, and its result is returned as it is. The id is announced even when rights are not
 * required, in which case the predicate passes.
 */
#include "prerequisites/PreRequisiteRequireAdminRights.h"

#include "core/UserVisibleStrings.h"
#include "core/utils/AdminRights.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;

PreRequisiteRequireAdminRights::PreRequisiteRequireAdminRights(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages, const bool& required)
    : IPreRequisite(messages)
    , required(required)
{
    sequences = { DataModel::PreRequisiteSequence::AfterLoading,
        DataModel::PreRequisiteSequence::InstallationCondition };
    type = DataModel::PreRequisiteType::Critical;
}

QSet<QString> PreRequisiteRequireAdminRights::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    if (!NeedToExecute(mode, sequence))
        return {};
    return { QString::fromLatin1(Texts::adminRightsId) };
}

ExecutedPrerequisites
PreRequisiteRequireAdminRights::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    // The same test as in GetPreRequisiteIds, so no result appears for an id that was not
    // announced.
    if (!NeedToExecute(mode, sequence))
        return {};
    // Static is possible because none of these texts depends on the instance.
    static const Frame::SimpleCheckTexts texts{ Texts::adminRightsId, Texts::adminRightsBegin,
        Texts::adminRightsSuccess, Texts::adminRightsFailure, Texts::adminRightsEnd,
        Strings::FixedPrereqErrorBriefNoAdminRights, Strings::FixedPrereqErrorDescrNoAdminRights };
    return Frame::RunSimpleCheck(texts, type, manager, executedIds, [this] {
        // Asked whatever the flag says.
        const bool admin = Core::Utils::HasAdminRights();
        // Fails in one case of four: required is true and admin is false. With required false, an
        // ordinary user passes.
        return admin || !required;
    });
}

QString PreRequisiteRequireAdminRights::GetName() const
{
    return QString::fromLatin1(Texts::adminRightsName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
