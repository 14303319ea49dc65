#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Keeps two installers of one user apart: an advisory lock file in the user's runtime
// folder (QStandardPaths::RuntimeLocation) held through QLockFile. Constructing takes no
// lock; the destructor releases a held one. Not locked itself: used by one thread at a
// time.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& fileName);
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock afterwards, or when the lock could not be
    // taken for a reason other than another holder (the check is then bypassed, with a
    // warning); false while another process holds it.
    bool EnsureSingle();
    // Unlocks the file if this object holds it.
    void Release();
    // Whether this object holds the lock now (false after a bypass).
    bool IsHeld() const { return lock && lock->isLocked(); }

private:
    std::unique_ptr<QLockFile> lock;
    QString lockPath;
};

namespace ApplicationInstance {

// The installer's own lock, on the file ".installer_lock_file"; created on first use and
// released when the process exits. Taking it is left to the prerequisite that needs it.
SingleInstance& singleInstance();

} // namespace ApplicationInstance

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
