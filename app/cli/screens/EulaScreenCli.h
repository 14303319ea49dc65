#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The licence as plain text in a scrolling view, with a Back button.
class EulaScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    // Stores the plain-text form of the HTML text.
    void SetEulaText(const QString& text);

public slots:
    void ShowScreen() override;

private:
    QString eulaText;
};

// The plain-text form of an HTML text, as a rich-text document gives it.
QString HtmlToPlainText(const QString& html);

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
