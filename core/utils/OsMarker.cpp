/*
 * Tests the text of a release file against one table row and supplies the row's version and
 * display name. Matches only reads the row, while DetectExtendedVersion may replace its version,
 * which GetVersion then returns. Each row carries its own copy of the name table, which
 * GetDisplayName uses to get from the enumerator back to the text.
 */
#include "core/utils/OsMarker.h"

#include "core/Core.h"

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

QHash<QString, OsMarker::os> MakeNameTable()
{
    QHash<QString, OsMarker::os> table;
    // One entry for each of the 22 enumerators. A new enumerator needs its line here too, or
    // GetDisplayName has no name to find.
    table.reserve(22);
    table.insert(QStringLiteral("None"), OsMarker::None);
    table.insert(QStringLiteral("Asianux"), OsMarker::Asianux);
    table.insert(QStringLiteral("CAOS"), OsMarker::CAOS);
    table.insert(QStringLiteral("CentOS"), OsMarker::CentOS);
    table.insert(QStringLiteral("Ubuntu"), OsMarker::Ubuntu);
    table.insert(QStringLiteral("Debian"), OsMarker::Debian);
    table.insert(QStringLiteral("Fedora"), OsMarker::Fedora);
    table.insert(QStringLiteral("Fedora Core"), OsMarker::FedoraCore);
    table.insert(QStringLiteral("Gentoo"), OsMarker::Gentoo);
    table.insert(QStringLiteral("Linuxset"), OsMarker::Linuxset);
    table.insert(QStringLiteral("Mandriva"), OsMarker::Mandriva);
    table.insert(QStringLiteral("OpenSUSE"), OsMarker::OpenSUSE);
    table.insert(QStringLiteral("OpenSUSE Leap"), OsMarker::OpenSUSELeap);
    table.insert(QStringLiteral("PCLinux"), OsMarker::PCLinux);
    table.insert(QStringLiteral("Red Flag DC Server"), OsMarker::RedFlagDCServer);
    table.insert(QStringLiteral("Red Hat Enterprise Linux"), OsMarker::RedHatEnterpriseLinux);
    table.insert(QStringLiteral("Rocks"), OsMarker::Rocks);
    table.insert(QStringLiteral("Slackware"), OsMarker::Slackware);
    table.insert(QStringLiteral("SUSE Linux Enterprise Server"),
        OsMarker::SUSELinuxEnterpriseServer);
    table.insert(QStringLiteral("Turbolinux"), OsMarker::Turbolinux);
    table.insert(QStringLiteral("Halcyon Linux OS"), OsMarker::HalcyonLinuxOS);
    table.insert(QStringLiteral("Amazon Linux"), OsMarker::AmazonLinux);
    return table;
}

// The first space-separated word that begins with prefix (case-sensitive).
bool FirstWordStartingWith(const QString& text, const QString& prefix, QString& word)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& candidate : words)
    {
        if (candidate.startsWith(prefix, Qt::CaseSensitive))
        {
            word = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

OsMarker::OsMarker(const QStringList& texts, const os& distribution, const QString& version)
    : texts(texts)
    , distribution(distribution)
    , nameTable(MakeNameTable())
    , version(version)
{
}

bool OsMarker::Matches(const QString& fileText) const
{
    // One absent text rejects the row; an empty list rejects nothing and so matches any file.
    for (const QString& text : texts)
    {
        if (!fileText.contains(text, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool OsMarker::DetectExtendedVersion(QString& fileText)
{
    QString source;
    if (distribution == CentOS)
    {
        // With version "7", the text "CentOS Linux release 7.9.2009 (Core)" yields "7.9.2009".
        source = fileText;
    }
    else if (distribution == Ubuntu)
    {
        // Starting at the description skips the DISTRIB_RELEASE value when it stands earlier in
        // the file. With version "18.04", the line DISTRIB_DESCRIPTION="Ubuntu 18.04.5 LTS" yields
        // "18.04.5".
        const int key = fileText.lastIndexOf(QLatin1String("DISTRIB_DESCRIPTION="));
        source = key < 0 ? fileText : fileText.mid(key);
        // A description that ends with the version would otherwise leave its closing quotation
        // mark on the word.
        source.remove(QLatin1Char('"'));
    }
    else
    {
        return false;
    }

    // The current version serves as the prefix, so it stays as it was when no word begins with it.
    QString word;
    if (!FirstWordStartingWith(source, version, word))
        return false;
    version = word;
    return true;
}

QString OsMarker::GetDisplayName() const
{
    return Core::EnumToString<os>(distribution, nameTable);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
