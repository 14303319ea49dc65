#pragma once

#include "BaseScreen.h"
#include "ComponentCliWidget.h"

#include <QList>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The product's top-level components with their sizes, and Next, Back and Quit. Selection
// requests go to the owner as signals; the owner's answers come back through the setters.
class ToolsScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    ToolsScreenCli();
    ~ToolsScreenCli() override;

    void SetComponentList(const QList<ComponentStruct>& list);
    QList<ComponentStruct> GetComponentList();
    void UpdateAvailableSize(QString sizeString);
    void SetNextDisabled(bool disabled);
    ComponentStruct GetComponentByIndex(Index index);
    void SetFocusIndex(const Index& index);

    std::atomic<bool> downloadMode{ false };

signals:
    void Select(Index index, QList<Index> parentIndecies);
    void Deselect(Index index, QList<Index> ignoredParents);
    void Expand(Index index);

public slots:
    void OnSelect(Index index);
    void OnDeselect(Index index);
    void OnExpand(Index index);
    void UpdateRequiredSize(QString sizeString);
    void UpdateComponents();
    void ShowScreen() override;

protected:
    void OnPageEnd() override;

private:
    void build(ScreenPage& page);

    Index focusIndex;
    QList<ComponentStruct> components;
    std::vector<Core::CliWidgets::ActiveCliWidget*> rows; // of the showing (terminal lock)
    std::vector<ComponentCliWidget*> rowByIndex;
    Core::CliWidgets::ButtonCliWidget nextButton;
    Core::CliWidgets::ButtonCliWidget backButton;
    Core::CliWidgets::ButtonCliWidget quitButton;
    Core::CliWidgets::TextCliWidget hintText;
    Core::CliWidgets::TextCliWidget requiredSizeText;
    Core::CliWidgets::TextCliWidget availableSizeText;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
