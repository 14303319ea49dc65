#pragma once

// The display texts of one language: title, descriptions (general and per action),
// version text, licence text, splash screen, uninstall-entry name and links.

#include "datamodel/LinkResource.h"
#include "datamodel/MediaResource.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class LocalizedResource
{
public:
    // Language NeutralLanguage(), everything else empty.
    LocalizedResource();

    // Stores GetLanguage(value): an empty or unusable tag becomes the neutral language.
    void SetLanguage(QString const& value);
    void SetTitle(QString const& value) { title = value; }
    void SetDescription(QString const& value) { description = value; }
    void SetInstallDescription(QString const& value) { installDescription = value; }
    void SetRemoveDescription(QString const& value) { removeDescription = value; }
    void SetModifyDescription(QString const& value) { modifyDescription = value; }
    void SetRepairDescription(QString const& value) { repairDescription = value; }
    void SetConsoleDescription(QString const& value) { consoleDescription = value; }
    // A text, not parsed as a version.
    void SetVersion(QString const& value) { version = value; }
    // Copied as given, without a second MIME check.
    void SetLicenseText(MediaResource const& value) { licenseText = value; }
    void SetSplashScreen(MediaResource const& value) { splashScreen = value; }
    void SetArpName(QString const& value) { arpName = value; }
    // Appends; duplicates stay.
    void PushBackLink(LinkResource const& link) { links.push_back(link); }

    QString GetLanguage() const { return language; }
    QString GetTitle() const { return title; }
    QString GetDescription() const { return description; }
    // The per-action descriptions fall back to the description when their own is empty.
    QString GetInstallDescription() const { return OrDescription(installDescription); }
    QString GetRemoveDescription() const { return OrDescription(removeDescription); }
    QString GetModifyDescription() const { return OrDescription(modifyDescription); }
    QString GetRepairDescription() const { return OrDescription(repairDescription); }
    QString GetConsoleDescription() const { return OrDescription(consoleDescription); }
    QString GetVersion() const { return version; }
    MediaResource GetLicenseText() const { return licenseText; }
    MediaResource GetSplashScreen() const { return splashScreen; }
    QString GetArpName() const { return arpName; }
    // In the order added.
    QVector<LinkResource> GetLinks() const { return links; }

    // Every stored field equal (the per-action descriptions as stored, not as the getters
    // fall back), links element by element in order.
    bool operator==(LocalizedResource const& other) const;
    bool operator!=(LocalizedResource const& other) const { return !(*this == other); }

private:
    QString OrDescription(QString const& own) const { return own.isEmpty() ? description : own; }

    QString language;
    QString title;
    QString description;
    QString installDescription;
    QString removeDescription;
    QString modifyDescription;
    QString repairDescription;
    QString consoleDescription;
    QString version;
    MediaResource licenseText;
    MediaResource splashScreen;
    QString arpName;
    QVector<LinkResource> links;
};

} // namespace DataModel
} // namespace TarvoInstaller
