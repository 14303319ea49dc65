/*
 * Checks that enumerators exposed to QML read by name as the same numbers that C++ uses. Each
 * expression is set into a tiny QML document, which is compiled and created, and its integer
 * property is compared with the C++ value. Registration has to come first, because the import in
 * those documents is resolved from the registered types. A last document tries to create one of
 * the enum types and must be refused.
 */
#include "app/gui/QmlEnums.h"

#include "app/gui/InstallerPage.h"
#include "core/GlobalVariables.h"
#include "datamodel/Enumerations.h"
#include "installclient/Proxy.h"
#include "installclient/engine/StatusNames.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/package/ExecutionStatus.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller;

TEST(QmlEnumsTest, PagesReadTheSessionValuesByName)
{
    InstallClient::QmlEnums::RegisterInstallerTypes();
    struct Case
    {
        // The text is evaluated by QML, while the value comes from the C++ enumerator, so
        // renumbering an enum needs no change here.
        const char* expression;
        int value;
    };
    const QList<Case> cases = {
        { "InstallerPage.ProductUpdate", InstallClient::UI::ProductUpdate },
        { "InstallerPage.Dashboard", InstallClient::UI::Dashboard },
        { "EclipseSource.Embedded", int(DataModel::EclipseSource::Embedded) },
        { "XCodeSource.Custom", int(DataModel::XCodeSource::Custom) },
        { "TSIPConsentStatus.Unknown", int(InstallClient::TSIPConsentStatus::Unknown) },
        { "TSIPConsentStatus.No", int(InstallClient::TSIPConsentStatus::No) },
        { "ProxyConfiguration.CustomProxy", int(InstallClient::CustomProxy) },
        { "ExecutionStatus.SuccessWithFail", int(InstallClient::ExecutionStatus::SuccessWithFail) },
        { "ExecutionStatus.Cancel", int(InstallClient::ExecutionStatus::Cancel) },
        { "SetLocationStatus.FailedNoDirectory",
            int(InstallClient::SetLocationStatus::FailedNoDirectory) },
        { "ReturnCode.AdminRightsRequired", Core::AdminRightsRequired },
        { "InstallMode.Update", Core::Update },
    };
    QQmlEngine engine;
    for (const Case& c : cases)
    {
        QQmlComponent component(&engine);
        // For "InstallMode.Update" the last line becomes "QtObject { property int value:
        // InstallMode.Update }".
        component.setData(QStringLiteral("import QtQml 2.12\nimport Tarvo.InstallerEnums 1.0\n"
                                         "QtObject { property int value: %1 }")
                              .arg(QLatin1String(c.expression))
                              .toUtf8(),
            QUrl());
        // The caller owns what create() returns. It is null when the document does not compile,
        // and the component then holds the reason.
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        EXPECT_EQ(object->property("value").toInt(), c.value) << c.expression;
    }
    // The types are namespaces, not objects QML may make.
    QQmlComponent made(&engine);
    made.setData("import QtQml 2.12\nimport Tarvo.InstallerEnums 1.0\nInstallMode {}", QUrl());
    // A refused creation gives null, so there is no object to delete.
    EXPECT_EQ(made.create(), nullptr);
    EXPECT_TRUE(made.errorString().contains(
        "installer error: cannot instantiate TarvoInstaller::Core object"))
        << made.errorString().toStdString();
}
