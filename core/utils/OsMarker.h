#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// One row of the release-file table: the texts that must all occur in one release file
// (case ignored, anywhere, an empty text always counts), the distribution and the version
// the row stands for.
class OsMarker
{
public:
    enum os : int
    {
        None = 0,
        Asianux = 1,
        CAOS = 2,
        CentOS = 3,
        Ubuntu = 4,
        Debian = 5,
        Fedora = 6,
        FedoraCore = 7,
        Gentoo = 8,
        Linuxset = 9,
        Mandriva = 10,
        OpenSUSE = 11,
        OpenSUSELeap = 12,
        PCLinux = 13,
        RedFlagDCServer = 14,
        RedHatEnterpriseLinux = 15,
        Rocks = 16,
        Slackware = 17,
        SUSELinuxEnterpriseServer = 18,
        Turbolinux = 19,
        HalcyonLinuxOS = 20,
        AmazonLinux = 21
    };

    OsMarker(const QStringList& texts, const os& distribution, const QString& version);

    // Whether every text occurs in the release file's text.
    bool Matches(const QString& fileText) const;

    // For CentOS and Ubuntu rows: replaces the version with the first word of the file
    // text (Ubuntu: of its last DISTRIB_DESCRIPTION= line onwards, quotation marks removed)
    // that begins with it; words are separated by spaces only. True when replaced.
    bool DetectExtendedVersion(QString& fileText);

    // The distribution's display name. Throws Core::CoreException when it has none.
    QString GetDisplayName() const;

    const QStringList& GetTexts() const { return texts; }
    os GetDistribution() const { return distribution; }
    const QHash<QString, os>& GetNameTable() const { return nameTable; }
    const QString& GetVersion() const { return version; }

private:
    QStringList texts;
    os distribution;
    QHash<QString, os> nameTable;
    QString version;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
