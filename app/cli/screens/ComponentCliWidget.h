/*
 * Pairs a copyable record with the widget that shows it. The widget keeps its own copy, so a
 * changed record has to be handed in again through Update.
 */
#pragma once

// One component of the selection screens: its record and its three-line row.

#include "installclient/ComponentUIModel.h"

#include "core/cliwidgets/BasicWidgets.h"

#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

struct ComponentStruct
{
    // May be null; the row then has no name or size and reports a default Index.
    std::shared_ptr<ComponentUIModel> model;
    bool installed = false;
    bool selected = false;
    bool disabled = false;
    bool topLevelVisible = false;
    bool mandatory = false;
    QString reasonBrief = QStringLiteral("");
    QString reasonFull;
    bool hasUpgradedVersions = false;
};

class ComponentCliWidget : public Core::CliWidgets::ClickableCliWidget
{
    Q_OBJECT

public:
    ComponentCliWidget(ComponentStruct component, Core::CliWidgets::WidgetPosition position,
        unsigned width);

    void DrawWidget() override;
    void SetActive(bool active) override;
    bool ProcessInput(int key) override;
    std::string GetFullText() override;
    void OnClicked() override;

    void Update(const ComponentStruct& value);
    void SetFullReason(bool full);
    unsigned GetActualHeight();
    Index GetIndex() const;

    bool expandedView = false;
    // Picks the downloaded size over the installed one in GetFullText. Setting it does not rewrite
    // a field already filled; Update does.
    bool downloadMode = false;

signals:
    void Select(Index index);
    void Deselect(Index index);
    void Expand(Index index);
    void Collapse(Index index);

private:
    void drawReason();
    QString reason() const;

    unsigned rowWidth;
    bool fullReason = false;
    ComponentStruct component;
    // Must stay declared after component, whose reasonBrief its initializer reads.
    std::unique_ptr<Core::CliWidgets::TextCliWidget> reasonWidget;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
