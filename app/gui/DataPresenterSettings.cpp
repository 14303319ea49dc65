// Locations, proxy, links, IDE choices, licence and consent as the pages read and change them.

#include "app/gui/DataPresenter.h"
#include "app/gui/DataPresenterGuard_p.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/download/IDownloadManager.h"
#include "installclient/IInstaller.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// A file: URL becomes its local path; anything else (a plain path) passes unchanged.
QString cleanLocalFile(const QString& value)
{
    const QUrl url(value, QUrl::TolerantMode);
    return url.isLocalFile() ? url.toLocalFile() : value;
}

QStringList VersionTexts(const QList<Core::Version>& versions)
{
    QStringList texts;
    for (const Core::Version& version : versions)
        texts.append(version.ToString());
    return texts;
}

// No ranges give a list element without items, not an empty string, so callers who want to know
// whether there is anything to show should ask IsEclipseSupported or IsXCodeSupported.
QString HtmlList(const QList<Core::VersionRange>& ranges)
{
    QString items;
    for (const Core::VersionRange& range : ranges)
        items += QStringLiteral("<li>%1</li>").arg(range.ToHumanReadableString());
    return QStringLiteral("<ul>%1</ul>").arg(items);
}

} // namespace

// A refused call gives an empty list, which the other methods read as Eclipse not being supported.
// SupportedXcode works the same way.
QList<Core::VersionRange> DataPresenter::SupportedEclipse() const
{
    return Guarded("GetSupportedEclipseVersions",
        [&] { return installer->GetSupportedEclipseVersions(); });
}

QList<Core::VersionRange> DataPresenter::SupportedXcode() const
{
    return Guarded("GetSupportedXCodeVersions",
        [&] { return installer->GetSupportedXCodeVersions(); });
}

QString DataPresenter::GetInstallationLocation() const
{
    QString location;
    try
    {
        location = installer->GetActiveProductInstallationLocation();
    }
    catch (const Core::InvalidOperationException& error)
    {
        Core::Log::LogWarning(QStringLiteral(
            "GetInstallationLocation from installer engine has thrown an exception: %1")
                                  .arg(error.GetReason()));
    }
    // After a refused call location is still empty, so the caller gets an empty path.
    return QDir::toNativeSeparators(location);
}

QString DataPresenter::GetDownloadLocation() const
{
    return QDir::toNativeSeparators(installer->GetDownloadLocation());
}

void DataPresenter::SetInstallationLocation(const QString& value)
{
    Guarded("SetInstallationLocation", [&] {
        // File dialogs may hand over a URL while a text field gives a plain path; both are brought
        // to one form before the installer sees them. If the installer refuses the value, Guarded
        // logs it and the caller gets no sign of it.
        return installer->SetInstallationLocation(QDir::toNativeSeparators(cleanLocalFile(value)));
    });
}

void DataPresenter::SetDownloadLocation(const QString& value)
{
    Guarded("SetDownloadLocation", [&] {
        return installer->SetDownloadLocation(QDir::toNativeSeparators(cleanLocalFile(value)));
    });
}

// Finds a folder for a file dialog to open in. It starts from the download or the installation
// location, depending on the mode, and climbs until it meets something that exists.
QUrl DataPresenter::GetFileDialogDefaultFolder() const
{
    const Core::InstallMode mode = installer->GetInstallMode();
    if (mode == Core::None)
    {
        Core::Log::LogWarning(
            QStringLiteral("Cannot get install location - current install mode is None!"));
        return {};
    }
    QString path =
        mode == Core::Download ? installer->GetDownloadLocation() : GetInstallationLocation();
    path = QDir::toNativeSeparators(path);
    // With /opt/tarvo/new where only /opt exists, the path goes to /opt/tarvo and then to /opt,
    // where the loop ends.
    while (!QFileInfo::exists(path))
    {
        const QString parent = QFileInfo(path).dir().absolutePath();
        // The parent of a root is the root itself, so without this break a missing drive would
        // keep the loop running forever.
        if (parent == path)
            break;
        path = parent;
    }
    return QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}

void DataPresenter::SetProxyMode(ProxyConfiguration mode)
{
    // Only remembered here, like the server, port, login and password below. Nothing reaches the
    // download manager until SetProxyFromUI is called.
    ProxyMode = mode;
}

void DataPresenter::SetProxyServer(const QString& value)
{
    proxyParameters.server = value;
}

void DataPresenter::SetProxyPort(const int& value)
{
    proxyParameters.port = value;
}

void DataPresenter::SetProxyLogin(const QString& value)
{
    proxyParameters.login = value;
}

void DataPresenter::SetProxyPassword(const QString& value)
{
    proxyParameters.password = value;
}

// Applies the remembered values in two places: the download manager, which does the transfers, and
// the shared proxy object, from which onProxyChanged reads them back. Without either object
// nothing is changed.
void DataPresenter::SetProxyFromUI()
{
    InstallClient::Proxy* proxy = installer->GetProxy();
    if (!proxy || !proxy->downloadManager)
    {
        Core::Log::LogError(QStringLiteral("Empty proxy object. Cannot set proxy parameters"));
        return;
    }
    switch (ProxyMode)
    {
    case SystemProxy:
        proxy->downloadManager->SetUseSystemProxy(true);
        proxy->mode = SystemProxy;
        break;
    case NoProxy:
        proxy->downloadManager->ResetProxy();
        proxy->mode = NoProxy;
        break;
    case CustomProxy:
    {
        // Keeps the low 16 bits, the width of a port number: 8080 stays 8080, while 70000 becomes
        // 4464.
        const auto port = static_cast<quint16>(proxyParameters.port & 0xFFFF);
        proxy->downloadManager->SetProxy(proxyParameters.server, port, proxyParameters.login,
            proxyParameters.password);
        // Mode, server and port are copied to the proxy object; login and password go to the
        // download manager alone.
        proxy->mode = CustomProxy;
        proxy->server = proxyParameters.server;
        proxy->port = port;
        break;
    }
    default:
        // An unknown mode changes nothing, so the change signal is skipped as well.
        return;
    }
    emit proxy->ProxyChanged();
}

// The opposite direction of SetProxyFromUI: brings the remembered mode, server and port in line
// with the proxy object. Login and password keep the values typed by the user, as they are not
// read from that object.
void DataPresenter::onProxyChanged()
{
    InstallClient::Proxy* proxy = installer->GetProxy();
    if (!proxy)
    {
        Core::Log::LogError(QStringLiteral("Cannot update proxy - proxy object is empty"));
        return;
    }
    ProxyMode = static_cast<ProxyConfiguration>(proxy->mode);
    proxyParameters.server = proxy->server;
    proxyParameters.port = proxy->port;
    emit proxyModeChanged();
}

bool DataPresenter::OpenExternalUrl(QUrl url) const
{
    return urlOpener.Open(url);
}

QString DataPresenter::GetEULAText() const
{
    // Asking first means that having no active product yet is an ordinary empty answer, not a
    // refused call that leaves a warning in the log.
    if (!installer->IsActiveProductSet())
        return QString();
    try
    {
        return Guarded("GetEULAText", [&] { return installer->GetEULAText(); });
    }
    catch (const Core::InvalidOperationException& error)
    {
        Core::Log::LogWarning(
            QStringLiteral("GetEULAText from installer engine has thrown an exception: %1")
                .arg(error.GetReason()));
        return QString();
    }
}

// True only if a product is active and its licence file is really on disk. The active product is
// tested first, so no file name is asked for without one.
bool DataPresenter::IsEULAProvided() const
{
    return Guarded("IsActiveProductSet",
        [&] { return installer->IsActiveProductSet() && QFileInfo::exists(GetEulaFilename()); });
}

QString DataPresenter::GetEulaFilename() const
{
    try
    {
        return Guarded("GetEulaFilename", [&] { return installer->GetEulaFilename(); });
    }
    catch (const Core::InvalidOperationException& error)
    {
        Core::Log::LogWarning(QStringLiteral("GetEulaFilename from installer engine has thrown an "
                                             "exception: %1")
                                  .arg(error.GetReason()));
        return QString();
    }
}

QString DataPresenter::GetEulaFileExtension() const
{
    // Only the part after the last dot counts: licence.en.rtf gives rtf. An empty file name gives
    // an empty extension.
    return QFileInfo(GetEulaFilename()).suffix();
}

bool DataPresenter::SaveEulaAs(const QString& filePath)
{
    return installer->SaveEulaAs(cleanLocalFile(filePath));
}

QString DataPresenter::GetTSIPText() const
{
    return installer->GetTSIPText();
}

InstallClient::TSIPConsentStatus DataPresenter::GetTSIPConsentStatus() const
{
    return installer->GetTSIPConsentStatus();
}

void DataPresenter::SetTSIPConsentStatus(InstallClient::TSIPConsentStatus status)
{
    installer->SetTSIPConsentStatus(status);
}

// Takes the status as a plain number for callers that cannot pass the enum. The cast does not
// check the range, so the number must be one of the enum's values.
void DataPresenter::SetTSIPConsentStatusValue(int status)
{
    SetTSIPConsentStatus(static_cast<InstallClient::TSIPConsentStatus>(status));
}

QStringList DataPresenter::GetIDEIntegrationList() const
{
    QStringList names;
    try
    {
        // If the installer refuses partway through, the names collected up to then are still
        // returned.
        for (IDEType type : installer->GetAvailableIDETypes())
            names.append(installer->GetIDEName(type));
    }
    catch (const Core::InvalidOperationException& error)
    {
        Core::Log::LogWarning(QStringLiteral("GetIDEIntegrationList from installer engine has "
                                             "thrown an exception: %1")
                                  .arg(error.GetReason()));
    }
    return names;
}

// Visual Studio and its Build Tools count only when a complete installation is found; other IDE
// types count as soon as the installer lists them.
bool DataPresenter::IsIDEIntegrationAvailable() const
{
    if (!GetCompleteVisualStudioVersions().isEmpty()
        || !GetCompleteVisualStudioBuildToolsVersions().isEmpty())
        return true;
    QList<IDEType> types =
        Guarded("GetAvailableIDETypes", [&] { return installer->GetAvailableIDETypes(); });
    // Both Visual Studio types are taken out because the test above has already found no complete
    // version of either. A list holding just VisualStudio thus ends up empty and gives false.
    types.removeAll(IDEType::VisualStudio);
    types.removeAll(IDEType::VisualStudioBuildTools);
    return !types.isEmpty();
}

QStringList DataPresenter::GetCompleteVisualStudioVersions() const
{
    return VersionTexts(Guarded("GetCompleteVisualStudioVersions",
        [&] { return installer->GetCompleteVisualStudioVersions(); }));
}

QStringList DataPresenter::GetIncompleteVisualStudioVersions() const
{
    return VersionTexts(Guarded("GetIncompleteVisualStudioVersions",
        [&] { return installer->GetIncompleteVisualStudioVersions(); }));
}

QStringList DataPresenter::GetMissingVisualStudioVersions() const
{
    return VersionTexts(Guarded("GetMissingVisualStudioVersions",
        [&] { return installer->GetMissingVisualStudioVersions(); }));
}

QStringList DataPresenter::GetCompleteVisualStudioBuildToolsVersions() const
{
    return VersionTexts(Guarded("GetCompleteVisualStudioBuildToolsVersions",
        [&] { return installer->GetCompleteVisualStudioBuildToolsVersions(); }));
}

QString DataPresenter::GetVisualStudioName(const QString& version) const
{
    return Guarded("GetVisualStudioName", [&] { return installer->GetVisualStudioName(version); });
}

QString DataPresenter::GetVisualStudioBuildToolsName(const QString& version) const
{
    return Guarded("GetVisualStudioBuildToolsName",
        [&] { return installer->GetVisualStudioBuildToolsName(version); });
}

bool DataPresenter::IsEmbeddedEclipseAvailable() const
{
    return Guarded("IsEmbeddedEclipseAvailable",
        [&] { return installer->IsEmbeddedEclipseAvailable(); });
}

bool DataPresenter::IsVisualStudioVersionSelected(const QString& version) const
{
    // The text is turned into a Version inside the guarded call, so an InvalidOperationException
    // thrown by the conversion would be handled like one from the installer.
    return Guarded("IsVisualStudioVersionSelected",
        [&] { return installer->IsVisualStudioVersionSelected(Core::Version(version)); });
}

bool DataPresenter::IsVisualStudioBuildToolsVersionSelected(const QString& version) const
{
    return Guarded("IsVisualStudioBuildToolsVersionSelected",
        [&] { return installer->IsVisualStudioBuildToolsVersionSelected(Core::Version(version)); });
}

void DataPresenter::SetVisualStudioVersionSelected(const QString& version, bool selected)
{
    Guarded("SetVisualStudioVersionSelected", [&] {
        return installer->SetVisualStudioVersionSelected(Core::Version(version), selected);
    });
}

void DataPresenter::SetVisualStudioBuildToolsVersionSelected(const QString& version, bool selected)
{
    Guarded("SetVisualStudioBuildToolsVersionSelected", [&] {
        return installer->SetVisualStudioBuildToolsVersionSelected(Core::Version(version),
            selected);
    });
}

bool DataPresenter::IsEclipseSupported() const
{
    return !SupportedEclipse().isEmpty();
}

bool DataPresenter::IsXCodeSupported() const
{
    return !SupportedXcode().isEmpty();
}

QString DataPresenter::GetSupportedEclipseVersions() const
{
    return HtmlList(SupportedEclipse());
}

QString DataPresenter::GetSupportedXcodeVersions() const
{
    return HtmlList(SupportedXcode());
}

QString DataPresenter::GetEclipsePath() const
{
    return Guarded("GetEclipsePath", [&] { return installer->GetEclipsePath(); });
}

QString DataPresenter::GetXCodePath() const
{
    return Guarded("GetXCodePath", [&] { return installer->GetXCodePath(); });
}

DataModel::EclipseSource DataPresenter::GetEclipseSource() const
{
    // If the call is refused, the answer is the enum's zero value, because Guarded returns a
    // value-initialised result. GetXCodeSource does the same.
    return Guarded("GetEclipseSource", [&] { return installer->GetEclipseSource(); });
}

DataModel::XCodeSource DataPresenter::GetXCodeSource() const
{
    return Guarded("GetXCodeSource", [&] { return installer->GetXCodeSource(); });
}

void DataPresenter::SetEclipseSource(DataModel::EclipseSource value)
{
    Guarded("SetEclipseSource", [&] { return installer->SetEclipseSource(value); });
}

void DataPresenter::SetXCodeSource(DataModel::XCodeSource value)
{
    Guarded("SetXCodeSource", [&] { return installer->SetXCodeSource(value); });
}

void DataPresenter::SetEclipsePath(const QString& value)
{
    // An error shown for the previous path no longer applies to the new one, so it is cleared
    // before the path is set, which also emits ideSelectionChanged.
    clearEclipsePathError();
    const QString path = QDir::toNativeSeparators(value);
    Core::Log::LogMessage(QStringLiteral("Setting Eclipse path '%1' from GUI").arg(path));
    Guarded("SetEclipsePath", [&] { return installer->SetEclipsePath(path); });
}

void DataPresenter::SetXCodePath(const QString& value)
{
    clearXcodePathError();
    // Accepts a file URL as well as a plain path, then uses native separators before logging and
    // storing.
    const QString path = QDir::toNativeSeparators(cleanLocalFile(value));
    Core::Log::LogMessage(QStringLiteral("Setting Xcode path '%1' from GUI").arg(path));
    Guarded("SetXCodePath", [&] { return installer->SetXCodePath(path); });
}

// Only a custom source needs a path, and only for an IDE that the product supports. For example, a
// custom Eclipse source with an empty path gives false whatever the Xcode settings are, while an
// unsupported Eclipse is skipped and Xcode decides.
bool DataPresenter::IsValidIDESelection() const
{
    if (!SupportedEclipse().isEmpty() && GetEclipseSource() == DataModel::EclipseSource::Custom
        && GetEclipsePath().isEmpty())
        return false;
    if (!SupportedXcode().isEmpty() && GetXCodeSource() == DataModel::XCodeSource::Custom)
        return !GetXCodePath().isEmpty();
    return true;
}

// Clears both errors through their own methods, so ideSelectionChanged is emitted twice.
void DataPresenter::ClearIDEErrors()
{
    clearEclipsePathError();
    clearXcodePathError();
}

void DataPresenter::clearEclipsePathError()
{
    CustomEclipseError.clear();
    // Emitted even if there was no error to clear, so listeners must cope with a signal that
    // brings no change.
    emit ideSelectionChanged();
}

void DataPresenter::clearXcodePathError()
{
    CustomXcodeError.clear();
    emit ideSelectionChanged();
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
