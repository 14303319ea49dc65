#pragma once

#include "ComponentScreenBase.h"

#include <QList>
#include <QMap>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// One opened component with its description and its sub-components, required first, then
// recommended, then optional. Toggles go to the owner as signals naming the opened component.
class ToolsExpandScreenCli : public ComponentScreenBase
{
    Q_OBJECT

public:
    ToolsExpandScreenCli();
    ~ToolsExpandScreenCli() override;

    void SetParentIndex(const Index& index);

    static bool IsInList(std::shared_ptr<ComponentUIModel> component,
        QList<std::shared_ptr<ComponentUIModel>> list);

    std::atomic<bool> downloadMode{ false };

signals:
    void Select(Index index, QList<Index> parentIndecies);
    void Deselect(Index index, QList<Index> ignoredParents);
    void Collapse(Index index);

public slots:
    void OnSelect(Index index);
    void OnDeselect(Index index);
    void OnCollapse(Index index);
    void UpdateComponents();
    void ShowScreen() override;

protected:
    void OnPageEnd() override;

private:
    void build(ScreenPage& page);
    ComponentCliWidget* addRow(ScreenPage& page, const ComponentStruct& record,
        Core::CliWidgets::WidgetPosition position, unsigned width);
    QList<Index> parentsOf(const Index& index);
    // The description's lines, the first from column 2, the others from column 0.
    uint32_t addDescription(ScreenPage& page, const QString& text, uint32_t row, uint32_t maxLines);

    // All members below are guarded by the terminal lock.
    Index parentIndex;
    std::vector<Core::CliWidgets::ActiveCliWidget*> rows; // of the showing
    QMap<Index, ComponentCliWidget*> rowByIndex; // of the showing, the parent's row included
    Core::CliWidgets::ButtonCliWidget backButton;
    Core::CliWidgets::TextCliWidget hintText;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
