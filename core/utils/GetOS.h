#pragma once

#include "core/utils/IOperatingSystemInfo.h"
#include "core/utils/OsMarker.h"

#include <QMultiMap>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Detects the Linux distribution from its release files under /etc, in its constructor:
// release files in ascending path order, and within one file the rows of the table from
// the last to the first; the first matching row wins. Runs no command and logs nothing.
class OperatingSystemInfo : public IOperatingSystemInfo
{
public:
    OperatingSystemInfo();
    ~OperatingSystemInfo() override;

    // Detects again from the defaults; the marker table is never modified.
    void SetOperatingSystemInfo() override;

protected:
    // For tests only: reads each release file below root (root + "/etc/...") instead of
    // the machine's own /etc.
    explicit OperatingSystemInfo(const QString& root);

private:
    bool DetectFromFile(const QString& releaseFile);

    QString root;
    // Release file path to the rows that look into it, newest insertion first.
    QMultiMap<QString, OsMarker> markers;
};

// The distribution of the running machine, detected once per process on the first call
// (thread-safe) and unchanged afterwards.
class OperatingSystemInformation
{
public:
    static OsInfo Current();
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
