/*
 * Guards against a second running instance with a lock file in the user's runtime folder. The
 * constructor only prepares the lock, EnsureSingle tries to take it, and Release, also run by the
 * destructor, gives it back.
 */
#include "core/utils/SingleInstance.h"

#include "core/FileSystem.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"

#include <QStandardPaths>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

SingleInstance::SingleInstance(const QString& fileName)
    : lockPath(
        IO::JoinPath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), fileName))
{
    // Built in the body because lock is declared before lockPath: in the initialiser list it would
    // read a string not yet constructed.
    lock = std::make_unique<QLockFile>(lockPath);
}

SingleInstance::~SingleInstance()
{
    Release();
}

bool SingleInstance::EnsureSingle()
{
    // A held QLockFile must not be locked again without an unlock, so repeated calls end here.
    if (lock->isLocked())
        return true;

    // A timeout of 0 makes one attempt without waiting for the holder.
    lock->tryLock(0);
    const QLockFile::LockError error = lock->error();
    Log::LogMessage(QStringLiteral("<SingleInstance> lockFile: '%1'").arg(lockPath));
    Log::LogMessage(
        QStringLiteral("<SingleInstance> tryLock status: '%1'").arg(static_cast<int>(error)));
    if (error != QLockFile::NoError && error != QLockFile::LockFailedError)
    {
        Log::LogWarning(QStringLiteral("<SingleInstance> Can't lock file due to insufficient "
                                       "permissions or available disk space, bypass another "
                                       "instance check."));
        return true;
    }
    return lock->isLocked();
}

void SingleInstance::Release()
{
    if (lock && lock->isLocked())
        lock->unlock();
}

namespace ApplicationInstance {

SingleInstance& singleInstance()
{
    static SingleInstance instance(Core::installerLockFileName());
    return instance;
}

} // namespace ApplicationInstance

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
