#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Names the file whose download failed and offers to retry (Next) or leave (Quit).
class DownloadRetryScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    void SetFailedFileURl(QString url);

public slots:
    void ShowScreen() override;

private:
    QString failedFileUrl;
};

// The URL without its user information, query and fragment, fit to be shown and logged.
QString UrlForDisplay(const QString& url);

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
