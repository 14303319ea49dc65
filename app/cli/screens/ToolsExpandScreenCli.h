#pragma once

#include "BaseScreen.h"
#include "ComponentCliWidget.h"

#include <QList>
#include <QMap>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// One opened component with its description and its sub-components, required first, then
// recommended, then optional. Toggles go to the owner as signals naming the opened component.
class ToolsExpandScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    ToolsExpandScreenCli();
    ~ToolsExpandScreenCli() override;

    void SetComponentList(const QList<ComponentStruct>& list);
    QList<ComponentStruct> GetComponentList();
    void UpdateAvailableSize(QString sizeString);
    ComponentStruct GetComponentByIndex(Index index);
    void SetParentIndex(const Index& index);
    void SetFocusIndex(const Index& index);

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
    void UpdateRequiredSize(QString sizeString);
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
    Index focusIndex;
    QList<ComponentStruct> components;
    std::vector<Core::CliWidgets::ActiveCliWidget*> rows; // of the showing
    QMap<Index, ComponentCliWidget*> rowByIndex; // of the showing, the parent's row included
    Core::CliWidgets::ButtonCliWidget backButton;
    Core::CliWidgets::TextCliWidget hintText;
    Core::CliWidgets::TextCliWidget requiredSizeText;
    Core::CliWidgets::TextCliWidget availableSizeText;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
