/*
 * Makes the enums available to QML under one module, from two local copies and the two
 * meta-objects of Core and DataModel. Compile-time checks compare values of the copies with the
 * installer's enums, so a mismatch there stops the build. Registration has to run before an engine
 * loads QML that imports the module.
 */
#include "StandInEnums.h"

#include "core/GlobalVariables.h"
#include "datamodel/Enumerations.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/package/ExecutionStatus.h"

#include <QtQml>

namespace TarvoInstaller {
namespace GuiStandIn {

namespace {

// Compares by number, since the two enums are distinct types that have no common comparison.
template <typename A, typename B> constexpr bool Same(A a, B b)
{
    return static_cast<int>(a) == static_cast<int>(b);
}

static_assert(Same(Client::ExecutionStatus::Success, InstallClient::ExecutionStatus::Success)
    && Same(Client::ExecutionStatus::Rollback, InstallClient::ExecutionStatus::Rollback)
    && Same(Client::ExecutionStatus::SuccessWithFail,
        InstallClient::ExecutionStatus::SuccessWithFail)
    && Same(Client::ExecutionStatus::Cancel, InstallClient::ExecutionStatus::Cancel));
static_assert(Same(Client::TSIPConsentStatus::Yes, InstallClient::TSIPConsentStatus::Yes)
    && Same(Client::TSIPConsentStatus::No, InstallClient::TSIPConsentStatus::No));
static_assert(Same(Client::SetLocationStatus::Skipped, InstallClient::SetLocationStatus::Skipped)
    && Same(Client::SetLocationStatus::FailedNoDirectory,
        InstallClient::SetLocationStatus::FailedNoDirectory)
    && Same(Client::SetLocationStatus::FailedDirectoryLocked,
        InstallClient::SetLocationStatus::FailedDirectoryLocked));

} // namespace

void RegisterStandInEnums()
{
    const char* uri = "Tarvo.InstallerEnums";
    // The error text QML reports when a page tries to create one of these types as an object.
    const QString refused = QStringLiteral("enum holder");
    qmlRegisterUncreatableMetaObject(Page::staticMetaObject, uri, 1, 0, "InstallerPage", refused);
    // QML reaches an enum value through a type name, so the same meta-object is registered once
    // for each name the pages use. EclipseSource and XCodeSource both look their values up in
    // DataModel.
    qmlRegisterUncreatableMetaObject(DataModel::staticMetaObject, uri, 1, 0, "EclipseSource",
        refused);
    qmlRegisterUncreatableMetaObject(DataModel::staticMetaObject, uri, 1, 0, "XCodeSource",
        refused);
    for (const char* name :
        { "TSIPConsentStatus", "ProxyConfiguration", "ExecutionStatus", "SetLocationStatus" })
        qmlRegisterUncreatableMetaObject(Client::staticMetaObject, uri, 1, 0, name, refused);
    for (const char* name : { "ReturnCode", "InstallMode" })
        qmlRegisterUncreatableMetaObject(Core::staticMetaObject, uri, 1, 0, name, refused);
}

} // namespace GuiStandIn
} // namespace TarvoInstaller
