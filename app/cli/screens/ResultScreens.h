#pragma once

// The three pages that end a run: completion, failure and cancellation.

#include "BaseScreen.h"

#include <QStringList>
#include <QUrl>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class InstallationCompleteScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    // Written by the owner before it shows the screen.
    InstallFlow installFlow = Install;
    bool successWithFail = false;
    QString logFilePath;
    QString installationLocation;

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> widgets;
};

class FailInstallationScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    // Written by the owner before it shows the screen.
    QUrl developerForumLink;
    QUrl faqLink;
    QStringList errors;
    QString logFilePath;

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);
};

class CancelScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    // Written by the owner before it shows the screen.
    QString logFilePath;
    QString resultMessage;
    InstallFlow installFlow = Install;

public slots:
    void ShowScreen() override;

private:
    int nextRow = 2;
    std::string currentOperation;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
