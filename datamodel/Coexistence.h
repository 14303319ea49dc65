#pragma once

// How a component lives beside other installations: its upgrade rules and whether it
// installs side by side.

#include "datamodel/Upgrade.h"

#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class Coexistence
{
public:
    explicit Coexistence(bool sxsMode)
        : sxsMode(sxsMode)
    {
    }

    // Appends; no check, repeats kept, order kept.
    void PushBackUpgrade(Upgrade const& upgrade) { upgrades.push_back(upgrade); }
    void SetSXSMode(bool const& value) { sxsMode = value; }

    QVector<Upgrade> GetUpgrades() const { return upgrades; }
    bool IsSXSMode() const { return sxsMode; }

private:
    QVector<Upgrade> upgrades;
    bool sxsMode;
};

} // namespace DataModel
} // namespace TarvoInstaller
