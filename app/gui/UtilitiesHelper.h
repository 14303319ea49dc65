#pragma once

// The QML context object utilitiesHelper.

#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class UtilitiesHelper : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The folder part of a path: everything before its last separator, "." when none.
    Q_INVOKABLE QString GetPath(QString filePath) const;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
