/*
 * Builds a two-row progress display and a component table out of text widgets. The constructors
 * work out the widths from the edges they are given and create the text widgets once; later
 * updates just replace the text of those widgets. Texts are cut and padded to the width of their
 * column, so a short text overwrites what a longer one left behind. In the progress widget,
 * barText does the arithmetic for both the first empty bar and later updates.
 */
#include "ProgressWidgets.h"

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

namespace {

constexpr uint32_t StatusWidth = 14;
constexpr uint32_t PercentageWidth = 5;

// The first keep characters and the ellipsis when text is longer than limit.
QString shorten(const QString& text, int limit, int keep, const char* ellipsis)
{
    return text.size() > limit ? text.left(keep) + QLatin1String(ellipsis) : text;
}

} // namespace

ProgressCliWidget::ProgressCliWidget(WidgetPosition position, unsigned right, bool percentage,
    ColorPair labelPair, ColorPair barPair)
    : CliWidget(position, std::string(), ScreenWidth)
    , x(position.x)
    , y(position.y)
    , rightEdge(right)
    , showPercentage(percentage)
    , labelColorPair(labelPair)
    , barColorPair(barPair)
{
    const uint32_t percentageWidth = showPercentage ? PercentageWidth : 0;
    // Must be set before the two text widgets are made, since barText reads it. A right edge at or
    // before x leaves room for just the percentage, so the bar gets no dashes.
    barWidth = rightEdge > x ? rightEdge - x : percentageWidth;
    label = std::make_unique<TextCliWidget>(WidgetPosition{ x, y }, std::string(), labelColorPair,
        barWidth);
    bar = std::make_unique<TextCliWidget>(WidgetPosition{ x, y + 1 }, barText(0, 100), barColorPair,
        barWidth);
}

std::string ProgressCliWidget::barText(uint64_t current, uint64_t total) const
{
    const uint32_t percentageWidth = showPercentage ? PercentageWidth : 0;
    const uint32_t dashWidth = barWidth > percentageWidth ? barWidth - percentageWidth : 0;
    // With barWidth 45 and the percentage shown, dashWidth is 40. 1 of 3 gives 33 percent, and 33
    // * 40 / 100 is cut to 13, so 13 "#" and 27 "-" are followed by "  33%". The callers must pass
    // a total above zero and a current not above it; otherwise filled could exceed dashWidth and
    // the unsigned subtraction below would wrap.
    const auto percentage =
        static_cast<uint64_t>(static_cast<double>(current) * 100.0 / static_cast<double>(total));
    const auto filled = static_cast<uint32_t>(static_cast<double>(percentage * dashWidth) / 100.0);
    std::string result(filled, '#');
    result.append(dashWidth - filled, '-');
    if (showPercentage)
        result += QStringLiteral("%1%").arg(percentage, 4).toStdString();
    return result;
}

void ProgressCliWidget::DrawWidget()
{
    label->DrawWidget();
    bar->DrawWidget();
}

void ProgressCliWidget::UpdateProgress(const QString& text, uint64_t current, uint64_t total)
{
    // Keeps barText from dividing by zero; current then counts as a percentage.
    if (total == 0)
        total = 100;
    const int widthChars = static_cast<int>(barWidth);
    // The ellipsis has four characters, so a label cut for width 40 keeps 36 of them.
    QString labelText = shorten(text, widthChars, widthChars - 4, " ...");
    labelText = labelText.leftJustified(widthChars, QLatin1Char(' '));
    label->SetText(labelText.toStdString());
    bar->SetText(barText(current < total ? current : total, total));
}

ComponentsCliWidget::ComponentsCliWidget(WidgetPosition topLeft, WidgetPosition bottomRight,
    ColorPair textPair, ColorPair linePair)
    : CliWidget(topLeft, std::string(), ScreenWidth)
    , left(topLeft.x)
    , top(topLeft.y)
    , right(bottomRight.x)
    , bottom(bottomRight.y)
    , tableWidth(right - left)
    , tableHeight(bottom - top)
    , textColorPair(textPair)
    , lineColorPair(linePair)
{
    // Puts "STATUS" above the status column of the rows. For a table 60 wide the gap is 37, and 9
    // + 37 = 46 is also the name width.
    const uint32_t gap = tableWidth >= StatusWidth + 9 ? tableWidth - StatusWidth - 9 : 0;
    headingLines.push_back(std::make_unique<TextCliWidget>(WidgetPosition{ left, top },
        "COMPONENT" + std::string(gap, ' ') + "STATUS", textColorPair, tableWidth));
    headingLines.push_back(std::make_unique<TextCliWidget>(WidgetPosition{ left, top + 1 },
        std::string(tableWidth, '-'), lineColorPair, tableWidth));
    // Two rows go to the heading. Adding to i instead of subtracting from tableHeight avoids
    // unsigned wrapping when the height is below 2.
    for (uint32_t i = 0; i + 2 < tableHeight; ++i)
        rows.push_back(std::make_unique<TextCliWidget>(WidgetPosition{ left, top + 2 + i },
            std::string(tableWidth, ' '), textColorPair, tableWidth));
}

void ComponentsCliWidget::DrawWidget()
{
    for (auto& line : headingLines)
        line->DrawWidget();
    for (auto& row : rows)
        row->DrawWidget();
}

void ComponentsCliWidget::UpdateComponentStatus(const QVector<QPair<QString, QString>>& components)
{
    const int nameWidth = static_cast<int>(tableWidth - StatusWidth);
    const int status = static_cast<int>(StatusWidth);
    size_t i = 0;
    // Components beyond the last row are not shown.
    for (; i < rows.size() && i < static_cast<size_t>(components.size()); ++i)
    {
        const auto& pair = components[static_cast<int>(i)];
        const QString name = shorten(pair.first, nameWidth, nameWidth - 5, " ... ");
        // 9 characters plus the five of the ellipsis fill the 14 of StatusWidth.
        const QString state = shorten(pair.second, status, 9, " ... ");
        rows[i]->SetText((name.leftJustified(nameWidth, QLatin1Char(' '))
            + state.leftJustified(status, QLatin1Char(' ')))
                             .toStdString());
    }
    // Blanks the rows left over when the list is shorter than in the previous update.
    for (; i < rows.size(); ++i)
        rows[i]->SetText(std::string(tableWidth, ' '));
}

std::vector<std::string> ComponentsCliWidget::GetRowTexts() const
{
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row->GetWidgetText());
    return result;
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller
