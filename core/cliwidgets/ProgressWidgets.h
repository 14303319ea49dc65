#pragma once

// The progress bar and the component status table of a running operation.

#include "BasicWidgets.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

// A label row over a bar of "#" and "-", optionally followed by the percentage.
class ProgressCliWidget : public CliWidget
{
public:
    ProgressCliWidget(WidgetPosition position, unsigned rightEdge, bool showPercentage,
        ColorPair labelPair, ColorPair barPair);

    void DrawWidget() override;
    void UpdateProgress(const QString& label, uint64_t current, uint64_t total);

    std::string GetLabelText() const { return label->GetWidgetText(); }
    std::string GetBarText() const { return bar->GetWidgetText(); }

private:
    std::string barText(uint64_t current, uint64_t total) const;

    std::unique_ptr<TextCliWidget> label;
    std::unique_ptr<TextCliWidget> bar;
    uint32_t x;
    uint32_t y;
    uint32_t rightEdge;
    uint32_t barWidth;
    bool showPercentage;
    ColorPair labelColorPair;
    ColorPair barColorPair;
};

// "COMPONENT" and "STATUS" over a dash row and one row per component.
class ComponentsCliWidget : public CliWidget
{
public:
    ComponentsCliWidget(WidgetPosition topLeft, WidgetPosition bottomRight, ColorPair textPair,
        ColorPair linePair);

    void DrawWidget() override;
    void UpdateComponentStatus(const QVector<QPair<QString, QString>>& components);

    std::vector<std::string> GetRowTexts() const;

private:
    uint32_t left;
    uint32_t top;
    uint32_t right;
    uint32_t bottom;
    uint32_t tableWidth;
    uint32_t tableHeight;
    std::vector<std::unique_ptr<TextCliWidget>> headingLines;
    std::vector<std::unique_ptr<TextCliWidget>> rows;
    ColorPair textColorPair;
    ColorPair lineColorPair;
};

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller
