/*
 * Builds the table that ties release files to distributions and versions, without reading any of
 * those files. ReleaseFileMarkers fills a Rows collector, with single rows through Add and runs of
 * versions through AddEach, and returns the collected vector. The order of the calls is part of
 * the result: later rows of one file are tried first, so a narrower row belongs after a looser one
 * for the same file. The table is built afresh on each call.
 */
#include "core/utils/ReleaseFileMarkers.h"

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

// Keeps the rows in the order they were added, which becomes the table order.
class Rows
{
public:
    void Add(const char* file, OsMarker::os os, const QStringList& texts, const QString& version)
    {
        rows.append(qMakePair(QString::fromLatin1(file), OsMarker(texts, os, version)));
    }

    // One row per value: the texts are first and prefix + value, the version is the value.
    void AddEach(const char* file, OsMarker::os os, const QString& first, const QString& prefix,
        const QStringList& values)
    {
        for (const QString& value : values)
            Add(file, os, { first, prefix + value }, value);
    }

    QVector<QPair<QString, OsMarker>> rows;
};

QStringList UbuntuReleases()
{
    // These three stand outside the loop because 6.06 breaks the .04 and .10 pattern. The loop
    // adds two releases for each of 14 years, from 7.04 to 20.10, which makes 31 in all.
    QStringList releases{ QStringLiteral("5.10"), QStringLiteral("6.06"), QStringLiteral("6.10") };
    for (int year = 7; year <= 20; ++year)
    {
        releases.append(QStringLiteral("%1.04").arg(year));
        releases.append(QStringLiteral("%1.10").arg(year));
    }
    return releases;
}

QStringList Numbers(int from, int to)
{
    // Both ends are included: Numbers(4, 8) gives "4" to "8". The list is empty when from is
    // greater than to.
    QStringList numbers;
    for (int n = from; n <= to; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

} // namespace

QVector<QPair<QString, OsMarker>> ReleaseFileMarkers()
{
    const char* const redhat = "/etc/redhat-release";
    const char* const debianVersion = "/etc/debian_version";
    const char* const issue = "/etc/issue";
    const QString release = QStringLiteral("release ");
    const QString debian = QStringLiteral("Debian GNU/Linux ");

    Rows r;
    r.Add("/etc/asianux-release", OsMarker::Asianux, { "Asianux", "release 2.0" }, "2.0");
    r.Add("/etc/asianux-release", OsMarker::Asianux, { "Asianux", "3" }, "3.0");
    r.Add("/etc/asianux-release", OsMarker::Asianux, { "Asianux", "4" }, "4.0");
    r.Add("/etc/caos-release", OsMarker::CAOS, { "Caos NSA release 1.0", "" }, "1.0");
    // Gives five rows. The one for 7 needs "CentOS" and "release 7", so "CentOS Linux release
    // 7.9.2009" satisfies it and the version is "7".
    r.AddEach(redhat, OsMarker::CentOS, "CentOS", release, Numbers(4, 8));
    r.AddEach("/etc/lsb-release", OsMarker::Ubuntu, "DISTRIB_ID=Ubuntu",
        "DISTRIB_RELEASE=", UbuntuReleases());
    r.Add(debianVersion, OsMarker::Debian, { "3.1", "Debian GNU/Linux 3.1" }, "3.1");
    r.Add(issue, OsMarker::Debian, { "3.1", "Debian GNU/Linux 3.1" }, "3.1");
    // Add is used because the version reported, "3.1R3", is spelled differently from the text
    // matched, "Debian-3_1r3".
    r.Add(debianVersion, OsMarker::Debian, { "3.1", "Debian-3_1r3" }, "3.1R3");
    r.Add("/etc/issue.linuxlogo.ascii", OsMarker::Debian, { "3.1", "Debian-3_1r3" }, "3.1R3");
    for (const QString n : { "4.0", "5.0", "6.0" })
    {
        r.Add(debianVersion, OsMarker::Debian, { n, debian + n }, n);
        r.Add(issue, OsMarker::Debian, { n, debian + n }, n);
    }
    // In debian_version the number must also occur with a dot, as in "9."; in issue the bare
    // number is already part of "Debian GNU/Linux 9", so the second text decides.
    for (const QString& n : Numbers(7, 10))
    {
        r.Add(debianVersion, OsMarker::Debian, { n + QLatin1Char('.'), debian + n }, n);
        r.Add(issue, OsMarker::Debian, { n, debian + n }, n);
    }
    r.Add("/etc/dsl-release", OsMarker::Debian, { "DSL" }, "");
    r.AddEach(redhat, OsMarker::Fedora, "Fedora", release, Numbers(7, 12));
    r.AddEach("/etc/fedora-release", OsMarker::Fedora, "Fedora", release, Numbers(13, 33));
    // These rows share the file and the text "Fedora" with the rows for 7 to 12; the release
    // number alone makes them Fedora Core.
    r.AddEach(redhat, OsMarker::FedoraCore, "Fedora", release, Numbers(2, 6));
    r.Add("/etc/gentoo-release", OsMarker::Gentoo, { "Gentoo" }, "");
    r.Add("/etc/LinuxSET-release", OsMarker::Linuxset,
        { "SUSE Linux Enterprise Server 10", "LinuxSET specific/" }, "10");
    r.Add("/etc/sysconfig/language", OsMarker::Linuxset,
        { "SUSE Linux Enterprise Server 10", "LinuxSET specific/" }, "10");
    // Tried before the version 10 row of the same file, as it comes later.
    r.Add("/etc/LinuxSET-release", OsMarker::Linuxset, { "LinuxSET", "release 7.1.3" }, "7.1.3");
    r.AddEach("/etc/mandriva-release", OsMarker::Mandriva, "Mandriva Linux", release,
        { "2007", "2009" });
    r.AddEach("/etc/SuSE-release", OsMarker::OpenSUSE, "openSUSE",
        "VERSION = ", { "11", "12", "13" });
    // The values are major versions only: "openSUSE Leap 15.2" contains "Leap 15" and gives "15".
    r.AddEach("/etc/os-release", OsMarker::OpenSUSELeap, "openSUSE", "Leap ", { "42", "15" });
    r.Add("/etc/pclinux-release", OsMarker::PCLinux, { "PCLinux" }, "");
    r.Add("/etc/redflag-release", OsMarker::RedFlagDCServer,
        { "Red Flag DC Server", "Release 5.0" }, "5");
    r.AddEach(redhat, OsMarker::RedHatEnterpriseLinux, "Red Hat Enterprise Linux", release,
        Numbers(3, 8));
    r.Add("/etc/rocks-release", OsMarker::Rocks, { "Rocks Release 4.1" }, "4.1");
    r.Add("/etc/slackware-release", OsMarker::Slackware, { "Slackware" }, "");
    // Case is ignored, so "SUSE" also occurs in openSUSE files; "Enterprise Server " and the
    // number tell the two apart.
    r.AddEach("/etc/SuSE-release", OsMarker::SUSELinuxEnterpriseServer, "SUSE",
        "Enterprise Server ", Numbers(9, 12));
    r.Add("/etc/os-release", OsMarker::SUSELinuxEnterpriseServer,
        { "SUSE", "Enterprise Server 15" }, "15");
    r.Add("/etc/turborlinux-release", OsMarker::Turbolinux, { "Turbolinux", "10" }, "10");
    r.Add("/etc/turborlinux-release", OsMarker::Turbolinux, { "Turbolinux", "11" }, "11");
    r.Add("/etc/os-release", OsMarker::HalcyonLinuxOS, { "Halcyon Linux OS", "VERSION=1" }, "1");
    r.Add("/etc/system-release", OsMarker::AmazonLinux, { "Amazon Linux", "2" }, "2");
    // QVector is implicitly shared, so returning the member does not copy the rows one by one.
    return r.rows;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
