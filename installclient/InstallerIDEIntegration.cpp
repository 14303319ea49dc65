// IDE integration choices of the active product's package: the worker recomputes what the
// selection asks for, the session answers the front ends and stores their choices.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "datamodel/Helpers.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/StateManifest.h"
#include "installclient/SessionRequestTexts.h"
#include "installclient/WorkerRequest_p.h"
#include "installclient/graph/IDEIntegrationDataFilter.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"

#include <QDateTime>
#include <QMap>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// The session offers Eclipse integration only.
const QList<IDEType> offeredIDETypes{ IDEType::Eclipse };

// Keeps the order and any duplicates of the input; an empty list gives an empty list.
QList<Core::Version> ToVersions(const QStringList& texts)
{
    QList<Core::Version> versions;
    for (const QString& text : texts)
        versions.append(Core::Version(text));
    return versions;
}

// Works on a copy, because QString::remove changes the string in place. A text made of the prefix
// followed by 2019 becomes 2019, and a text without the prefix comes back as it was.
QString YearOf(const QString& supported)
{
    QString year = supported;
    return year.remove(QLatin1String(Texts::visualStudioPrefix), Qt::CaseSensitive);
}

} // namespace

// Shared guard of the methods below: it throws when there is no active product or the product has
// no package, so callers can use the result without a null test. The package is not handed over to
// the caller.
Package* Installer::RequireActivePackage() const
{
    if (!activeProduct || !activeProduct->GetPackage())
        throw Core::InvalidOperationException(QString::fromLatin1(Texts::packageNotInitialized));
    return activeProduct->GetPackage();
}

// Starts the recalculation in the worker and returns without waiting for it; ideIntegrationUpdated
// tells when the result is there. If another worker request is pending, the call is dropped with a
// warning and that signal does not follow for it.
void Installer::UpdateIDEIntegrationAfterComponentSelection()
{
    // The flag is the one SetInstallationLocation uses, so a change of the installation directory
    // and this update cannot be under way together.
    WorkerRequest request(workerRequestPending);
    if (!request.Taken())
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::skipIDEIntegrationUpdate));
        return;
    }
    if (!activeProduct || !activeProduct->GetGraph() || !activeProduct->GetPackage())
        throw Core::InvalidOperationException(QString::fromLatin1(Texts::noGraphOrPackage));
    // Marked as sent only after the checks and just before the signal goes out. From then on
    // ProcessUpdateIDEIntegrationResults clears the flag.
    request.Sent();
    emit SetIDEIntegrationAfterComponentSelection(activeProduct->GetGraph(), installMode,
        activeProduct->GetPackage());
}

// Runs in the session when the worker reports back. The flag is cleared before the signal, so a
// slot that reacts to it can start the next worker request straight away.
void Installer::ProcessUpdateIDEIntegrationResults()
{
    workerRequestPending.exchange(false);
    emit ideIntegrationUpdated();
}

// Searches the graph, not the package, and so needs an active product whose graph is loaded. Only
// types listed in offeredIDETypes are passed to the search.
QList<IDEType> Installer::GetAvailableIDETypes() const
{
    if (!activeProduct || !activeProduct->GetGraph())
        throw Core::InvalidOperationException(QString::fromLatin1(Texts::graphNotInitialized));
    return SearchIDEsToIntegrate(activeProduct->GetGraph(), offeredIDETypes);
}

// Each case returns, so the code after the switch is reached only by a value without a case. That
// is logged with its number and answered with a null string instead of an exception.
QString Installer::GetIDEName(IDEType type) const
{
    switch (type)
    {
    case IDEType::Eclipse:
        return Core::UserVisibleStringsBase::Translate(Texts::ideNameEclipse);
    case IDEType::VisualStudio:
        return Core::UserVisibleStringsBase::Translate(Texts::ideNameVisualStudio);
    case IDEType::VisualStudioBuildTools:
        return Core::UserVisibleStringsBase::Translate(Texts::ideNameBuildTools);
    case IDEType::Xcode:
        return Core::UserVisibleStringsBase::Translate(Texts::ideNameXcode);
    }
    Core::Log::LogError(
        QString::fromLatin1(Texts::ideNameUndefined).arg(static_cast<qint32>(type)));
    return QString();
}

QString Installer::GetVisualStudioName(const QString& version) const
{
    return Core::UserVisibleStringsBase::Translate(Texts::ideNameVisualStudioVersion).arg(version);
}

QString Installer::GetVisualStudioBuildToolsName(const QString& version) const
{
    return Core::UserVisibleStringsBase::Translate(Texts::ideNameBuildToolsVersion).arg(version);
}

// The package keeps these versions as text, hence the conversion; the incomplete and disabled ones
// already come as Version objects.
QList<Core::Version> Installer::GetCompleteVisualStudioVersions() const
{
    return ToVersions(RequireActivePackage()->GetAvailableVisualStudioVersions());
}

QList<Core::Version> Installer::GetIncompleteVisualStudioVersions() const
{
    return RequireActivePackage()->GetIncompleteVisualStudioVersions();
}

QList<Core::Version> Installer::GetMissingVisualStudioVersions() const
{
    return RequireActivePackage()->GetDisabledVisualStudioVersions();
}

bool Installer::IsVisualStudioVersionSelected(const Core::Version& version) const
{
    return RequireActivePackage()->IsVisualStudioVersionSelected(version.ToString());
}

// The package identifies a version by its text form, as in IsVisualStudioVersionSelected. The
// change signal is sent on every call, even when the selection was already as requested.
void Installer::SetVisualStudioVersionSelected(const Core::Version& version, bool selected)
{
    RequireActivePackage()->SetVisualStudioVersionSelected(version.ToString(), selected);
    emit selectedVisualStudioVersionsChanged();
}

QList<Core::Version> Installer::GetCompleteVisualStudioBuildToolsVersions() const
{
    return ToVersions(RequireActivePackage()->GetAvailableVisualStudioBuildToolsVersions());
}

bool Installer::IsVisualStudioBuildToolsVersionSelected(const Core::Version& version) const
{
    return RequireActivePackage()->IsVisualStudioBuildToolsVersionSelected(version.ToString());
}

void Installer::SetVisualStudioBuildToolsVersionSelected(const Core::Version& version,
    bool selected)
{
    RequireActivePackage()->SetVisualStudioBuildToolsVersionSelected(version.ToString(), selected);
    emit selectedVisualStudioBuildToolsVersionsChanged();
}

QList<Core::VersionRange> Installer::GetSupportedEclipseVersions() const
{
    return RequireActivePackage()->GetSupportedEclipseVersions();
}

QString Installer::GetEclipsePath() const
{
    return RequireActivePackage()->GetEclipsePath(true);
}

// Answers with exactly one of three signals: processed when the path is already set, changed when
// the package accepts it, rejected with the package's message otherwise. A front end waiting for
// an answer thus gets one even if nothing changed.
void Installer::SetEclipsePath(const QString& path)
{
    Package* package = RequireActivePackage();
    if (path == GetEclipsePath())
    {
        emit eclipsePathProcessed();
        return;
    }
    QString message;
    if (package->SetEclipsePath(path, message, true))
        emit eclipsePathChanged();
    else
        emit eclipsePathRejected(message);
}

DataModel::EclipseSource Installer::GetEclipseSource() const
{
    return RequireActivePackage()->GetEclipseSource();
}

// An unchanged source is dropped without a signal, so a front end that writes back the value it
// was just told does not cause a loop.
void Installer::SetEclipseSource(const DataModel::EclipseSource& source)
{
    Package* package = RequireActivePackage();
    if (source == GetEclipseSource())
        return;
    package->SetEclipseSelection(source);
    emit eclipseSourceChanged();
}

bool Installer::IsEmbeddedEclipseAvailable() const
{
    return RequireActivePackage()->IsEmbeddedEclipseAvailable();
}

QList<Core::VersionRange> Installer::GetSupportedXCodeVersions() const
{
    return RequireActivePackage()->GetSupportedXcodeVersions();
}

QString Installer::GetXCodePath() const
{
    return RequireActivePackage()->GetXcodePath();
}

// Unlike SetEclipsePath, setting the current path again ends silently; only a real change or a
// rejection is signalled.
void Installer::SetXCodePath(const QString& path)
{
    Package* package = RequireActivePackage();
    if (path == GetXCodePath())
        return;
    QString message;
    if (package->SetXcodePath(path, message))
        emit xcodePathChanged();
    else
        emit xcodePathRejected(message);
}

DataModel::XCodeSource Installer::GetXCodeSource() const
{
    return RequireActivePackage()->GetXcodeSource();
}

void Installer::SetXCodeSource(const DataModel::XCodeSource& source)
{
    Package* package = RequireActivePackage();
    if (source == GetXCodeSource())
        return;
    package->SetXcodeSelection(source);
    emit xcodeSourceChanged();
}

// Proposes a default Eclipse path taken from products already installed. It goes through the pool,
// keeps the newest usable path for each product line, and prefers the line of the active product.
// The result goes into a meta variable and leaves the package's own Eclipse path alone. If a
// precondition is missing or nothing is found, the variable is not touched.
void Installer::FetchLatestEclipsePath()
{
    // Only a fresh installation gets a proposal, and missing objects mean no proposal here, not an
    // exception as in RequireActivePackage.
    if (installMode != Core::InstallMode::Install || !activeProduct || !activeProduct->GetPackage()
        || !productsPool || !metaVariablesManager)
        return;
    DataModel::PackageManifest* activeManifest = activeProduct->GetPackage()->GetManifest();
    const QString line = activeManifest ? activeManifest->GetProductLineId() : QString();
    if (line.isEmpty())
        return;

    // Product line id -> (install date, Eclipse path) of its latest installation.
    QMap<QString, QPair<QDateTime, QString>> latest;
    // Returning from the lambda skips just this product; the traversal goes on with the next. The
    // state manifest is required because it holds both the settings and the install date.
    productsPool->Traverse([&latest](Product* product) {
        Package* package = product->GetPackage();
        if (!product->GetIsInstalled() || !package || !package->GetManifest()
            || !package->GetStateManifest())
            return;
        const DataModel::StateManifest* state = package->GetStateManifest();
        const QHash<QString, QString> settings = state->GetSettings();
        const QString path = settings.value(Core::eclipsePathVariableName());
        const DataModel::EclipseSource source = DataModel::StringToEclipseSource(
            settings.value(Core::eclipseUserSelectionVariableName()));
        // An installation made without Eclipse integration, or without a recorded path, has
        // nothing to propose, however recent it is.
        if (source == DataModel::EclipseSource::None || path.isEmpty())
            return;
        const QString productLine = package->GetManifest()->GetProductLineId();
        // Only a strictly later date replaces an entry. With installations of one line from 2021,
        // 2023 and 2022, in that order, the 2023 path replaces the first and then stays; with
        // equal dates, the one met first is kept.
        auto found = latest.find(productLine);
        if (found == latest.end())
            latest.insert(productLine, qMakePair(state->GetInstallDate(), path));
        else if (found->first < state->GetInstallDate())
            *found = qMakePair(state->GetInstallDate(), path);
    });
    if (latest.isEmpty())
        return;
    // If the active line has no entry, the first one in the map is taken. QMap sorts by key, so
    // that is the smallest product line id, not the newest installation: with b from 2023 and a
    // from 2020, the path of a is proposed.
    const QString proposed =
        latest.contains(line) ? latest.value(line).second : latest.first().second;
    metaVariablesManager->SetVariable(Core::eclipseDefaultCustomPathVariableName(), proposed);
}

// Writes the chosen IDEs between a head and a tail line. Both are written even if nothing is
// selected, so the list is then visibly empty; a null package writes nothing at all.
void DumpIDEToUserLogFile(Package* package)
{
    if (!package)
        return;
    auto write = [](const QString& line) { Core::Log::LogUserMessage(line); };
    write(QString::fromLatin1(Texts::ideListHead));
    if (package->GetXcodeSource() != DataModel::XCodeSource::None)
        write(QString::fromLatin1(Texts::ideListXcode).arg(package->GetXcodePath()));
    if (package->GetEclipseSource() != DataModel::EclipseSource::None)
        write(QString::fromLatin1(Texts::ideListEclipse).arg(package->GetEclipsePath(false)));
    // Goes through the supported versions and asks the package about each, so the lines follow the
    // order of the supported list. The package is asked with the text left after YearOf has taken
    // off the prefix.
    for (const QString& supported : Core::visualStudioVersionsSupported())
        if (package->IsVisualStudioVersionSelected(YearOf(supported)))
            write(QString::fromLatin1(Texts::ideListVisualStudio).arg(YearOf(supported)));
    for (const QString& supported : Core::vsBuildToolsVersionsSupported())
        if (package->IsVisualStudioBuildToolsVersionSelected(YearOf(supported)))
            write(QString::fromLatin1(Texts::ideListBuildTools).arg(YearOf(supported)));
    write(QString::fromLatin1(Texts::ideListTail));
}

} // namespace InstallClient
} // namespace TarvoInstaller
