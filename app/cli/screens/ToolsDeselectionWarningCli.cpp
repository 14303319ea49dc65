/*
 * Asks whether to remove a component that others still require. The page resolves the required
 * parents' indices to names through the component list, places the text at about mid-screen and
 * answers with Remove or Keep, each carrying the component's index. The owner must fill the public
 * fields before the showing, since the page reads them while it is built.
 */
#include "ToolsDeselectionWarningCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

namespace {

// The first sentence, MaxNames names, the summing-up line and the closing sentence, one row each,
// end at buttonsViewLine - 2, which leaves one row free above the buttons.
constexpr uint32_t WarningRow = buttonsViewLine / 2 - 2;
// Names that fit between the first sentence and the closing one above the buttons.
constexpr int MaxNames = static_cast<int>(buttonsViewLine - 2 - WarningRow - 2);

} // namespace

ComponentStruct ToolsDeselectionWarningCli::GetComponentByIndex(Index index)
{
    for (const ComponentStruct& record : components)
        if (record.model && record.model->GetIndex() == index)
            return record;
    // An unknown index gives a record without a model, so callers test model before using the
    // result.
    return ComponentStruct();
}

std::string ToolsDeselectionWarningCli::MakeUpWarning(const Index&, const QList<Index>& required,
    const QList<Index>&)
{
    QString text = QString::fromStdString(Text(Keys::CLIToolIsRequiredForOtherTools));
    int names = 0;
    for (const Index& parent : required)
    {
        const ComponentStruct record = GetComponentByIndex(parent);
        // A parent missing from the list is skipped before the count and takes no room.
        if (!record.model)
            continue;
        // The list is held above the buttons: the names beyond the room are summed up.
        if (++names > MaxNames)
        {
            text += QStringLiteral("\n\t") + QLatin1String(ScreenTexts::MoreNames);
            break;
        }
        text += QStringLiteral("\n\t") + record.model->GetName();
    }
    text += QStringLiteral("\n  ")
        + QString::fromStdString(Text(Keys::CLIRemovingThisToolWillRemoveDependent));
    return text.toStdString();
}

void ToolsDeselectionWarningCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowToolsWarning, ScreenTexts::HideToolsWarning,
        Text(Keys::CLIRemovingComponent), [this](ScreenPage& page) {
            // The index is copied into both callbacks, so the answer names the component this page
            // was built for even if the field changes meanwhile.
            const Index index = componentIndex;
            const std::string removeLabel = Text(Keys::CLIRemove);
            auto* remove = AddButton(page, 2, removeLabel, &BaseScreen::Back);
            remove->ClickCallback = [this, index] { emit Remove(index); };
            auto* keep =
                AddButton(page, 2 + static_cast<uint32_t>(removeLabel.size()) + 2 * buttonsSpacing,
                    Text(Keys::CLIKeep), &BaseScreen::Back);
            keep->ClickCallback = [this, index] { emit Keep(index); };
            page.AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ remove, keep });
            AddLine(page, 2, WarningRow,
                MakeUpWarning(index, requiredParents, recommendedAndOptionalParents), WhiteOnBlack);
            page.DrawAll();
        });
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
