#pragma once

// One upgrade rule of a coexistence block: which installed component (id, language,
// versions) it concerns, what happens to it, and its MSI, rpm and deb identities.

#include "core/VersionRange.h"
#include "datamodel/Enumerations.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class Upgrade
{
public:
    // Action remove, downgrades prevented, not upgrade mode, empty language, any version
    // in all four ranges.
    Upgrade();

    // Checked with CheckIdFormat first; a refused id throws and the id held stays.
    void SetId(QString const& value);
    // Ranges in interval notation, parsed first: a bad text throws and the range stays.
    void SetVersion(QString const& value);
    // The null range: matches no installed version.
    void SetVersionToNull();
    // Stores GetLanguage(value) (an empty text becomes the neutral language); a rule whose
    // language was never set keeps the empty text.
    void SetLanguage(QString const& value);
    void SetAction(CoexistenceAction const& value) { action = value; }
    void SetPreventDowngrade(bool const& value) { preventDowngrade = value; }
    void SetUpgradeMode(bool const& value) { upgradeMode = value; }
    // A GUID in braces; otherwise Core::LogicErrorException with the field's prefix.
    void SetMsiProductCode(QString const& value);
    void SetMsiUpgradeCode(QString const& value);
    // Checked as a GUID; a code already held (case-sensitive) is dropped with a warning.
    void PushBackMsiComponentCode(QString const& code);
    void SetMsiProductVersion(QString const& value);
    // No check; a name already held keeps its first value, with a warning.
    void PushBackMsiRemoveProperty(QString const& name, QString const& value);
    // Letters, digits, dots, underscores, plus signs and hyphens.
    void SetRpmName(QString const& value);
    void SetRpmVersion(QString const& value);
    // Letters, digits, dots, plus signs and hyphens (no underscore).
    void SetDebName(QString const& value);
    void SetDebVersion(QString const& value);

    QString GetId() const { return id; }
    Core::VersionRange GetVersion() const { return version; }
    QString GetLanguage() const { return language; }
    CoexistenceAction GetAction() const { return action; }
    bool IsPreventDowngrade() const { return preventDowngrade; }
    bool IsUpgradeMode() const { return upgradeMode; }
    QString GetMsiProductCode() const { return msiProductCode; }
    QString GetMsiUpgradeCode() const { return msiUpgradeCode; }
    QVector<QString> GetMsiComponentCodes() const { return msiComponentCodes; }
    Core::VersionRange GetMsiProductVersion() const { return msiProductVersion; }
    // Property name to value, ordered by name.
    QMap<QString, QString> GetMsiRemoveProperty() const { return msiRemoveProperties; }
    QString GetRpmName() const { return rpmName; }
    Core::VersionRange GetRpmVersion() const { return rpmVersion; }
    QString GetDebName() const { return debName; }
    Core::VersionRange GetDebVersion() const { return debVersion; }

private:
    QString id;
    Core::VersionRange version;
    QString language;
    CoexistenceAction action = CoexistenceAction::Remove;
    bool preventDowngrade = true;
    bool upgradeMode = false;
    QString msiProductCode;
    QString msiUpgradeCode;
    QVector<QString> msiComponentCodes;
    Core::VersionRange msiProductVersion;
    QMap<QString, QString> msiRemoveProperties;
    QString rpmName;
    Core::VersionRange rpmVersion;
    QString debName;
    Core::VersionRange debVersion;
};

} // namespace DataModel
} // namespace TarvoInstaller
