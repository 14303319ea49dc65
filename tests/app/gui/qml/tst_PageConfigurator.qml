import QtQuick 2.12
import QtTest 1.2
import Tarvo.InstallerEnums 1.0
import "qrc:/qml"

TestCase {
    name: "PageConfigurator"

    function test_configuration_data() {
        return [
            { tag: "welcome", page: InstallerPage.Welcome, component: "qrc:/qml/WelcomePage.qml", footer: "", step: "Welcome" },
            { tag: "components", page: InstallerPage.Components, component: "qrc:/qml/CustomizeComponents.qml", footer: "qrc:/qml/FooterForComponentsSelection.qml", step: "Select Components" },
            { tag: "download only", page: InstallerPage.ComponentsForDownloadOnly, component: "qrc:/qml/CustomizeComponents.qml", footer: "qrc:/qml/FooterForComponentsDownloadOnly.qml", step: "Select Components" },
            { tag: "ide", page: InstallerPage.IdeIntegration, component: "qrc:/qml/CustomizeIDEIntegration.qml", footer: "qrc:/qml/FooterForIDEIntegration.qml", step: "Integrate IDE" },
            { tag: "consent", page: InstallerPage.TarvoSIP, component: "qrc:/qml/SoftwareImprovementProgram.qml", footer: "qrc:/qml/FooterForSIP.qml", step: "Software Improvement Program" },
            { tag: "remove", page: InstallerPage.Remove, component: "qrc:/qml/ProgressOverview.qml", footer: "qrc:/qml/FooterForProgressOverview.qml", step: "Remove" },
            { tag: "dashboard", page: InstallerPage.Dashboard, component: "qrc:/qml/ProductsOverview.qml", footer: "", step: "Installed Products" },
            { tag: "failure", page: InstallerPage.InstallationFail, component: "qrc:/qml/InstallationFail.qml", footer: "qrc:/qml/FooterForInstallationFail.qml", step: undefined },
            { tag: "proxy", page: InstallerPage.Proxy, component: "qrc:/qml/ProxySetup.qml", footer: "qrc:/qml/FooterForProxySetup.qml", step: undefined },
            { tag: "update", page: InstallerPage.ProductUpdate, component: "qrc:/qml/ProgressOverview.qml", footer: "qrc:/qml/FooterForProductUpdate.qml", step: "Update" }
        ]
    }

    function test_configuration(data) {
        var configuration = PageConfigurator.getConfiguration(data.page)
        compare(configuration.component, data.component)
        compare(configuration.footer, data.footer)
        compare(configuration.stepName, data.step)
    }

    function test_unknownPagesHaveNoConfiguration_data() {
        return [{ tag: "undefined", page: InstallerPage.Undefined }, { tag: "count", page: 17 }, { tag: "negative", page: -1 }]
    }

    function test_unknownPagesHaveNoConfiguration(data) {
        compare(PageConfigurator.getConfiguration(data.page), undefined)
    }
}
