// Actions on installed products and the product-update flow.

#include "app/gui/DataPresenter.h"

#include "core/Log.h"
#include "installclient/IInstaller.h"

#include <QDir>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// Answers the dashboard's questions about installed products and passes update actions on to the
// installer. Methods that take a ProductUIModel pointer accept null and then give a false or empty
// answer, or do nothing. The two Get Started methods both look at a remote and a local link, but
// only GetInfoLink tests the connection. An update goes through a check whose result lands in
// installedProductsModel, a download for one chosen product, and a start of the newer installer.
std::string Text(const QUrl& url)
{
    return url.toString().toStdString();
}

} // namespace

// Compares with mostRecentProduct, which onInstallActionCompleted sets once an install ends in
// Success or SuccessWithFail, so the answer can change while the window is open.
bool DataPresenter::IsMostRecentlyInstalled(ProductUIModel* product) const
{
    if (!product)
    {
        Core::Log::LogError(
            QStringLiteral("Checking for most recently installed for null product"));
        return false;
    }
    return product->GetIndex() == mostRecentProduct;
}

// Tells whether a link exists, not whether it can be reached: no connection test is made here. One
// valid link, remote or local, is enough for true.
bool DataPresenter::HasInfoLink(ProductUIModel* product) const
{
    if (!product)
        return false;
    Core::Log::LogMessage(QStringLiteral("Checking Get Started availability for '{}'"),
        product->GetName().toStdString());
    const QUrl remote = product->GetRemoteLinkById(QStringLiteral("gettingstarted"));
    if (remote.isValid())
    {
        Core::Log::LogMessage(QStringLiteral(
                                  "Remote link '{}' is valid. Get Started is available."),
            Text(remote));
        return true;
    }
    Core::Log::LogMessage(QStringLiteral("Remote link '{}' is not valid."), Text(remote));
    const QUrl local = product->GetLocalGetStartedLink();
    if (!local.isValid())
    {
        Core::Log::LogMessage(QStringLiteral(
                                  "Local link '{}' is NOT valid. Get Started is NOT available."),
            Text(local));
        return false;
    }
    Core::Log::LogMessage(QStringLiteral("Local link '{}' is valid. Get Started is available."),
        Text(local));
    return true;
}

// Picks in this order: a remote link that passes the connection test, the local link, the remote
// link even though its test failed, then an empty URL. With a valid remote link, no connection and
// a valid local link, the local one wins; without that local link the remote one is still
// returned. So whenever HasInfoLink finds a link, this method has one to return as well.
QUrl DataPresenter::GetInfoLink(ProductUIModel* product) const
{
    if (!product)
        return {};
    Core::Log::LogMessage(QStringLiteral("Getting Get Started link for '{}'"),
        product->GetName().toStdString());
    const QUrl remote = product->GetRemoteLinkById(QStringLiteral("gettingstarted"));
    const QUrl local = product->GetLocalGetStartedLink();
    if (remote.isValid())
    {
        Core::Log::LogMessage(QStringLiteral(
                                  "Remote link '{}' is valid. Trying to establish the connection."),
            Text(remote));
        // The result is used at once, so this method takes as long as the connection test does.
        if (installer->ReturnInternetConnectionCheckResult(remote.toString()))
        {
            Core::Log::LogMessage(
                QStringLiteral("Connection to '{}' is established. Returning the remote link"),
                Text(remote));
            return remote;
        }
        Core::Log::LogMessage(QStringLiteral("Connection to '{}' cannot be established."),
            Text(remote));
    }
    if (local.isValid())
    {
        Core::Log::LogMessage(QStringLiteral("Local link '{}' is valid. Returning the local link."),
            Text(local));
        return local;
    }
    Core::Log::LogMessage(QStringLiteral("Local link '{}' is NOT valid."), Text(local));
    if (remote.isValid())
    {
        Core::Log::LogMessage(QStringLiteral(
                                  "Remote link '{}' is valid. Returning the remote link."),
            Text(remote));
        return remote;
    }
    Core::Log::LogMessage(QStringLiteral("Remote link '{}' is NOT valid. Returning empty link."),
        Text(remote));
    return {};
}

void DataPresenter::OpenLocalFile(const QString& path) const
{
    urlOpener.Open(QUrl::fromLocalFile(path));
}

void DataPresenter::OpenUserLog(ProductUIModel* product) const
{
    if (!product)
    {
        Core::Log::LogWarning(QStringLiteral("Cannot open user log for an empty product"));
        return;
    }
    OpenLocalFile(installer->GetUserLogFileLocation(product->GetIndex()));
}

QStringList DataPresenter::GetUserErrors() const
{
    return installer->GetUserInterfaceErrors();
}

void DataPresenter::OpenInstallLocation(ProductUIModel* product) const
{
    if (!product)
        return;
    OpenLocalFile(installer->GetProductLocation(product));
}

QString DataPresenter::GetInstallLocation(ProductUIModel* product) const
{
    if (!product)
        return QString();
    // The same path that OpenInstallLocation opens, but with the platform's separators for
    // display; on Windows C:/Tarvo is shown with a backslash.
    return QDir::toNativeSeparators(installer->GetProductLocation(product));
}

QString DataPresenter::GetInstallerVersion() const
{
    const Core::Version version = installer->GetInstallerVersion();
    Core::Log::LogMessage(QStringLiteral("Retrieved installer version {}"),
        version.ToString().toStdString());
    // A version equal to a default-constructed one counts as unknown and gives an empty string
    // instead of a meaningless number.
    return version == Core::Version() ? QString() : version.ToString();
}

bool DataPresenter::IsProductUpdatesCheckInProgress() const
{
    return installer->GetProductUpdateCheckInProgress();
}

void DataPresenter::SetProductUpdatesCheck(bool inProgress)
{
    if (inProgress)
        installer->StartProductUpdateCheck();
    else
        installer->StopProductUpdateCheck();
}

void DataPresenter::onProductUpdatesChecked(ExecutionStatus status,
    QMap<Index, DataModel::Display> updatesInfo)
{
    Core::Log::LogMessage(QStringLiteral("Products update check returned {}"), status);
    // With any other status the update data from an earlier check stays in the model.
    if (status == ExecutionStatus::Success || status == ExecutionStatus::SuccessWithFail)
        installedProductsModel.SetUpdatesInfo(updatesInfo);
    // Sent for failures too, so that listeners read the check state again whatever the outcome.
    emit productUpdatesCheckStatusChanged();
}

// The parameter hides the member of the same name, which onInstallActionCompleted reads.
void DataPresenter::DownloadProductUpdate(ProductUIModel* currentProduct)
{
    if (!currentProduct)
        return;
    // The product becomes active in Update mode first, so the page sequence and the download that
    // follow are set up with the installer already pointing at it.
    installer->SetActiveProductFromModel(currentProduct, Core::Update);
    ConfigurePageSequenceFromDashboard(Core::Update);
    installer->StartProductUpdateDownload(currentProduct->GetIndex());
}

void DataPresenter::CancelDownloadProductUpdate()
{
    installer->StopProductUpdate();
}

// True means that the newer installer was started, not that the update is finished. Any status but
// Success, SuccessWithFail included, is logged and gives false.
bool DataPresenter::RestartWithUpdate()
{
    const ExecutionStatus started = installer->InstallProductUpdate(QStringList(), false);
    if (started == ExecutionStatus::Success)
        return true;
    Core::Log::LogWarning(QStringLiteral("The newer installer could not be started: status {}"),
        started);
    return false;
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
