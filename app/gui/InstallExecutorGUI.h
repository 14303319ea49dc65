#pragma once

// The graphical run mode: the Qt Quick wizard and dashboard over the installer session. It
// publishes itself to QML as installerExecutor, shows an optional splash window, swaps it
// for the main window when the session is ready and turns the run's outcome into the exit
// code.

#include "app/InstallExecutor.h"
#include "app/gui/DataPresenter.h"
#include "app/gui/MouseHelper.h"
#include "app/gui/UtilitiesHelper.h"
#include "core/GlobalVariables.h"
#include "installclient/package/ExecutionStatus.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class InstallExecutorGUI : public InstallExecutor
{
    Q_OBJECT
    Q_PROPERTY(QString Splashscreen READ GetSplashscreen CONSTANT)
    Q_PROPERTY(
        QString WindowSource READ GetWindowSource WRITE SetWindowSource NOTIFY windowSourceChanged)
public:
    InstallExecutorGUI(std::unique_ptr<Parser> parser, int argc, char** argv);
    ~InstallExecutorGUI() override;

    void Initialize() override;
    int Run() override;

    Q_INVOKABLE void SetExitCode(TarvoInstaller::Core::ReturnCode code);
    // The main window asks these once, when it opens.
    Q_INVOKABLE bool IsProductSpecified() const { return isCurrentProductSpecified(); }
    Q_INVOKABLE bool IsPackageValid() const { return isInitializationSuccessful(); }
    Q_INVOKABLE bool IsAfterLoadingPrerequisitesExists() const
    {
        return showAfterLoadingPrerequisites();
    }

    QString GetSplashscreen() const { return splashImage; }
    bool isCurrentProductSpecified() const;
    bool showAfterLoadingPrerequisites() const;
    QString GetWindowSource() const { return windowSource; }
    void SetWindowSource(const QString& source);
    UI::DataPresenter* GetPresenter() const { return presenter.get(); }
    QQmlApplicationEngine* GetEngine() const { return engine.get(); }
    int GetExitCode() const { return exitCode; }

signals:
    void windowSourceChanged();

private slots:
    void LoadMainWindow();
    void LoadProductUnifiedPackagesComplete(bool ok);
    void onInstallActionCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);
    void FinishLoadingInstaller();

private:
    void RunPreamble();
    void ActivateNamedProduct();
    void CreateEngine();

    QString splashImage;
    UI::MouseHelper mouseHelper;
    UI::UtilitiesHelper utilitiesHelper;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QString windowSource;
    std::unique_ptr<UI::DataPresenter> presenter;
    QMetaObject::Connection productLoadConnection;
};

} // namespace InstallClient
} // namespace TarvoInstaller
