// Operations of the session that are not available yet. Each throws
// Core::InvalidOperationException; they leave this file as they are implemented.
// GetProductsBaseInfo and GetComponentsBaseInfo come with the ComponentBaseInfo type.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/Log.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// No caller gets a made-up value from a method that ends in this call: control leaves only through
// the exception. The [[noreturn]] mark is also what lets the value-returning methods below stand
// without a return statement, so it must stay as long as one of them relies on this helper.
[[noreturn]] void Unavailable(const char* operation)
{
    // The name replaces %1, so "GetIDEName" gives "<Installer>: GetIDEName is not available." The
    // names are plain literals read as Latin-1, and each is typed by hand to match its method.
    throw Core::InvalidOperationException(
        QStringLiteral("<Installer>: %1 is not available.").arg(QLatin1String(operation)));
}

// A slot must not throw into the event loop: it only reports that it did nothing.
void UnavailableSlot(const char* operation)
{
    // Control comes back to the slot after the warning, and the slot then returns normally.
    // Whoever emitted the signal gets no sign that nothing was done; the log line is the only
    // trace.
    Core::Log::LogWarning(
        QStringLiteral("<Installer>: %1 is not available.").arg(QLatin1String(operation)));
}

} // namespace

// Views of products and components

std::unique_ptr<ProductUIModel> Installer::CreateProductModel(Product*, bool) const
{
    Unavailable("CreateProductModel");
}

std::unique_ptr<ProductUIModel> Installer::GetActiveProductModel() const
{
    Unavailable("GetActiveProductModel");
}

// Throwing keeps "cannot tell" apart from an empty list, which a caller would read as no installed
// products.
QList<std::shared_ptr<ProductUIModel>> Installer::GetInstalledProducts() const
{
    Unavailable("GetInstalledProducts");
}

QString Installer::GetProductLocation(ProductUIModel*) const
{
    Unavailable("GetProductLocation");
}

// A plain false would be taken as a real answer, so the question is refused by exception instead.
// The same holds for the other yes-or-no queries here.
bool Installer::IsActiveProductSet() const
{
    Unavailable("IsActiveProductSet");
}

bool Installer::IsComponentInstalled(ComponentUIModel*) const
{
    Unavailable("IsComponentInstalled");
}

bool Installer::IsComponentSelected(ComponentUIModel*) const
{
    Unavailable("IsComponentSelected");
}

bool Installer::IsTopLevelVisibleComponent(ComponentUIModel*,
    const QVector<DataModel::DependencyType>&) const
{
    Unavailable("IsTopLevelVisibleComponent");
}

bool Installer::IsComponentDisabled(ComponentUIModel*) const
{
    Unavailable("IsComponentDisabled");
}

QString Installer::GetComponentDisabledReasonBrief(ComponentUIModel*) const
{
    Unavailable("GetComponentDisabledReasonBrief");
}

QString Installer::GetComponentDisabledReasonFull(ComponentUIModel*) const
{
    Unavailable("GetComponentDisabledReasonFull");
}

QStringList Installer::GetUpgradedVersions(const Index&) const
{
    Unavailable("GetUpgradedVersions");
}

// Prerequisites

void Installer::CheckPrerequisites(DataModel::PreRequisiteSequence)
{
    Unavailable("CheckPrerequisites");
}

void Installer::CheckPrerequisitesAfterComponentSelection()
{
    Unavailable("CheckPrerequisitesAfterComponentSelection");
}

// No signal is emitted from this body, so the caller learns the outcome from the exception alone.
void Installer::CheckPrerequisitesBeforeInstall()
{
    Unavailable("CheckPrerequisitesBeforeInstall");
}

void Installer::CheckPrerequisitesAfterLoading()
{
    Unavailable("CheckPrerequisitesAfterLoading");
}

// The result is a reference, yet no list has to exist behind it, because the call never returns.
const QList<PreRequisiteManager::PreRequisiteResult>& Installer::GetCriticalPrerequisites() const
{
    Unavailable("GetCriticalPrerequisites");
}

const QList<PreRequisiteManager::PreRequisiteResult>& Installer::GetWarningPrerequisites() const
{
    Unavailable("GetWarningPrerequisites");
}

QList<PreRequisiteManager::PreRequisiteResult> Installer::GetPrerequisitesForActiveProduct(
    DataModel::PreRequisiteType) const
{
    Unavailable("GetPrerequisitesForActiveProduct");
}

QList<PreRequisiteManager::PreRequisiteResult>
Installer::GetPrerequisitesForSequence(DataModel::PreRequisiteSequence,
    DataModel::PreRequisiteType) const
{
    Unavailable("GetPrerequisitesForSequence");
}

// Installation, download and cache locations

QString Installer::GetActiveProductInstallationLocation() const
{
    // StartStrategy asks for this location while it writes its log lines. An exception at that
    // point leaves StartStrategy before the strategy is moved to the worker thread.
    Unavailable("GetActiveProductInstallationLocation");
}

QString Installer::GetActiveProductDownloadLocation() const
{
    Unavailable("GetActiveProductDownloadLocation");
}

// The path is dropped and nothing is stored, so a caller must not go on as if the location had
// changed.
void Installer::SetInstallationLocation(const QString&)
{
    Unavailable("SetInstallationLocation");
}

bool Installer::IsInstallationDirectoryLocked() const
{
    Unavailable("IsInstallationDirectoryLocked");
}

// StartStrategy renders this value for the last setter it calls on the strategy. A throw there
// means the strategy is neither marked as used nor queued for execution.
QString Installer::GetDownloadLocation() const
{
    Unavailable("GetDownloadLocation");
}

void Installer::SetDownloadLocation(const QString&)
{
    Unavailable("SetDownloadLocation");
}

bool Installer::IsDownloadCacheLocationLocked() const
{
    Unavailable("IsDownloadCacheLocationLocked");
}

// StartStrategy, PrepareSizeFilter and ProtectDirectories all ask for this path. In
// PrepareSizeFilter a throw comes before the new filter is assigned, so sizeFilter stays empty if
// it was empty before.
QString Installer::GetDownloadCacheLocation() const
{
    Unavailable("GetDownloadCacheLocation");
}

// Both overloads report the same name, so the message does not tell whether the call came with a
// path or without one.
void Installer::SetDownloadCacheLocation()
{
    Unavailable("SetDownloadCacheLocation");
}

// The bool result is never produced: a refusal arrives as an exception, not as false.
bool Installer::SetDownloadCacheLocation(const QString&)
{
    Unavailable("SetDownloadCacheLocation");
}

// Component selection and sizes

void Installer::SelectComponent(const Index&, const QList<Index>&)
{
    Unavailable("SelectComponent");
}

void Installer::SelectAllComponents()
{
    Unavailable("SelectAllComponents");
}

// The second list is an output parameter; it is left exactly as the caller passed it.
bool Installer::SelectComponentsByList(const QList<QString>&, QList<QString>&)
{
    Unavailable("SelectComponentsByList");
}

void Installer::DeselectComponent(const Index&)
{
    Unavailable("DeselectComponent");
}

void Installer::TryToDeselectComponent(const Index&, const QList<Index>&)
{
    Unavailable("TryToDeselectComponent");
}

int64_t Installer::GetDownloadTotalSizeEstimationInBytes() const
{
    Unavailable("GetDownloadTotalSizeEstimationInBytes");
}

// The unit matters to the callers: CalculateARPData adds this value to other byte counts before it
// divides the sum by 1024.
int64_t Installer::GetInstallationSizeInBytes() const
{
    Unavailable("GetInstallationSizeInBytes");
}

ComponentInclusiveSizes Installer::FetchComponentInclusiveSizes() const
{
    Unavailable("FetchComponentInclusiveSizes");
}

// IDE integration choices

void Installer::UpdateIDEIntegrationAfterComponentSelection()
{
    Unavailable("UpdateIDEIntegrationAfterComponentSelection");
}

QList<IDEType> Installer::GetAvailableIDETypes() const
{
    Unavailable("GetAvailableIDETypes");
}

QString Installer::GetIDEName(IDEType) const
{
    Unavailable("GetIDEName");
}

QString Installer::GetVisualStudioName(const QString&) const
{
    Unavailable("GetVisualStudioName");
}

QString Installer::GetVisualStudioBuildToolsName(const QString&) const
{
    Unavailable("GetVisualStudioBuildToolsName");
}

QList<Core::Version> Installer::GetCompleteVisualStudioVersions() const
{
    Unavailable("GetCompleteVisualStudioVersions");
}

QList<Core::Version> Installer::GetIncompleteVisualStudioVersions() const
{
    Unavailable("GetIncompleteVisualStudioVersions");
}

QList<Core::Version> Installer::GetMissingVisualStudioVersions() const
{
    Unavailable("GetMissingVisualStudioVersions");
}

bool Installer::IsVisualStudioVersionSelected(const Core::Version&) const
{
    Unavailable("IsVisualStudioVersionSelected");
}

// Neither the version nor the flag is kept, so a choice made through this call has no later
// effect.
void Installer::SetVisualStudioVersionSelected(const Core::Version&, bool)
{
    Unavailable("SetVisualStudioVersionSelected");
}

QList<Core::Version> Installer::GetCompleteVisualStudioBuildToolsVersions() const
{
    Unavailable("GetCompleteVisualStudioBuildToolsVersions");
}

bool Installer::IsVisualStudioBuildToolsVersionSelected(const Core::Version&) const
{
    Unavailable("IsVisualStudioBuildToolsVersionSelected");
}

void Installer::SetVisualStudioBuildToolsVersionSelected(const Core::Version&, bool)
{
    Unavailable("SetVisualStudioBuildToolsVersionSelected");
}

QList<Core::VersionRange> Installer::GetSupportedEclipseVersions() const
{
    Unavailable("GetSupportedEclipseVersions");
}

QString Installer::GetEclipsePath() const
{
    Unavailable("GetEclipsePath");
}

// Getter and setter refuse alike, so a path handed in here cannot be read back through
// GetEclipsePath.
void Installer::SetEclipsePath(const QString&)
{
    Unavailable("SetEclipsePath");
}

DataModel::EclipseSource Installer::GetEclipseSource() const
{
    Unavailable("GetEclipseSource");
}

void Installer::SetEclipseSource(const DataModel::EclipseSource&)
{
    Unavailable("SetEclipseSource");
}

bool Installer::IsEmbeddedEclipseAvailable() const
{
    Unavailable("IsEmbeddedEclipseAvailable");
}

QList<Core::VersionRange> Installer::GetSupportedXCodeVersions() const
{
    Unavailable("GetSupportedXCodeVersions");
}

QString Installer::GetXCodePath() const
{
    Unavailable("GetXCodePath");
}

void Installer::SetXCodePath(const QString&)
{
    Unavailable("SetXCodePath");
}

DataModel::XCodeSource Installer::GetXCodeSource() const
{
    Unavailable("GetXCodeSource");
}

void Installer::SetXCodeSource(const DataModel::XCodeSource&)
{
    Unavailable("SetXCodeSource");
}

// Slots and helpers of the same concerns

void Installer::ProcessSetInstallationLocationResult(QString, QString, SetLocationStatus)
{
    UnavailableSlot("ProcessSetInstallationLocationResult");
}

// The results are passed by value and discarded on return; the lists of critical and warning
// results are not touched and no signal follows.
void Installer::ProcessPreRequisitesResults(PreRequisiteManager::ExecutedPrerequisites,
    DataModel::PreRequisiteSequence)
{
    UnavailableSlot("ProcessPreRequisitesResults");
}

// Only the warning is written: ComponentsSizeChanged is not emitted, so views that wait for it
// keep the sizes they show.
void Installer::UpdateComponentsSize()
{
    UnavailableSlot("UpdateComponentsSize");
}

void Installer::ResetSizeFilter()
{
    UnavailableSlot("ResetSizeFilter");
}

void Installer::ProcessUpdateIDEIntegrationResults()
{
    UnavailableSlot("ProcessUpdateIDEIntegrationResults");
}

// This is a helper with a direct caller, not a slot driven by the event loop, so it reports by
// exception where ProcessPreRequisitesResults only logs.
void Installer::ProcessPreRequisitesResultsSync(const PreRequisiteManager::ExecutedPrerequisites&,
    DataModel::PreRequisiteSequence)
{
    Unavailable("ProcessPreRequisitesResultsSync");
}

void Installer::FetchLatestEclipsePath()
{
    Unavailable("FetchLatestEclipsePath");
}

// A free function, not a member of Installer. StartStrategy calls it only when the active product
// has a package.
void DumpIDEToUserLogFile(Package*)
{
    Unavailable("DumpIDEToUserLogFile");
}

} // namespace InstallClient
} // namespace TarvoInstaller
