#pragma once

// One entry of a component manifest's searcher list: the meta-variables it supplies and
// where their values are found. The filled field group decides the kind of searcher
// that the meta-variable subsystem builds (DetectSearcherType).

#include "core/VersionRange.h"
#include "datamodel/Certificate.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

enum class SearcherType : qint32
{
    None = 0,
    Registry = 1,
    File = 2,
    Environment = 3,
    Msi = 4,
    Rpm = 5,
    Deb = 6,
    Up = 7,
    GraphUp = 8,
    Custom = 9,
    FixedValue = 10
};

// Texts default to empty, lists to empty, version ranges to the match-any range, the
// languages to empty until set. Checked setters throw Core::LogicErrorException and keep
// the value held; range setters let the range parser's exception pass the same way.
class Searcher : public Certificate
{
public:
    Searcher();
    Searcher(Searcher const&) = default;
    Searcher& operator=(Searcher const&) = default;
    // A move takes the fields but copies the certificate file names: the source keeps them.
    Searcher(Searcher&& other) noexcept;
    Searcher& operator=(Searcher&& other) noexcept;
    ~Searcher() override;

    // Common. Ids are appended in order, duplicates kept.
    void PushBackId(QString const& id) { fields.ids.push_back(id); }
    void SetDefaultValue(QString const& value) { fields.defaultValue = value; }
    void SetGlobal(bool const& value) { fields.global = value; }
    QVector<QString> GetIds() const { return fields.ids; }
    // The first id, or an empty text without ids.
    QString GetId() const { return fields.ids.isEmpty() ? QString() : fields.ids.first(); }
    QString GetDefaultValue() const { return fields.defaultValue; }
    bool GetGlobal() const { return fields.global; }

    // Windows registry (kept, not searched on this platform).
    void SetRegistryKey(QString const& value) { fields.registryKey = value; }
    void SetRegistryValue(QString const& value) { fields.registryValue = value; }
    void SetRegistryType(QString const& value) { fields.registryType = value; }
    void SetRegistryData(QString const& value) { fields.registryData = value; }
    QString GetRegistryKey() const { return fields.registryKey; }
    QString GetRegistryValue() const { return fields.registryValue; }
    QString GetRegistryType() const { return fields.registryType; }
    QString GetRegistryData() const { return fields.registryData; }

    // File.
    void SetFileName(QString const& value) { fields.fileName = value; }
    void SetFileVersion(QString const& range);
    QString GetFileName() const { return fields.fileName; }
    Core::VersionRange GetFileVersion() const { return fields.fileVersion; }

    // Environment variable.
    void SetEnvironmentVar(QString const& value) { fields.environmentVar = value; }
    QString GetEnvironmentVar() const { return fields.environmentVar; }

    // Windows Installer (kept, not searched on this platform). Codes are GUIDs in braces.
    void SetMsiProductCode(QString const& code);
    void SetMsiUpgradeCode(QString const& code);
    // Checked, then appended; duplicates kept.
    void PushBackMsiComponentCode(QString const& code);
    void SetMsiProductVersion(QString const& range);
    void SetMsiInstallPath(QString const& value) { fields.msiInstallPath = value; }
    QString GetMsiProductCode() const { return fields.msiProductCode; }
    QString GetMsiUpgradeCode() const { return fields.msiUpgradeCode; }
    QVector<QString> GetMsiComponentCodes() const { return fields.msiComponentCodes; }
    Core::VersionRange GetMsiProductVersion() const { return fields.msiProductVersion; }
    QString GetMsiInstallPath() const { return fields.msiInstallPath; }

    // rpm and deb package databases.
    void SetRpmName(QString const& name);
    void SetRpmVersion(QString const& range);
    void SetDebName(QString const& name);
    void SetDebVersion(QString const& range);
    QString GetRpmName() const { return fields.rpmName; }
    Core::VersionRange GetRpmVersion() const { return fields.rpmVersion; }
    QString GetDebName() const { return fields.debName; }
    Core::VersionRange GetDebVersion() const { return fields.debVersion; }

    // Installed package in the installer's database. Names are checked as ids; languages
    // are stored normalised (an empty or unknown tag becomes the neutral language).
    void SetUpName(QString const& name);
    void SetUpVersion(QString const& range);
    void SetUpLanguage(QString const& language);
    void SetUpProductName(QString const& value) { fields.upProductName = value; }
    void SetUpProductVersion(QString const& range);
    void SetUpProductLanguage(QString const& language);
    QString GetUpName() const { return fields.upName; }
    Core::VersionRange GetUpVersion() const { return fields.upVersion; }
    QString GetUpLanguage() const { return fields.upLanguage; }
    QString GetUpProductName() const { return fields.upProductName; }
    Core::VersionRange GetUpProductVersion() const { return fields.upProductVersion; }
    QString GetUpProductLanguage() const { return fields.upProductLanguage; }

    // Package in the component graph.
    void SetGraphUpName(QString const& name);
    void SetGraphUpVersion(QString const& range);
    void SetGraphUpLanguage(QString const& language);
    QString GetGraphUpName() const { return fields.graphUpName; }
    Core::VersionRange GetGraphUpVersion() const { return fields.graphUpVersion; }
    QString GetGraphUpLanguage() const { return fields.graphUpLanguage; }

    // Custom program or library function.
    void SetCustomFileName(QString const& value) { fields.customFileName = value; }
    void SetCustomFunction(QString const& value) { fields.customFunction = value; }
    // Appended in order, duplicates kept.
    void PushBackCustomParameter(QString const& value) { fields.customParameters.push_back(value); }
    void SetCustomOutputFormat(QString const& value) { fields.customOutputFormat = value; }
    QString GetCustomFileName() const { return fields.customFileName; }
    QString GetCustomFunction() const { return fields.customFunction; }
    QVector<QString> GetCustomParameters() const { return fields.customParameters; }
    QString GetCustomOutputFormat() const { return fields.customOutputFormat; }

    // Whether one group is filled; each asks its deciding field only.
    bool IsRegistrySearcherActivated() const { return !fields.registryKey.isEmpty(); }
    bool IsFileSearcherActivated() const { return !fields.fileName.isEmpty(); }
    bool IsEnvironmentSearcherActivated() const { return !fields.environmentVar.isEmpty(); }
    bool IsMsiSearcherActivated() const;
    bool IsRpmSearcherActivated() const { return !fields.rpmName.isEmpty(); }
    bool IsDebSearcherActivated() const { return !fields.debName.isEmpty(); }
    bool IsUpSearcherActivated() const { return !fields.upName.isEmpty(); }
    bool IsGraphUpSearcherActivated() const { return !fields.graphUpName.isEmpty(); }
    bool IsCustomSearcherActivated() const { return !fields.customFileName.isEmpty(); }

    // The first filled group in the order file, custom, registry, environment, MSI, rpm,
    // deb, installed package, graph package; else FixedValue with a default value; else
    // None.
    SearcherType DetectSearcherType() const;

private:
    // Everything but the base, so that a move can take it in one piece.
    struct Fields
    {
        Fields();

        QVector<QString> ids;
        QString defaultValue;
        bool global = false;

        QString registryKey;
        QString registryValue;
        QString registryType;
        QString registryData;

        QString fileName;
        Core::VersionRange fileVersion;

        QString environmentVar;

        QString msiProductCode;
        QString msiUpgradeCode;
        QVector<QString> msiComponentCodes;
        Core::VersionRange msiProductVersion;
        QString msiInstallPath;

        QString rpmName;
        Core::VersionRange rpmVersion;
        QString debName;
        Core::VersionRange debVersion;

        QString upName;
        Core::VersionRange upVersion;
        QString upLanguage;
        QString upProductName;
        Core::VersionRange upProductVersion;
        QString upProductLanguage;

        QString graphUpName;
        Core::VersionRange graphUpVersion;
        QString graphUpLanguage;

        QString customFileName;
        QString customFunction;
        QVector<QString> customParameters;
        QString customOutputFormat;
    };

    Fields fields;
};

} // namespace DataModel
} // namespace TarvoInstaller
