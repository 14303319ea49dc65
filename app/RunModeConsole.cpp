/*
 * Prints translated messages on the console and wraps the session calls that prepare a
 * package-based run. PrintKey builds its text with KeyText and sends it through PrintLine, which
 * the wrappers rely on to report failures. The wrappers turn failures into return values, so the
 * calling mode decides how to end.
 */
#include "app/RunModeConsole.h"

#include "app/RunModeKeys.h"
#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "core/utils/ConsoleWriter.h"
#include "installclient/ComponentBaseInfo.h"
#include "installclient/IInstaller.h"

namespace TarvoInstaller {
namespace InstallClient {

QString KeyText(const char* key, const QStringList& arguments)
{
    QString text = Core::UserVisibleStringsBase::Translate(key);
    // One pass over all markers, so that a value holding "%2" is not taken for one.
    switch (arguments.size())
    {
    case 0:
        return text;
    case 1:
        return text.arg(arguments.at(0));
    default:
        // With "%1 in %2" and the values "a%2" and "b" this gives "a%2 in b"; two chained calls
        // would give "ab in b". Arguments after the second are not used.
        return text.arg(arguments.at(0), arguments.at(1));
    }
}

void PrintKey(const char* key, const QStringList& arguments)
{
    PrintLine(KeyText(key, arguments));
}

void PrintLine(const QString& text)
{
    Core::Utils::ConsoleWriter::Message(text, true);
}

QList<QStringList> ListingRows(const QList<ComponentBaseInfo>& entries)
{
    QList<QStringList> rows{ { QStringLiteral("ID"), QStringLiteral("Version"),
        QStringLiteral("Language"), QStringLiteral("Installed"), QStringLiteral("Name") } };
    for (const ComponentBaseInfo& entry : entries)
    {
        const Index index = entry.GetIndex();
        rows.append({ index.id, index.version.ToString(), index.language,
            entry.IsComponentInstalled() ? QStringLiteral("true") : QStringLiteral("false"),
            entry.GetComponentName() });
    }
    return rows;
}

// The result is returned unchanged after the message, so the caller can still tell the failures
// apart.
int LoadConfiguration(IInstaller& installer)
{
    const int result = installer.LoadConfigurationManifests();
    if (result == Core::ReturnCode::AdminRightsRequired)
        PrintKey(RunModeKeys::AdminRights);
    else if (result != Core::ReturnCode::Success)
        PrintKey(RunModeKeys::ConfigurationManifests);
    return result;
}

int ActivateProduct(IInstaller& installer, const QString& id, const QString& version,
    const QString& language, Core::InstallMode mode)
{
    constexpr int notFound = 3;
    try
    {
        return installer.SetActiveProduct(id, version, language, mode);
    }
    catch (const Core::CoreException& exception)
    {
        // The reason goes to the log alone; the caller sees the same result as for a product that
        // was not found.
        Core::Log::LogError(QStringLiteral("Product '%1' version '%2' cannot be looked up: %3")
                                .arg(id, version, exception.GetReason()));
        return notFound;
    }
}

bool LoadPackageOption(IInstaller& installer, bool given, const QString& path)
{
    // A missing option is no failure: there is simply nothing to load.
    if (!given)
        return true;
    Core::Log::LogMessage(
        QStringLiteral("Package path is set. Loading package from '%1'").arg(path));
    // Only CoreException becomes false; other exceptions pass through to the caller.
    try
    {
        installer.LoadPackage(path);
    }
    catch (const Core::CoreException&)
    {
        PrintKey(RunModeKeys::FailLoadPackage, { path });
        return false;
    }
    return true;
}

} // namespace InstallClient
} // namespace TarvoInstaller
