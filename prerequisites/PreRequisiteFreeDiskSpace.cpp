/*
 * Checks that each volume can take the bytes that an operation adds to it. Execute lets
 * GroupByVolume add up the directory sizes per volume, then calls CheckVolume for each volume that
 * needs space. Problems are gathered as description lines, and all volumes together give one
 * result under one fixed id. Queries of the file system's free space, mount roots and test writes
 * go through the shared StorageAccess object.
 */
#include "prerequisites/PreRequisiteFreeDiskSpace.h"

#include "core/CoreException.h"
#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "core/utils/Conversion.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;
using Core::Utils::Conversion::SizeToString;

// Both maps have the same keys, since GroupByVolume fills them together. QMap is sorted, so
// volumes are checked and reported in the order of their keys.
struct PreRequisiteFreeDiskSpace::Volumes
{
    QMap<QString, int64_t> sizes;
    QMap<QString, QStringList> directories;
};

PreRequisiteFreeDiskSpace::PreRequisiteFreeDiskSpace(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages,
    const QHash<QString, int64_t>& directorySizes, std::shared_ptr<const StorageAccess> storage)
    : IPreRequisite(messages)
    , directorySizes(directorySizes)
    , storage(std::move(storage))
{
    // The modes stay at the four that the base constructor sets; only the sequences and the type
    // are replaced.
    sequences = { DataModel::PreRequisiteSequence::BeforeInstall,
        DataModel::PreRequisiteSequence::AfterLoading };
    type = DataModel::PreRequisiteType::CriticalRetry;
}

bool PreRequisiteFreeDiskSpace::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    // This hides the base method, which is not virtual, so the test for an empty list applies to
    // calls made through this class.
    return IPreRequisite::NeedToExecute(mode, sequence) && !directorySizes.isEmpty();
}

QString PreRequisiteFreeDiskSpace::ComposePreRequisiteId() const
{
    return QString::fromLatin1(Texts::freeDiskSpaceId);
}

QSet<QString> PreRequisiteFreeDiskSpace::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    if (!NeedToExecute(mode, sequence))
        return {};
    return { ComposePreRequisiteId() };
}

PreRequisiteFreeDiskSpace::Volumes PreRequisiteFreeDiskSpace::GroupByVolume() const
{
    Volumes volumes;
    for (auto it = directorySizes.cbegin(); it != directorySizes.cend(); ++it)
    {
        // A target directory may not exist yet, so its volume is found through an existing one. If
        // there is none, the path itself becomes the key and the empty string is listed as its
        // directory.
        const QString existing = Core::IO::GetExistingDir(it.key());
        const QString key = existing.isEmpty() ? it.key() : storage->RootPath(existing);
        // A new key starts at zero. Two directories on one mount needing 300 and -100 bytes give
        // 200 for that mount.
        volumes.sizes[key] += it.value();
        volumes.directories[key].append(existing);
    }
    return volumes;
}

void PreRequisiteFreeDiskSpace::CheckVolume(const QString& key, int64_t required,
    const QStringList& directories, MetaVariables::MetaVariablesManager& manager,
    QStringList& lines) const
{
    const qint64 free = storage->FreeBytes(key);
    const QString requiredText = SizeToString(static_cast<double>(required));
    // Space that is exactly enough passes here and goes on to the test write. Too little ends the
    // check, as writing the full size would be pointless.
    if (free < required)
    {
        // The key may be a plain path instead of a mount root, so the root to be shown is looked
        // up again.
        const QString root = storage->RootPath(Core::IO::GetExistingDir(key));
        const QString freeText = SizeToString(static_cast<double>(free));
        Frame::LogMainWarning(
            QString::fromLatin1(Texts::driveTooSmall).arg(root, freeText, requiredText));
        lines.append(Frame::Translated(Strings::FixedPrereqErrorDescrNotEnoughSpace, manager)
                         .arg(QDir::toNativeSeparators(root), freeText, requiredText));
        return;
    }
    for (const QString& directory : directories)
    {
        // A directory that is missing or not writable cannot take the test write, so the next one
        // is tried. If none is left, the free space alone decides.
        if (directory.isEmpty() || !QFileInfo(directory).isWritable())
            continue;
        if (!storage->TestWrite(directory, required))
        {
            Frame::LogMainWarning(QString::fromLatin1(Texts::cannotReserve).arg(requiredText, key));
            lines.append(
                Frame::Translated(Strings::FixedPrereqErrorDescrNotEnoughSpaceQuota, manager)
                    .arg(key, requiredText));
        }
        // The first usable directory settles the volume, whether its write succeeded or not. Which
        // one that is can vary, as the sizes come from an unordered hash.
        return;
    }
}

ExecutedPrerequisites
PreRequisiteFreeDiskSpace::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    const QString id = ComposePreRequisiteId();
    if (!NeedToExecute(mode, sequence) || executedIds.contains(id))
        return {};
    Frame::LogMain(QString::fromLatin1(Texts::freeDiskSpaceBegin));
    const DataModel::PreRequisiteId preRequisiteId(id, type);
    const Volumes volumes = GroupByVolume();
    QStringList lines;
    for (auto it = volumes.sizes.cbegin(); it != volumes.sizes.cend(); ++it)
    {
        // A volume that gains space or stays level needs no check: 500 bytes added and 800 freed
        // give -300.
        if (it.value() <= 0)
            continue;
        // The exception is caught per volume, so a bad path adds a line and the remaining volumes
        // are still checked.
        try
        {
            CheckVolume(it.key(), it.value(), volumes.directories.value(it.key()), manager, lines);
        }
        catch (const Core::CoreException& exception)
        {
            Frame::LogMainWarning(
                QString::fromLatin1(Texts::freeSpaceException).arg(exception.GetReason()));
            lines.append(
                Frame::Translated(Strings::FixedPrereqErrorDescrNotEnoughSpaceIncorrectPath,
                    manager)
                    .arg(exception.GetReason()));
        }
    }
    ExecutedPrerequisites results;
    // A single line from any volume is enough to fail the check.
    Frame::InsertOutcome(results, preRequisiteId, lines,
        Strings::FixedPrereqErrorBriefNotEnoughSpace, Texts::freeDiskSpacePassed,
        Texts::freeDiskSpaceFailed, manager);
    Frame::LogMain(QString::fromLatin1(Texts::freeDiskSpaceEnd));
    return results;
}

QString PreRequisiteFreeDiskSpace::GetName() const
{
    return QString::fromLatin1(Texts::freeDiskSpaceName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
