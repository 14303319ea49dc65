/*
 * Lists the installed products as buttons above a Close button and emits ProductSelected with the
 * chosen record. The setters store state under screenMutex; build works on a copy of it, so
 * changes show at the next ShowScreen. Keys are offered to two navigation processors, one for the
 * product list and one for the bottom row. The widget vectors are valid only while their page is.
 */
#include "DashboardScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/ListWidgetNavigationProcessor.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

DashboardScreenCli::DashboardScreenCli()
{
    // Registers the type with Qt's meta-object system, so that ProductSelected can carry it
    // through queued connections.
    qRegisterMetaType<BaseProductInfo>("BaseProductInfo");
    SetWaitProgressPosition({ ScreenWidth / 4, buttonsViewLine });
}

void DashboardScreenCli::SetProducts(const QList<BaseProductInfo>& list)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    if (&list != &products)
        products = list;
}

void DashboardScreenCli::SetInstallerVersion(QString version)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    installerVersion = std::move(version);
}

void DashboardScreenCli::SetSelectedProduct(const Index& index)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    selectedProduct = index;
}

QString DashboardScreenCli::GetProductName(BaseProductInfo info)
{
    QString text = info.name + QString::fromLatin1(ScreenTexts::HeaderSeparator) + info.version;
    // When name, separator and version fill bodyWidth or more, the name is padded to bodyWidth and
    // the version follows without a separator. With a width of 70 and a 60-letter name the version
    // starts at offset 70, the first column of the button's second line. A name longer than the
    // width is not cut.
    if (static_cast<int>(bodyWidth) <= text.size())
        text =
            info.name.leftJustified(static_cast<int>(bodyWidth), QLatin1Char(' ')) + info.version;
    if (info.updateAvailable)
        text += QString::fromStdString(Text(Keys::CLIUpdateAvailable));
    return text;
}

void DashboardScreenCli::ShowScreen()
{
    ShowPage(
        ScreenTexts::ShowDashboard, ScreenTexts::ExitDashboard, Text(Keys::CLIDashboardHeader),
        [this](ScreenPage& page) { build(page); }, false);
    // These hold plain pointers to widgets of the page just shown, so they are emptied once it is
    // done.
    staticWidgets.clear();
    listWidgets.clear();
    productButtons.clear();
}

void DashboardScreenCli::build(ScreenPage& page)
{
    QList<BaseProductInfo> list;
    QString version;
    Index selected;
    {
        // The lock covers only the copying, not the building and drawing that follow.
        std::lock_guard<std::mutex> lock(screenMutex);
        list = products;
        version = installerVersion;
        selected = selectedProduct;
    }
    staticWidgets.clear();
    listWidgets.clear();
    productButtons.clear();
    for (const BaseProductInfo& record : list)
    {
        auto* button = page.Add<ButtonCliWidget>(WidgetPosition{ 0, 0 },
            GetProductName(record).toStdString(), YellowOnBlack, productButtonHeight, bodyWidth);
        productButtons.emplace_back(record.index, button);
        // The record is captured by value because list is gone by the time the button is clicked.
        button->ClickCallback = [this, record] { emit ProductSelected(record); };
        listWidgets.push_back(button);
    }
    auto* close = AddButton(page, 2, Text(Keys::CLIClose), &BaseScreen::Quit);
    // Replaces the plain Quit callback so that the wait progress stops before Quit is emitted.
    close->ClickCallback = [this] {
        StopWaitProgress();
        emit Quit();
    };
    staticWidgets.push_back(close);
    auto* buttons = page.AddProcessor<StaticWidgetsNavigationProcessor>(staticWidgets);
    if (!version.isEmpty())
    {
        const std::string label = Text(Keys::TarvoSoftwareInstaller) + ScreenTexts::VersionLabelEnd;
        // AddLine returns the column after the label, where the version continues in another
        // color.
        const uint32_t column = AddLine(page, 2, buttonsViewLine - 2, label, YellowOnBlack);
        AddLine(page, column, buttonsViewLine - 2, version.toStdString(), WhiteOnBlack);
    }
    // Without products only the Close processor is registered. The return also keeps
    // productButtons.front() below from being called on an empty vector.
    if (list.isEmpty())
    {
        AddLine(page, 2, listTop, Text(Keys::CLINoProductsInstalled), WhiteOnBlack);
        page.DrawAll();
        return;
    }
    // The button row was registered first, for the empty case too. Here the order is rebuilt so
    // that the product list comes before it.
    page.input.processors.clear();
    // This local hides the products member for the rest of the method.
    auto* products = page.AddProcessor<ListWidgetNavigationProcessor>(listWidgets,
        WidgetPosition{ 2, listTop }, buttonsViewLine - 6);
    page.input.processors.push_back(buttons);
    page.DrawAll();
    products->DrawWidget();
    ButtonCliWidget* focus = productButtons.front().second;
    // The search runs backwards, so with indexes A, B, A and A selected the third button gets the
    // focus. If nothing matches, the first button keeps it.
    for (auto it = productButtons.rbegin(); it != productButtons.rend(); ++it)
    {
        if (it->first == selected)
        {
            focus = it->second;
            break;
        }
    }
    products->ActivateField(focus);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
