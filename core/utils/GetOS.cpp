/*
 * Fills in the distribution's name and version by trying release files until a table row matches.
 * The constructor loads the marker table and runs the detection, which first writes defaults and
 * then stops at the first hit; a file that is missing, unreadable or without a matching row passes
 * the turn to the next. With no hit, the defaults "Unknown" and "0" remain.
 */
#include "core/utils/GetOS.h"

#include "core/utils/ReleaseFileMarkers.h"

#include <QFile>
#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

OperatingSystemInfo::OperatingSystemInfo()
    : OperatingSystemInfo(QString())
{
}

OperatingSystemInfo::OperatingSystemInfo(const QString& root)
    : root(root)
{
    for (const auto& row : ReleaseFileMarkers())
        markers.insert(row.first, row.second);
    // Called from a constructor, so this class's own version runs, not an override in a subclass.
    SetOperatingSystemInfo();
}

OperatingSystemInfo::~OperatingSystemInfo() = default;

void OperatingSystemInfo::SetOperatingSystemInfo()
{
    info.type = QStringLiteral("Linux");
    info.friendlyName = QStringLiteral("Unknown");
    info.family = QStringLiteral("Unknown");
    info.version = QStringLiteral("0");

    for (const QString& releaseFile : markers.uniqueKeys())
    {
        if (DetectFromFile(releaseFile))
            return;
    }
}

bool OperatingSystemInfo::DetectFromFile(const QString& releaseFile)
{
    const QString path = root + releaseFile;
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // Only the text before the first zero byte is searched.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QString text = QString::fromUtf8(bytes);

    // values() hands out the rows of one file newest first: later table rows win.
    for (OsMarker marker : markers.values(releaseFile))
    {
        if (!marker.Matches(text))
            continue;
        info.family = marker.GetDisplayName();
        // The version is looked up only for the row that matched.
        marker.DetectExtendedVersion(text);
        info.version = marker.GetVersion();
        info.friendlyName = info.family + QStringLiteral(" Linux version ") + info.version;
        return true;
    }
    return false;
}

OsInfo OperatingSystemInformation::Current()
{
    static const OperatingSystemInfo osInformation;
    return osInformation.GetOsInfo();
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
