#pragma once

// A component delivered as a Windows Installer package: its identity and transforms.
// Read, checked and kept with the component manifest; nothing on this platform acts on it.

#include "core/GlobalVariables.h"
#include "core/Version.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// One transform: a file and the Windows language identifier it applies to.
class MsiTransform
{
public:
    MsiTransform() = default;
    MsiTransform(QString const& fileName, int productLanguage);

    void SetFileName(QString const& value) { fileName = value; }
    // Stored unchanged, zero and negative numbers included.
    void SetProductLanguage(int const& value) { productLanguage = value; }

    QString GetFileName() const { return fileName; }
    int GetProductLanguage() const { return productLanguage; }

private:
    QString fileName;
    int productLanguage = Core::defaultProductLanguage;
};

class MsiInfo
{
public:
    MsiInfo() = default;

    // GUIDs in braces; a refused code throws Core::LogicErrorException
    // ("Incorrect MSI product code format: " / "Incorrect MSI upgrade code format: " +
    // code) and the code held stays.
    void SetProductCode(QString const& code);
    void SetUpgradeCode(QString const& code);
    // One version (not a range), parsed first: a bad text throws and the version stays.
    void SetProductVersion(QString const& text);
    void SetProductLanguage(int const& value) { productLanguage = value; }
    // Appended in order, duplicates kept.
    void PushBackMsiTransform(MsiTransform transform) { transforms.push_back(transform); }

    QString GetProductCode() const { return productCode; }
    QString GetUpgradeCode() const { return upgradeCode; }
    Core::Version GetProductVersion() const { return productVersion; }
    int GetProductLanguage() const { return productLanguage; }
    QVector<MsiTransform> GetMsiTransforms() const { return transforms; }

private:
    QString productCode;
    QString upgradeCode;
    Core::Version productVersion;
    int productLanguage = Core::defaultProductLanguage;
    QVector<MsiTransform> transforms;
};

} // namespace DataModel
} // namespace TarvoInstaller
