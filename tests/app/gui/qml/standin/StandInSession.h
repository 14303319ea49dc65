#pragma once

// One sample product published to a QML engine the way the graphical run mode publishes
// the real presenter: installerData, installerExecutor, mouseHelper and utilitiesHelper.

#include "StandInInstallerData.h"
#include "StandInModels.h"

class QQmlEngine;

namespace TarvoInstaller {
namespace GuiStandIn {

class StandInSession : public QObject
{
    Q_OBJECT

public:
    explicit StandInSession(QObject* parent = nullptr);

    // Sets the context objects on the engine's root context and adds the resource bundle's
    // fonts; the enum module must be registered once per process (RegisterStandInEnums).
    void Publish(QQmlEngine& engine);
    // Fills the lists with a product of two top-level components, one with dependencies,
    // and forgets every answer and call a test set (QML tests reach it as standIn.reset()).
    Q_INVOKABLE void FillSample();
    Q_INVOKABLE void reset() { FillSample(); }

    StandInInstallerData data;
    StandInExecutor executor;
    StandInRowsModel selectedComponents;
    StandInRowsModel components;
    StandInRowsModel topLevel;
    StandInRowsModel installedProducts;
    StandInSteps steps;
    // Children of the session: QML never takes objects that have a parent.
    StandInItem* product = nullptr;
    QList<StandInItem*> items;
};

} // namespace GuiStandIn
} // namespace TarvoInstaller
