/*
 * Checks how a Linux distribution and its version are recognised from release files. WriteTree
 * lays out small /etc trees in a temporary folder and FixtureSystem detects over them, so the
 * results do not depend on the machine. Other tests look at the marker table, whose rows pair a
 * file path with a marker holding the texts to look for, and at single markers: widening a version
 * from the text of a file, turning a distribution into a name, and moving.
 */
#include "core/utils/GetOS.h"
#include "core/CoreException.h"
#include "core/utils/ReleaseFileMarkers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Utils;

namespace {

// Detects over a fixture tree instead of the machine's /etc.
class FixtureSystem : public OperatingSystemInfo
{
public:
    explicit FixtureSystem(const QString& root)
        : OperatingSystemInfo(root)
    {
    }
};

void WriteTree(const QTemporaryDir& root, const QMap<QString, QByteArray>& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
    {
        // The keys start with a slash and are appended to the root, so /etc/issue ends up inside
        // the temporary folder.
        const QString path = root.path() + it.key();
        // Creates the parent folders. A key such as /etc/gentoo-release/inner thus makes a folder
        // where detection expects a file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Closed at the end of each pass, so the content is on disk before detection reads it.
        QFile file(path);
        // A failed assertion leaves only this function, not the test that called it; the test goes
        // on with an incomplete tree.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

} // namespace

TEST(GetOSTest, DetectsFromReleaseFileFixtures)
{
    struct Row
    {
        const char* name;
        QMap<QString, QByteArray> files;
        QString family;
        // Taken as found in the text: 8.3.2011 at the end of a line keeps its line break, while a
        // carriage return is dropped. It is 0 if nothing matched and may be empty for a match
        // without a version.
        QString version;
        // Built from the family, the words Linux version and the version, so a family ending in
        // Linux shows that word twice. Without a match it is just Unknown.
        QString friendlyName;
    };
    const QByteArray bookwormOsRelease =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n";
    const QByteArray fedora20 = "Fedora release 20 (Heisenbug)\n";
    // Texts are searched for anywhere in a file, ignoring case and word ends, so the order of the
    // table decides between matches. The same Fedora release 20 line gives Fedora Core 2 when only
    // redhat-release holds it, but Fedora 20 once fedora-release is there too.
    const std::vector<Row> rows = {
        { "no release file", {}, "Unknown", "0", "Unknown" },
        { "Ubuntu through lsb-release after two files that match nothing",
            { { "/etc/debian_version", "bullseye/sid\n" },
                { "/etc/issue", "Ubuntu 20.04.1 LTS \\n \\l\n" },
                { "/etc/lsb-release",
                    "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=20.04\nDISTRIB_CODENAME=focal\n"
                    "DISTRIB_DESCRIPTION=\"Ubuntu 20.04.1 LTS\"\n" } },
            "Ubuntu", "20.04.1", "Ubuntu Linux version 20.04.1" },
        { "Ubuntu newer than the table",
            { { "/etc/lsb-release", "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=21.04\n" } }, "Unknown",
            "0", "Unknown" },
        { "CentOS widened", { { "/etc/redhat-release", "CentOS Linux release 7.9.2009 (Core)" } },
            "CentOS", "7.9.2009", "CentOS Linux version 7.9.2009" },
        { "CentOS word keeps its line break",
            { { "/etc/redhat-release", "CentOS Linux release 8.3.2011\n" } }, "CentOS",
            "8.3.2011\n", "CentOS Linux version 8.3.2011\n" },
        { "carriage returns are dropped",
            { { "/etc/redhat-release", "CentOS Linux release 8.3.2011\r\n" } }, "CentOS",
            "8.3.2011\n", "CentOS Linux version 8.3.2011\n" },
        { "Red Hat has no extended version",
            { { "/etc/redhat-release", "Red Hat Enterprise Linux release 8.3 (Ootpa)" } },
            "Red Hat Enterprise Linux", "8", "Red Hat Enterprise Linux Linux version 8" },
        { "later rows of a file are tried first", { { "/etc/redhat-release", fedora20 } },
            "Fedora Core", "2", "Fedora Core Linux version 2" },
        { "earlier file wins",
            { { "/etc/redhat-release", fedora20 }, { "/etc/fedora-release", fedora20 } }, "Fedora",
            "20", "Fedora Linux version 20" },
        { "case ignored, empty version",
            { { "/etc/gentoo-release", "gentoo base system release 2.7" } }, "Gentoo", "",
            "Gentoo Linux version " },
        { "text inside a longer word",
            { { "/etc/system-release", "Amazon Linux AMI release 2018.03" } }, "Amazon Linux", "2",
            "Amazon Linux Linux version 2" },
        { "bytes after NUL are not searched",
            { { "/etc/system-release", QByteArray("\0Amazon Linux 2", 15) } }, "Unknown", "0",
            "Unknown" },
        { "Turbolinux 10", { { "/etc/turborlinux-release", "Turbolinux Server 10" } }, "Turbolinux",
            "10", "Turbolinux Linux version 10" },
        { "openSUSE Leap",
            { { "/etc/os-release",
                "NAME=\"openSUSE Leap\"\nVERSION=\"15.2\"\nPRETTY_NAME=\"openSUSE Leap "
                "15.2\"\n" } },
            "OpenSUSE Leap", "15", "OpenSUSE Leap Linux version 15" },
        { "Debian 10 through issue",
            { { "/etc/debian_version", "10.13\n" },
                { "/etc/issue", "Debian GNU/Linux 10 \\n \\l\n" } },
            "Debian", "10", "Debian Linux version 10" },
        { "Debian 12 is not in the table",
            { { "/etc/debian_version", "12.11\n" },
                { "/etc/issue", "Debian GNU/Linux 12 \\n \\l\n\n" },
                { "/etc/os-release", bookwormOsRelease } },
            "Unknown", "0", "Unknown" },
        { "release file that is a folder", { { "/etc/gentoo-release/inner", "Gentoo" } }, "Unknown",
            "0", "Unknown" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row gets its own root, so files of one row cannot affect the next.
        QTemporaryDir root;
        WriteTree(root, row.files);
        const OsInfo info = FixtureSystem(root.path()).GetOsInfo();
        EXPECT_EQ(info.family, row.family);
        EXPECT_EQ(info.version, row.version);
        EXPECT_EQ(info.type, QStringLiteral("Linux"));
        EXPECT_EQ(info.friendlyName, row.friendlyName);
    }
}

TEST(GetOSTest, DetectingAgainReadsTheFilesAgain)
{
    QTemporaryDir root;
    WriteTree(root, { { "/etc/slackware-release", "Slackware 15.0" } });
    FixtureSystem system(root.path());
    EXPECT_EQ(system.GetOsInfo().family, QStringLiteral("Slackware"));
    // WriteTree only adds files, so the old one is removed by hand; otherwise both distributions
    // would be present.
    ASSERT_TRUE(QFile::remove(root.path() + "/etc/slackware-release"));
    WriteTree(root, { { "/etc/pclinux-release", "PCLinuxOS" } });
    // Detects afresh on the same object: the deleted file must no longer count and the new one
    // must be found.
    system.SetOperatingSystemInfo();
    EXPECT_EQ(system.GetOsInfo().family, QStringLiteral("PCLinux"));
}

TEST(GetOSTest, MarkerTableShape)
{
    const auto rows = ReleaseFileMarkers();
    // Stops the test if the size is wrong, because the checks further down read fixed rows up to
    // 103.
    ASSERT_EQ(rows.size(), 121);
    QStringList files;
    QSet<int> distributions;
    for (const auto& row : rows)
    {
        if (!files.contains(row.first))
            files.append(row.first);
        distributions.insert(row.second.GetDistribution());
        // One name for each of the 21 distributions and one for None.
        EXPECT_EQ(row.second.GetNameTable().size(), 22);
        EXPECT_FALSE(row.second.GetTexts().isEmpty());
    }
    std::sort(files.begin(), files.end());
    // Capitals sort before small letters, which puts LinuxSET and SuSE first.
    EXPECT_EQ(files,
        (QStringList{ "/etc/LinuxSET-release", "/etc/SuSE-release", "/etc/asianux-release",
            "/etc/caos-release", "/etc/debian_version", "/etc/dsl-release", "/etc/fedora-release",
            "/etc/gentoo-release", "/etc/issue", "/etc/issue.linuxlogo.ascii", "/etc/lsb-release",
            "/etc/mandriva-release", "/etc/os-release", "/etc/pclinux-release",
            "/etc/redflag-release", "/etc/redhat-release", "/etc/rocks-release",
            "/etc/slackware-release", "/etc/sysconfig/language", "/etc/system-release",
            "/etc/turborlinux-release" }));
    EXPECT_EQ(distributions.size(), 21);
    EXPECT_FALSE(distributions.contains(OsMarker::None));
    // Spot checks of literal rows.
    EXPECT_EQ(rows[3].second.GetTexts(), (QStringList{ "Caos NSA release 1.0", "" }));
    // These checks fix the position as well as the content, so a row inserted further up shifts
    // the indexes and makes them fail.
    EXPECT_EQ(rows[50].second.GetTexts(), (QStringList{ "7.", "Debian GNU/Linux 7" }));
    EXPECT_EQ(rows[51].second.GetTexts(), (QStringList{ "7", "Debian GNU/Linux 7" }));
    EXPECT_EQ(rows[39].second.GetVersion(), QStringLiteral("20.10"));
    EXPECT_EQ(rows[103].second.GetVersion(), QStringLiteral("5"));
}

TEST(GetOSTest, ExtendedVersion)
{
    struct Row
    {
        OsMarker::os distribution;
        QString version;
        QString text;
        // The expected return value. It tells whether the text held a fitting version, not whether
        // the version changed: Ubuntu 18.04 LTS gives true and leaves 18.04 as it is.
        bool widened;
        QString result;
    };
    // CentOS 6 is not widened by a text that names 5.11. Ubuntu needs the description line, so a
    // DISTRIB_RELEASE of 18.04 alone gives false. Debian 10 stays 10 even though the text says
    // 10.1.
    const std::vector<Row> rows = {
        { OsMarker::CentOS, "7", "CentOS Linux release 7.9.2009 (Core)", true, "7.9.2009" },
        { OsMarker::CentOS, "5", "CentOS release 5.11 (Final)", true, "5.11" },
        { OsMarker::CentOS, "6", "CentOS release 5.11 (Final)", false, "6" },
        { OsMarker::Ubuntu, "18.04",
            "DISTRIB_ID=Ubuntu\nDISTRIB_DESCRIPTION=\"Ubuntu 18.04.5 LTS\"\n", true, "18.04.5" },
        { OsMarker::Ubuntu, "18.04", "DISTRIB_DESCRIPTION=\"Ubuntu 18.04 LTS\"", true, "18.04" },
        { OsMarker::Ubuntu, "18.04", "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=18.04\n", false, "18.04" },
        { OsMarker::Debian, "10", "Debian GNU/Linux 10.1", false, "10" },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text.toStdString());
        OsMarker marker({ "x" }, row.distribution, row.version);
        // A separate copy, so the last check can show that the call leaves the text it was given
        // unchanged.
        QString text = row.text;
        EXPECT_EQ(marker.DetectExtendedVersion(text), row.widened);
        EXPECT_EQ(marker.GetVersion(), row.result);
        EXPECT_EQ(text, row.text);
    }
}

TEST(GetOSTest, DisplayNames)
{
    EXPECT_EQ(OsMarker({ "x" }, OsMarker::None, "").GetDisplayName(), QStringLiteral("None"));
    EXPECT_EQ(OsMarker({ "x" }, OsMarker::Linuxset, "").GetDisplayName(),
        QStringLiteral("Linuxset"));
    EXPECT_EQ(OsMarker({ "x" }, OsMarker::OpenSUSE, "").GetDisplayName(),
        QStringLiteral("OpenSUSE"));
    try
    {
        // The value 22 has no name in the table, and asking for one throws instead of returning an
        // empty text.
        OsMarker({ "x" }, static_cast<OsMarker::os>(22), "").GetDisplayName();
        FAIL() << "no exception";
    }
    catch (const Core::CoreException& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral(
                "'22' is missing in enum mapping table. Conversion to string is failed."));
    }
    OsMarker source({ "a", "b" }, OsMarker::Rocks, "4.1");
    // The source is read after the move on purpose: a move must empty its texts and names and
    // leave a null version, whereas a copy would leave them all in place.
    const OsMarker moved(std::move(source));
    EXPECT_EQ(moved.GetTexts(), (QStringList{ "a", "b" }));
    EXPECT_TRUE(source.GetTexts().isEmpty());
    EXPECT_TRUE(source.GetNameTable().isEmpty());
    EXPECT_TRUE(source.GetVersion().isNull());
}
