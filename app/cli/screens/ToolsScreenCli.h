#pragma once

#include "ComponentScreenBase.h"

#include <QList>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The product's top-level components with their sizes, and Next, Back and Quit. Selection
// requests go to the owner as signals; the owner's answers come back through the setters.
class ToolsScreenCli : public ComponentScreenBase
{
    Q_OBJECT

public:
    ToolsScreenCli();
    ~ToolsScreenCli() override;

    void SetNextDisabled(bool disabled);

    std::atomic<bool> downloadMode{ false };

signals:
    void Select(Index index, QList<Index> parentIndecies);
    void Deselect(Index index, QList<Index> ignoredParents);
    void Expand(Index index);

public slots:
    void OnSelect(Index index);
    void OnDeselect(Index index);
    void OnExpand(Index index);
    void UpdateComponents();
    void ShowScreen() override;

protected:
    void OnPageEnd() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> rows; // of the showing (terminal lock)
    std::vector<ComponentCliWidget*> rowByIndex;
    Core::CliWidgets::ButtonCliWidget nextButton;
    Core::CliWidgets::ButtonCliWidget backButton;
    Core::CliWidgets::ButtonCliWidget quitButton;
    Core::CliWidgets::TextCliWidget hintText;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
