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
    Searcher(Searcher&&) = default;
    Searcher& operator=(Searcher&&) = default;
    ~Searcher() override;

    // Common. Ids are appended in order, duplicates kept.
    void PushBackId(QString const& id) { ids.push_back(id); }
    void SetDefaultValue(QString const& value) { defaultValue = value; }
    void SetGlobal(bool const& value) { global = value; }
    QVector<QString> GetIds() const { return ids; }
    // The first id, or an empty text without ids.
    QString GetId() const { return ids.isEmpty() ? QString() : ids.first(); }
    QString GetDefaultValue() const { return defaultValue; }
    bool GetGlobal() const { return global; }

    // Windows registry (kept, not searched on this platform).
    void SetRegistryKey(QString const& value) { registryKey = value; }
    void SetRegistryValue(QString const& value) { registryValue = value; }
    void SetRegistryType(QString const& value) { registryType = value; }
    void SetRegistryData(QString const& value) { registryData = value; }
    QString GetRegistryKey() const { return registryKey; }
    QString GetRegistryValue() const { return registryValue; }
    QString GetRegistryType() const { return registryType; }
    QString GetRegistryData() const { return registryData; }

    // File.
    void SetFileName(QString const& value) { fileName = value; }
    void SetFileVersion(QString const& range);
    QString GetFileName() const { return fileName; }
    Core::VersionRange GetFileVersion() const { return fileVersion; }

    // Environment variable.
    void SetEnvironmentVar(QString const& value) { environmentVar = value; }
    QString GetEnvironmentVar() const { return environmentVar; }

    // Windows Installer (kept, not searched on this platform). Codes are GUIDs in braces.
    void SetMsiProductCode(QString const& code);
    void SetMsiUpgradeCode(QString const& code);
    // Checked, then appended; duplicates kept.
    void PushBackMsiComponentCode(QString const& code);
    void SetMsiProductVersion(QString const& range);
    void SetMsiInstallPath(QString const& value) { msiInstallPath = value; }
    QString GetMsiProductCode() const { return msiProductCode; }
    QString GetMsiUpgradeCode() const { return msiUpgradeCode; }
    QVector<QString> GetMsiComponentCodes() const { return msiComponentCodes; }
    Core::VersionRange GetMsiProductVersion() const { return msiProductVersion; }
    QString GetMsiInstallPath() const { return msiInstallPath; }

    // rpm and deb package databases.
    void SetRpmName(QString const& name);
    void SetRpmVersion(QString const& range);
    void SetDebName(QString const& name);
    void SetDebVersion(QString const& range);
    QString GetRpmName() const { return rpmName; }
    Core::VersionRange GetRpmVersion() const { return rpmVersion; }
    QString GetDebName() const { return debName; }
    Core::VersionRange GetDebVersion() const { return debVersion; }

    // Installed package in the installer's database. Names are checked as ids; languages
    // are stored normalised (an empty or unknown tag becomes the neutral language).
    void SetUpName(QString const& name);
    void SetUpVersion(QString const& range);
    void SetUpLanguage(QString const& language);
    void SetUpProductName(QString const& value) { upProductName = value; }
    void SetUpProductVersion(QString const& range);
    void SetUpProductLanguage(QString const& language);
    QString GetUpName() const { return upName; }
    Core::VersionRange GetUpVersion() const { return upVersion; }
    QString GetUpLanguage() const { return upLanguage; }
    QString GetUpProductName() const { return upProductName; }
    Core::VersionRange GetUpProductVersion() const { return upProductVersion; }
    QString GetUpProductLanguage() const { return upProductLanguage; }

    // Package in the component graph.
    void SetGraphUpName(QString const& name);
    void SetGraphUpVersion(QString const& range);
    void SetGraphUpLanguage(QString const& language);
    QString GetGraphUpName() const { return graphUpName; }
    Core::VersionRange GetGraphUpVersion() const { return graphUpVersion; }
    QString GetGraphUpLanguage() const { return graphUpLanguage; }

    // Custom program or library function.
    void SetCustomFileName(QString const& value) { customFileName = value; }
    void SetCustomFunction(QString const& value) { customFunction = value; }
    // Appended in order, duplicates kept.
    void PushBackCustomParameter(QString const& value) { customParameters.push_back(value); }
    void SetCustomOutputFormat(QString const& value) { customOutputFormat = value; }
    QString GetCustomFileName() const { return customFileName; }
    QString GetCustomFunction() const { return customFunction; }
    QVector<QString> GetCustomParameters() const { return customParameters; }
    QString GetCustomOutputFormat() const { return customOutputFormat; }

    // Whether one group is filled; each asks its deciding field only.
    bool IsRegistrySearcherActivated() const { return !registryKey.isEmpty(); }
    bool IsFileSearcherActivated() const { return !fileName.isEmpty(); }
    bool IsEnvironmentSearcherActivated() const { return !environmentVar.isEmpty(); }
    bool IsMsiSearcherActivated() const;
    bool IsRpmSearcherActivated() const { return !rpmName.isEmpty(); }
    bool IsDebSearcherActivated() const { return !debName.isEmpty(); }
    bool IsUpSearcherActivated() const { return !upName.isEmpty(); }
    bool IsGraphUpSearcherActivated() const { return !graphUpName.isEmpty(); }
    bool IsCustomSearcherActivated() const { return !customFileName.isEmpty(); }

    // The first filled group in the order file, custom, registry, environment, MSI, rpm,
    // deb, installed package, graph package; else FixedValue with a default value; else
    // None.
    SearcherType DetectSearcherType() const;

private:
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

} // namespace DataModel
} // namespace TarvoInstaller
