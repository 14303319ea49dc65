#pragma once

// The QML context object mouseHelper: the cursor position and application-wide override
// cursors. Override cursors stack: every OverrideCursor needs one RestoreCursor.

#include <QObject>
#include <QPointF>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class MouseHelper : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Global position of the mouse cursor, in screen coordinates.
    Q_INVOKABLE QPointF GetPosition() const;
    Q_INVOKABLE void OverrideCursor(Qt::CursorShape cursor);
    Q_INVOKABLE void RestoreCursor();
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
