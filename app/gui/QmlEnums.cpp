/*
 * Makes the session's types and enumerations known to Qt's meta-type system and to QML.
 * Compile-time checks compare mirrored enumerators of this namespace with the session's own
 * values, so that a session value converted to int matches the name QML tests it against.
 * RegisterInstallerTypes then registers the C++ types and publishes the enumerations under one QML
 * module.
 */
#include "app/gui/QmlEnums.h"

#include "app/gui/ComponentsLevelFilterModel.h"
#include "app/gui/ComponentsModel.h"
#include "app/gui/ComponentsSelectionFilterModel.h"
#include "app/gui/InstalledProductsFilterModel.h"
#include "app/gui/InstalledProductsModel.h"
#include "app/gui/InstallerPage.h"
#include "app/gui/StepsFilterModel.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "datamodel/Enumerations.h"
#include "installclient/ProductUIModel.h"
#include "installclient/Proxy.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/package/ExecutionStatus.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QQmlEngine>

namespace TarvoInstaller {
namespace InstallClient {
namespace QmlEnums {

// Unqualified enumerators are the mirrors of this namespace, and those qualified with
// InstallClient are the session's. The casts to int compare two unrelated enumeration types by
// value: the mirrored Cancel is 5, so renumbering it on one side alone stops the build.
static_assert(int(InstallClient::ExecutionStatus::Cancel) == Cancel
    && int(InstallClient::ExecutionStatus::SuccessWithFail) == SuccessWithFail
    && int(InstallClient::ExecutionStatus::Fail) == Fail
    && int(InstallClient::ExecutionStatus::Rollback) == Rollback);
// The unqualified Unknown is ExecutionStatus::Unknown, 0. Unscoped enumerators land in the
// enclosing namespace, so a second Unknown in the mirrored TSIPConsentStatus would not compile.
static_assert(int(InstallClient::TSIPConsentStatus::Unknown) == Unknown
    && int(InstallClient::TSIPConsentStatus::Yes) == Yes
    && int(InstallClient::TSIPConsentStatus::No) == No);
static_assert(int(InstallClient::SystemProxy) == SystemProxy
    && int(InstallClient::CustomProxy) == CustomProxy);
static_assert(int(InstallClient::SetLocationStatus::Changed) == Changed
    && int(InstallClient::SetLocationStatus::Skipped) == Skipped
    && int(InstallClient::SetLocationStatus::FailedInternalError) == FailedInternalError
    && int(InstallClient::SetLocationStatus::FailedDirectoryLocked) == FailedDirectoryLocked
    && int(InstallClient::SetLocationStatus::FailedInsufficientPermissions)
        == FailedInsufficientPermissions
    && int(InstallClient::SetLocationStatus::FailedNoDirectory) == FailedNoDirectory);

// Has to run before the engine loads QML that imports the module, or the import fails.
void RegisterInstallerTypes()
{
    Core::Log::LogMessage(QStringLiteral("Registering installer metatypes..."));
    // The text is the name under which the type is looked up at run time. Product* differs from
    // the C++ name, so this spelling has to be given explicitly.
    qRegisterMetaType<ProductUIModel*>("Product*");
    qRegisterMetaType<ComponentUIModel*>();
    qRegisterMetaType<QList<ComponentUIModel*>>();
    qRegisterMetaType<UI::ComponentsModel*>();
    qRegisterMetaType<UI::ComponentsLevelFilterModel*>();
    qRegisterMetaType<UI::ComponentsSelectionFilterModel*>();
    qRegisterMetaType<UI::InstalledProductsFilterModel*>();
    qRegisterMetaType<UI::StepsFilterModel*>();
    qRegisterMetaType<QList<int>>();
    qRegisterMetaType<QVector<int>>();
    qRegisterMetaType<Core::ReturnCode>("Core::ReturnCode");
    qRegisterMetaType<Core::InstallMode>("Core::InstallMode");
    qRegisterMetaType<PreRequisiteManager::ExecutedPrerequisites>(
        "PreRequisiteManager::ExecutedPrerequisites");
    qRegisterMetaType<DataModel::PreRequisiteSequence>("DataModel::PreRequisiteSequence");
    qRegisterMetaType<QList<Core::Version>>("QList<Core::Version>");
    qRegisterMetaType<Index>("TarvoInstaller::InstallClient::Index");
    qRegisterMetaType<QList<Index>>("QList<TarvoInstaller::InstallClient::Index>");
    qRegisterMetaType<UI::InstallerPage>("InstallerPage");
    qRegisterMetaType<DataModel::EclipseSource>("EclipseSource");
    qRegisterMetaType<DataModel::XCodeSource>("XCodeSource");
    // The qualifier matters: inside QmlEnums a bare ExecutionStatus, SetLocationStatus or
    // ProxyConfiguration would mean the mirror, and the mirror would be registered in place of the
    // session's type.
    qRegisterMetaType<InstallClient::ExecutionStatus>("ExecutionStatus");
    qRegisterMetaType<InstallClient::SetLocationStatus>("SetLocationStatus");
    qRegisterMetaType<InstallClient::ProxyConfiguration>("ProxyConfiguration");

    const char* module = "Tarvo.InstallerEnums";
    const QString ui = QStringLiteral(
        "installer error: cannot instantiate TarvoInstaller::InstallClient::UI object");
    const QString dataModel =
        QStringLiteral("installer error: cannot instantiate TarvoInstaller::DataModel object");
    const QString client =
        QStringLiteral("installer error: cannot instantiate TarvoInstaller::InstallClient object");
    const QString core =
        QStringLiteral("installer error: cannot instantiate TarvoInstaller::Core object");
    // An uncreatable type gives QML access to the enumerators; trying to create an object of it
    // reports the text passed last.
    qmlRegisterUncreatableMetaObject(UI::staticMetaObject, module, 1, 0, "InstallerPage", ui);
    qmlRegisterUncreatableMetaObject(DataModel::staticMetaObject, module, 1, 0, "EclipseSource",
        dataModel);
    // One meta-object describes the enumerations of a whole namespace, so it is registered again
    // for each name that QML uses as a prefix.
    qmlRegisterUncreatableMetaObject(DataModel::staticMetaObject, module, 1, 0, "XCodeSource",
        dataModel);
    for (const char* name :
        { "TSIPConsentStatus", "ProxyConfiguration", "ExecutionStatus", "SetLocationStatus" })
        qmlRegisterUncreatableMetaObject(QmlEnums::staticMetaObject, module, 1, 0, name, client);
    qmlRegisterUncreatableMetaObject(Core::staticMetaObject, module, 1, 0, "ReturnCode", core);
    qmlRegisterUncreatableMetaObject(Core::staticMetaObject, module, 1, 0, "InstallMode", core);
    Core::Log::LogMessage(QStringLiteral("Installer metatypes registered."));
}

} // namespace QmlEnums
} // namespace InstallClient
} // namespace TarvoInstaller
