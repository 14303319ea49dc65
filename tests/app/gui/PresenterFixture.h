#pragma once

// A data presenter over a session of its own on the signed sample product.

#include "app/gui/DataPresenter.h"
#include "core/LogNamingPolicy.h"
#include "tests/installclient/SessionFixture.h"
#include "tests/support/EventWait.h"

#include <QSignalSpy>

namespace TarvoInstaller {
namespace Test {

class PresenterFixture : public SessionFixture
{
protected:
    static constexpr const char* productId = "tarvo.sample.product";

    void SetUp() override
    {
        SessionFixture::SetUp();
        Core::Log::UpdateLocation(Core::LogNamingPolicyFixedFolder(Path("logs")));
        Core::Log::OpenLogFile(QStringLiteral("session.log"));
    }

    void TearDown() override
    {
        presenter.reset();
        session.reset();
        Core::Log::CloseUserLogFile();
        Core::Log::CloseLogFile();
        Core::Log::ResetNamingPolicy();
    }

    // The session as the graphical mode starts it, with the product active when a mode is
    // given; then the presenter.
    void Start(Core::InstallMode mode = Core::None)
    {
        session = MakeSession();
        QObject::connect(session.get(), &InstallClient::IInstaller::currentProductChanged,
            session.get(), &InstallClient::IInstaller::OpenUserLogFile);
        QObject::connect(session.get(), &InstallClient::IInstaller::installationCompleted,
            session.get(), &InstallClient::IInstaller::CopyRemoveUserLogFiles);
        session->LoadPackage(SamplePackage());
        session->LoadInstallerCache();
        if (mode != Core::None)
        {
            ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", mode), 0);
            QSignalSpy loaded(session.get(),
                &InstallClient::IInstaller::LoadProductUnifiedPackagesComplete);
            session->LoadProductUnifiedPackages();
            ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }, 60000));
            ASSERT_TRUE(loaded.first().first().toBool());
        }
        presenter = std::make_unique<InstallClient::UI::DataPresenter>(session.get());
    }

    // Row of the top-level view that shows the component id.
    int TopLevelRow(const QString& id) const
    {
        auto* view = presenter->GetCurrentProductTopLevelComponents();
        for (int row = 0; row < view->rowCount(); ++row)
        {
            if (view->GetComponentByIndex(row)->GetIndex().id == id)
                return row;
        }
        return -1;
    }

    std::unique_ptr<InstallClient::Installer> session;
    std::unique_ptr<InstallClient::UI::DataPresenter> presenter;
};

} // namespace Test
} // namespace TarvoInstaller
