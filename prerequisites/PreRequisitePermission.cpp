/*
 * Decides whether the target directories can receive files and reports the ones that cannot under
 * a single prerequisite id. Each path is first mapped to a directory that exists, then its
 * permissions are tested once, and a description is gathered for each failure. The gathered lines
 * go to the shared outcome helper, which fills the returned hash. Announcing the id and running
 * the check depend on the same applicability test, so the two agree for a given mode and sequence.
 */
#include "prerequisites/PreRequisitePermission.h"

#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;

namespace {

// A folder that can be read and written but not entered cannot receive files.
bool IsUsable(const QString& directory)
{
    // On a directory the executable flag means permission to enter it, so all three flags are
    // needed.
    const QFileInfo info(directory);
    return info.isWritable() && info.isReadable() && info.isExecutable();
}

} // namespace

PreRequisitePermission::PreRequisitePermission(const QMap<QString, DataModel::PreRequisiteMessage>&
                                                   messages,
    const QVector<QString>& directories)
    : IPreRequisite(messages)
    , directories(directories)
{
    sequences = { DataModel::PreRequisiteSequence::BeforeInstall,
        DataModel::PreRequisiteSequence::AfterLoading };
    type = DataModel::PreRequisiteType::CriticalRetry;
}

bool PreRequisitePermission::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    return IPreRequisite::NeedToExecute(mode, sequence) && !directories.isEmpty();
}

QSet<QString> PreRequisitePermission::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    if (!NeedToExecute(mode, sequence))
        return {};
    return { QString::fromLatin1(Texts::permissionsId) };
}

ExecutedPrerequisites PreRequisitePermission::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    const QString id = QString::fromLatin1(Texts::permissionsId);
    // An id that already has a result is not evaluated again; the empty hash adds nothing to the
    // caller's results.
    if (!NeedToExecute(mode, sequence) || executedIds.contains(id))
        return {};
    Frame::LogMain(QString::fromLatin1(Texts::permissionsBegin));
    const DataModel::PreRequisiteId preRequisiteId(id, type);
    QStringList examined;
    QStringList lines;
    for (const QString& path : directories)
    {
        Frame::LogMain(QString::fromLatin1(Texts::checkPath).arg(path));
        const QString existing = Core::IO::GetExistingDir(path);
        // Several targets often share one existing ancestor. If /opt/a and /opt/b are both absent
        // and /opt exists, both map to /opt, which is tested and reported once. A path with no
        // existing directory is passed over.
        if (existing.isEmpty() || examined.contains(existing))
            continue;
        Frame::LogMain(QString::fromLatin1(Texts::pathExists));
        examined.append(existing);
        if (IsUsable(existing))
            continue;
        const QString shown = QDir::toNativeSeparators(QDir::cleanPath(existing));
        Frame::LogMainWarning(QString::fromLatin1(Texts::notEnoughPermissions).arg(shown));
        // Collected instead of returned at once, so one run names every unusable directory.
        lines.append(
            Frame::Translated(Strings::FixedPrereqErrorDescrNoPermission, manager).arg(shown));
    }
    ExecutedPrerequisites results;
    Frame::InsertOutcome(results, preRequisiteId, lines, Strings::FixedPrereqErrorBriefNoPermission,
        Texts::permissionsPassed, Texts::permissionsFailed, manager);
    Frame::LogMain(QString::fromLatin1(Texts::permissionsEnd));
    return results;
}

QString PreRequisitePermission::GetName() const
{
    return QString::fromLatin1(Texts::permissionName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
