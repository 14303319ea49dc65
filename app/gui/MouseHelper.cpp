/*
 * Forwards to QCursor and QGuiApplication; the stack of override cursors belongs to the
 * application, so instances share it and destroying one restores nothing.
 */
#include "app/gui/MouseHelper.h"

#include <QCursor>
#include <QGuiApplication>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

QPointF MouseHelper::GetPosition() const
{
    return QPointF(QCursor::pos());
}

void MouseHelper::OverrideCursor(Qt::CursorShape cursor)
{
    QGuiApplication::setOverrideCursor(QCursor(cursor));
}

void MouseHelper::RestoreCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
