// The licence text of the active product, the errors kept for the user, the links and
// the installer version.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/InstallerManifest.h"
#include "installclient/SessionTexts.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/product/Product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace TarvoInstaller {
namespace InstallClient {

// Finds the active product's licence file, reads or copies it, and supplies the error texts, links
// and installer version shown to the user. GetEULAText and SaveEulaAs both get their path from
// GetEulaFilename, which throws InvalidOperationException when there is no active product or it
// has no manifest. The path depends on the component graph: variables in the name are rendered
// only once a graph with a root exists, and before that the name is returned as the manifest gives
// it.
QString Installer::GetEulaFilename() const
{
    if (!activeProduct)
        throw Core::InvalidOperationException(QString::fromLatin1(SessionTexts::eulaNullProduct));
    const DataModel::UnifiedPackageManifest* manifest = activeProduct->GetProductManifest();
    if (!manifest)
        throw Core::InvalidOperationException(QString::fromLatin1(SessionTexts::eulaNullManifest));
    const QString name =
        manifest->GetDisplay().GetCurrentLocalizedResource().GetLicenseText().GetFileName();
    const ComponentGraph* graph = activeProduct->GetGraph();
    if (!graph || !graph->root)
        return name;
    return MetaVariables::Render(name, *graph->root->data.metaVariables);
}

const QString& Installer::GetEULAText()
{
    // Has to come first: it throws without a product or manifest, which the next line dereferences
    // unchecked.
    const QString path = GetEulaFilename();
    const QString productId = activeProduct->GetProductManifest()->GetId();
    // Emptied before reading, so a file that cannot be opened yields an empty text and not that of
    // an earlier product. The returned reference points into this member and changes with the next
    // call.
    eulaText = qMakePair(productId, QString());
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::eulaReading).arg(productId, path));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
    {
        eulaText.second = QTextStream(&file).readAll();
        Core::Log::LogMessage(QString::fromLatin1(SessionTexts::eulaRead).arg(productId));
    }
    else
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::eulaCannotOpen).arg(path));
    }
    return eulaText.second;
}

// Returns false when the source is not a file or the copy fails; a missing product or manifest
// still throws.
bool Installer::SaveEulaAs(const QString& target) const
{
    const QString source = GetEulaFilename();
    if (!QFileInfo(source).isFile())
    {
        Core::Log::LogMessage(QString::fromLatin1(SessionTexts::eulaAbsent), source.toStdString());
        return false;
    }
    // Copying a file onto itself is skipped and counts as saved. The paths are compared as text,
    // so two spellings of one file go through the copy.
    if (source == target)
    {
        Core::Log::LogMessage(QString::fromLatin1(SessionTexts::eulaSaved), target.toStdString());
        return true;
    }
    // For a target out/docs/eula.txt this is out/docs, created with its missing parents. If that
    // fails, opening the output below reports the error.
    const QString folder = QFileInfo(target).path();
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    // A new file renamed over the target: a failed copy leaves the earlier file in place.
    QFile input(source);
    QSaveFile output(target);
    QFileDevice::FileError error = QFileDevice::NoError;
    // Each step runs only if the one before succeeded, so commit is reached only after a complete
    // write. CopyError stands in when the output reports no error of its own; otherwise the check
    // below would take the failure for success.
    if (!input.open(QIODevice::ReadOnly))
        error = input.error();
    else if (!output.open(QIODevice::WriteOnly) || output.write(input.readAll()) < 0
        || !output.commit())
        error = output.error() == QFileDevice::NoError ? QFileDevice::CopyError : output.error();
    if (error != QFileDevice::NoError)
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::eulaSaveFailed),
            source.toStdString(), target.toStdString(), int(error));
        return false;
    }
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::eulaSaved), target.toStdString());
    return true;
}

QStringList Installer::GetUserInterfaceErrors() const
{
    const QStringList errors = Core::Log::GetUserInterfaceErrors();
    // The caller gets at least one message, a generic one when nothing specific was logged.
    if (errors.isEmpty())
        return { QString::fromLatin1(SessionTexts::genericFailure) };
    return errors;
}

const QUrl& Installer::GetInstallationGuideLink() const
{
    return installationGuideLink;
}

const QUrl& Installer::GetGeneralDeveloperForumPage() const
{
    return generalDeveloperForumPage;
}

Core::Version Installer::GetInstallerVersion()
{
    // Without a manifest the result is a default-constructed version and a warning, not an
    // exception.
    if (!installerManifest)
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::noInstallerVersion));
        return Core::Version();
    }
    return installerManifest->GetVersion();
}

} // namespace InstallClient
} // namespace TarvoInstaller
