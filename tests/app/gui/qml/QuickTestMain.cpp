// Qt Quick Tests of the pages: each test file's engine gets its own stand-in session.

#include "app/gui/QmlEnums.h"
#include "standin/StandInSession.h"

#include <QQmlEngine>
#include <QtQuickTest>

using namespace TarvoInstaller::GuiStandIn;

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        TarvoInstaller::InstallClient::QmlEnums::RegisterInstallerTypes();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        auto* session = new StandInSession(engine);
        session->FillSample();
        session->Publish(*engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(gui_qml, Setup)

#include "QuickTestMain.moc"
