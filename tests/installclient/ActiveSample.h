#pragma once

// The sample product made active in a fresh session, its graph loaded, for the tests of the
// session's views, selection, locations, prerequisite checks and IDE choices.

#include "installclient/ComponentUIModel.h"
#include "installclient/Installer.h"
#include "tests/installclient/SessionFixture.h"

#include <QSignalSpy>

namespace TarvoInstaller {
namespace Test {

class ActiveSampleFixture : public SessionFixture
{
protected:
    static constexpr const char* productId = "tarvo.sample.product";

    // A session with the sample package loaded and its product active for mode; the graph
    // is built and filtered when it returns.
    std::unique_ptr<InstallClient::Installer> ActiveSession(
        Core::InstallMode mode = Core::InstallMode::Install)
    {
        auto session = MakeSession();
        session->LoadPackage(SamplePackage());
        EXPECT_EQ(session->SetActiveProduct(productId, "1.0.0", "", mode), 0);
        QSignalSpy loaded(session.get(),
            &InstallClient::IInstaller::LoadProductUnifiedPackagesComplete);
        session->LoadProductUnifiedPackages();
        EXPECT_TRUE(loaded.count() == 1 || loaded.wait(60000));
        EXPECT_EQ(loaded.count(), 1);
        if (loaded.count() == 1)
        {
            EXPECT_TRUE(loaded.first().first().toBool());
        }
        return session;
    }

    static InstallClient::Index Key(const char* id)
    {
        return InstallClient::Index{ QString::fromLatin1(id), Core::Version("1.0.0"), QString() };
    }

    // A model of the component with that id, without texts.
    static std::unique_ptr<InstallClient::ComponentUIModel> Model(const char* id)
    {
        return std::make_unique<InstallClient::ComponentUIModel>(Key(id), DataModel::Display());
    }
};

} // namespace Test
} // namespace TarvoInstaller
