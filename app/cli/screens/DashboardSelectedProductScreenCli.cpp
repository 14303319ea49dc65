/*
 * Shows one product with a row of action buttons and, below its name, the getting-started link and
 * further links. Each action button emits its own signal, while Back and Close use the base
 * screen's signals. The product is guarded by screenMutex, but the public link and flag fields are
 * read without a lock, so they must be set before ShowScreen.
 */
#include "DashboardSelectedProductScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

void DashboardSelectedProductScreenCli::SetProduct(BaseProductInfo value)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    product = std::move(value);
}

BaseProductInfo DashboardSelectedProductScreenCli::GetProduct()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    return product;
}

void DashboardSelectedProductScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowSelectedProduct, ScreenTexts::ExitSelectedProduct,
        Text(Keys::CLISelectedProduct), [this](ScreenPage& page) { build(page); });
    widgets.clear();
}

void DashboardSelectedProductScreenCli::build(ScreenPage& page)
{
    const uint32_t g = buttonsSpacing;
    const auto step = static_cast<uint32_t>(rowStep);
    // With buttonsViewLine at 22 and a step of 2 this is 11 - 8 = 3, so the name lands on row 5
    // and the links text on row 7. The arithmetic is unsigned, so buttonsViewLine must be at least
    // 16.
    const uint32_t top = buttonsViewLine / 2 - 4 * step;
    AddLine(page, 2, top, Text(Keys::CLISelectedProduct) + ScreenTexts::TitleEnd, WhiteOnBlack);
    AddLine(page, 2, top + step, GetProductName(), YellowOnBlack);

    struct Action
    {
        const char* key;
        void (DashboardSelectedProductScreenCli::*signal)();
        bool shown;
        uint32_t gapAfter;
    };
    // The order here is the order on screen and in keyboard navigation. A null signal means the
    // button keeps the base signal given to AddButton. The wider last gap sets Close apart.
    const std::vector<Action> actions = {
        { Keys::CLIBack, nullptr, true, g },
        { Keys::CLIModify, &DashboardSelectedProductScreenCli::Modify, true, g },
        { Keys::CLIRemove, &DashboardSelectedProductScreenCli::Remove, true, g },
        { Keys::CLIRepair, &DashboardSelectedProductScreenCli::Repair, true, g },
        { Keys::CLIDownloadOnly, &DashboardSelectedProductScreenCli::Download, showDownloadOnly,
            g },
        { Keys::CLIInstallUpdate, &DashboardSelectedProductScreenCli::Update, showInstallUpdate,
            4 * g },
        { Keys::CLIClose, nullptr, true, 0 },
    };
    widgets.clear();
    uint32_t column = 2;
    for (const Action& action : actions)
    {
        const std::string label = Text(action.key);
        // Hidden buttons keep their stretch of the row, so Close keeps its place.
        if (action.shown)
        {
            // Compares pointers, not text; it works because the table takes its key from the same
            // constant.
            auto* button = AddButton(page, column, label,
                action.key == Keys::CLIClose ? &BaseScreen::Quit : &BaseScreen::Back);
            if (action.signal)
            {
                // Copied so that the callback does not refer to the action table, which ends with
                // this method.
                auto signal = action.signal;
                button->ClickCallback = [this, signal] { emit(this->*signal)(); };
            }
            widgets.push_back(button);
        }
        // With a four-letter first label the next button starts at 2 + 4 + g. The step is taken
        // for hidden actions too.
        column += static_cast<uint32_t>(label.size()) + action.gapAfter;
    }
    page.AddProcessor<StaticWidgetsNavigationProcessor>(widgets);
    page.DrawAll();

    // PrintText returns the next free row, which places each text below the one before it, however
    // many lines that took.
    uint32_t row = PrintText({ 2, top + 2 * step },
        QString::fromStdString(Text(Keys::CLIGettingStarted)), WhiteOnBlack, ScreenWidth);
    row = PrintText({ 2, row }, getStartedLink.toString(), CyanOnBlack, ScreenWidth);
    for (const QString& link : cliLinks)
    {
        // Links that would reach the buttons row are left out.
        const auto rows = static_cast<uint32_t>((link.size() + 77) / 78);
        // The length is rounded up to rows of 78, and an empty link counts as one. With
        // buttonsViewLine at 22, a 100-character link needs 2 rows: after row 14 it fits, as 17 is
        // not above 21, but after row 19 it gives 22 and the loop ends. Later links are then
        // dropped too, even shorter ones.
        if (row + 1 + std::max<uint32_t>(rows, 1) > buttonsViewLine - 1)
            break;
        row = PrintText({ 2, row + 1 }, link, CyanOnBlack, ScreenWidth);
    }
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
