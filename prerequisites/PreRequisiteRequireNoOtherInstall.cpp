/*
 * Two checks that stop an installation while another is under way, both built on the shared
 * simple-check helper and on the same settings. One merely asks whether another installation is
 * active. The other tries to become the single running instance, so executing it has a lasting
 * effect on the process and is more than a query. They have separate ids and log texts but show
 * the user the same error title and description.
 */
#include "prerequisites/PreRequisiteRequireNoOtherInstall.h"

#include "core/UserVisibleStrings.h"
#include "core/utils/OtherInstall.h"
#include "core/utils/SingleInstance.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QLockFile>

namespace TarvoInstaller {
namespace PreRequisiteManager {

namespace {

using Strings = Core::UserVisibleStringsBase;

// Takes references because sequences and type are members inherited by two unrelated classes; each
// constructor passes its own, which keeps the two checks at the same stages and severity.
void SetNoOtherInstallSettings(QVector<DataModel::PreRequisiteSequence>& sequences,
    DataModel::PreRequisiteType& type)
{
    sequences = { DataModel::PreRequisiteSequence::BeforeInstall,
        DataModel::PreRequisiteSequence::AfterLoading };
    type = DataModel::PreRequisiteType::Critical;
}

// An empty set tells the caller that the check has nothing to do for this mode and sequence.
QSet<QString> IdsWhen(bool run, const char* id)
{
    if (!run)
        return {};
    return { QString::fromLatin1(id) };
}

// The lock's own answer, with the bypass (a lock file that cannot be made) also told to
// the user log.
bool TakeSingleInstanceLock()
{
    Core::Utils::SingleInstance& instance = Core::Utils::ApplicationInstance::singleInstance();
    // EnsureSingle has to come before IsHeld, since the second call tells how the first one
    // succeeded. True with the lock held is a normal pass, true without it is the bypass, and
    // false means the check fails.
    const bool single = instance.EnsureSingle();
    if (single && !instance.IsHeld())
        Frame::LogBothWarning(QString::fromLatin1(Texts::lockBypassed));
    return single;
}

} // namespace

PreRequisiteRequireNoOtherInstall::PreRequisiteRequireNoOtherInstall(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages)
    : IPreRequisite(messages)
{
    SetNoOtherInstallSettings(sequences, type);
}

QSet<QString> PreRequisiteRequireNoOtherInstall::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    return IdsWhen(NeedToExecute(mode, sequence), Texts::noOtherInstallId);
}

ExecutedPrerequisites
PreRequisiteRequireNoOtherInstall::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    if (!NeedToExecute(mode, sequence))
        return {};
    static const Frame::SimpleCheckTexts texts{ Texts::noOtherInstallId, Texts::noOtherInstallBegin,
        Texts::noOtherInstallSuccess, Texts::noOtherInstallFailure, Texts::noOtherInstallEnd,
        Strings::FixedPrereqErrorBriefOtherInstallActive,
        Strings::FixedPrereqErrorDescrOtherInstallActive };
    // The helper expects true for a pass, hence the negation: an active installation gives false.
    return Frame::RunSimpleCheck(texts, type, manager, executedIds,
        [] { return !Core::Utils::IsOtherInstallActive(); });
}

QString PreRequisiteRequireNoOtherInstall::GetName() const
{
    return QString::fromLatin1(Texts::noOtherInstallName);
}

PreRequisiteRequireNoOtherTarvoInstall::PreRequisiteRequireNoOtherTarvoInstall(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages)
    : IPreRequisite(messages)
{
    SetNoOtherInstallSettings(sequences, type);
}

QSet<QString>
PreRequisiteRequireNoOtherTarvoInstall::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    return IdsWhen(NeedToExecute(mode, sequence), Texts::noOtherTarvoInstallId);
}

ExecutedPrerequisites
PreRequisiteRequireNoOtherTarvoInstall::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    // Leaving here also means that the lock is not attempted for a mode or sequence the check does
    // not apply to.
    if (!NeedToExecute(mode, sequence))
        return {};
    static const Frame::SimpleCheckTexts texts{ Texts::noOtherTarvoInstallId,
        Texts::noOtherTarvoInstallBegin, Texts::noOtherTarvoInstallSuccess,
        Texts::noOtherTarvoInstallFailure, Texts::noOtherTarvoInstallEnd,
        Strings::FixedPrereqErrorBriefOtherInstallActive,
        Strings::FixedPrereqErrorDescrOtherInstallActive };
    // The function itself is passed, not its result, so taking the lock is left to the helper,
    // which also gets the executed ids.
    return Frame::RunSimpleCheck(texts, type, manager, executedIds, TakeSingleInstanceLock);
}

QString PreRequisiteRequireNoOtherTarvoInstall::GetName() const
{
    return QString::fromLatin1(Texts::noOtherTarvoInstallName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
