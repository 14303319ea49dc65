/*
 * Draws one component as a selectable row and turns keys and clicks into signals. A click asks for
 * Select or Deselect and keys ask for Expand or Collapse, but the record itself changes only in
 * Update, which also rewrites the form field. A disabled component carries a second text widget
 * with the reason, drawn after the row itself.
 */
#include "ComponentCliWidget.h"

#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/KeyCodes.h"

#include <form.h>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;

// The base gets an empty caption because GetFullText needs component, which is built after the
// base. reasonWidget reads component and not value, since value has been moved from by then; this
// relies on component being declared before reasonWidget.
ComponentCliWidget::ComponentCliWidget(ComponentStruct value, WidgetPosition where, unsigned width)
    : ClickableCliWidget(where, std::string(), YellowOnBlack, 3, width)
    , rowWidth(width)
    , component(std::move(value))
    , reasonWidget(std::make_unique<TextCliWidget>(WidgetPosition{ where.x + 2, where.y + 2 },
          component.reasonBrief.toStdString(), CyanOnBlack))
{
}

Index ComponentCliWidget::GetIndex() const
{
    return component.model ? component.model->GetIndex() : Index();
}

// Disabled and mandatory rows have no brackets, as they can't be toggled: "x " when selected,
// nothing otherwise. The size is added to selected rows only. For an installed component the
// selection decides between the "already installed" and "will be removed" notes, and the upgrade
// note is reached only when it is not installed.
std::string ComponentCliWidget::GetFullText()
{
    QString text;
    if (component.disabled || component.mandatory)
        text = component.selected ? QStringLiteral("x ") : QString();
    else
        text = component.selected ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
    if (component.model)
    {
        text += component.model->GetName() + QLatin1Char(' ') + component.model->GetVersion();
        if (component.selected)
            text += QString::fromLatin1(ScreenTexts::HeaderSeparator)
                + (downloadMode ? component.model->GetInclusiveDownloadedSize()
                                : component.model->GetInclusiveInstalledSize());
    }
    if (component.installed)
        text += QString::fromLatin1(
            component.selected ? ScreenTexts::AlreadyInstalled : ScreenTexts::WillBeRemoved);
    else if (component.hasUpgradedVersions && component.selected)
        text += QString::fromLatin1(ScreenTexts::WillBeUpgraded);
    return text.toStdString();
}

void ComponentCliWidget::OnClicked()
{
    Core::Log::LogMessage(ScreenTexts::RowClicked);
    // Fixed rows leave here, so they emit nothing and the base click handling does not run either.
    if (component.disabled || component.mandatory)
        return;
    if (component.selected)
        emit Deselect(GetIndex());
    else
        emit Select(GetIndex());
    ClickableCliWidget::OnClicked();
}

bool ComponentCliWidget::ProcessInput(int key)
{
    // Collapsed and expanded views answer different keys. Escape is left unhandled while
    // collapsed, so it returns false.
    if (!expandedView)
    {
        if (key == 'E' || key == 'e' || key == 10 || key == 13 || key == KEY_RIGHT
            || key == KEY_ENTER)
        {
            emit Expand(GetIndex());
            return true;
        }
        return false;
    }
    if (key == 'C' || key == 'c' || key == Key::Escape || key == KEY_LEFT)
    {
        emit Collapse(GetIndex());
        return true;
    }
    // Enter counts as handled in the expanded view although it does nothing there.
    return key == 10 || key == 13 || key == KEY_ENTER;
}

QString ComponentCliWidget::reason() const
{
    return fullReason ? component.reasonFull : component.reasonBrief;
}

void ComponentCliWidget::drawReason()
{
    if (!component.disabled)
        return;
    // The position is read again on each draw, so the reason follows a row that has moved since
    // construction.
    reasonWidget->SetPosition({ position.x + 2, position.y + 2 });
    reasonWidget->DrawWidget();
}

void ComponentCliWidget::DrawWidget()
{
    ClickableCliWidget::DrawWidget();
    drawReason();
}

void ComponentCliWidget::SetActive(bool active)
{
    ClickableCliWidget::SetActive(active);
    drawReason();
}

void ComponentCliWidget::Update(const ComponentStruct& value)
{
    component = value;
    // Without a form field only the record changes; GetFullText builds the text from it when next
    // called.
    if (field)
        set_field_buffer(field, 0, GetFullText().c_str());
    if (component.disabled)
        reasonWidget->SetText(reason().toStdString());
}

void ComponentCliWidget::SetFullReason(bool full)
{
    if (full == fullReason)
        return;
    // The choice is kept even for an enabled component, so a later Update that disables it picks
    // the right text through reason().
    fullReason = full;
    if (component.disabled)
        reasonWidget->SetText(reason().toStdString());
}

unsigned ComponentCliWidget::GetActualHeight()
{
    if (!component.disabled)
        return height;
    // A reason of 100 characters in a row 78 wide gives 3 + 1 + 1 = 5 lines, an empty one 4.
    // rowWidth must not be zero for a disabled component.
    return 3 + static_cast<unsigned>(reason().size()) / rowWidth + 1;
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
