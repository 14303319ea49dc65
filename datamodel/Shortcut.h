#pragma once

// A shortcut to create for an installed component, with its texts per language and the
// condition under which it is created.

#include "datamodel/Condition.h"
#include "datamodel/MediaResource.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// The folder, title and description of a shortcut in one language.
class LocalizedConfig
{
public:
    // Language NeutralLanguage(), the texts empty.
    LocalizedConfig();

    // Stores GetLanguage(value): an empty or unknown tag becomes the neutral language.
    void SetLanguage(QString const& value);
    void SetDirectory(QString const& value) { directory = value; }
    void SetTitle(QString const& value) { title = value; }
    void SetDescription(QString const& value) { description = value; }

    QString GetLanguage() const { return language; }
    QString GetDirectory() const { return directory; }
    QString GetTitle() const { return title; }
    QString GetDescription() const { return description; }

    // All four fields equal, exactly.
    bool operator==(LocalizedConfig const& other) const;
    bool operator!=(LocalizedConfig const& other) const { return !(*this == other); }

private:
    QString language;
    QString directory;
    QString title;
    QString description;
};

class Shortcut
{
public:
    Shortcut() = default;

    // Stored unchecked: shortcut ids may hold any text.
    void SetId(QString const& value) { id = value; }
    void SetFileName(QString const& value) { fileName = value; }
    // Appended in order; duplicates and empty texts kept.
    void PushBackParameter(QString const& value) { parameters.push_back(value); }
    // Copied as it is (its MIME type was checked when it was set).
    void SetIcon(MediaResource const& value) { icon = value; }
    void SetWorkingDirectory(QString const& value) { workingDirectory = value; }
    // Filed under the configuration's language; a language already held keeps its first
    // configuration, silently.
    void PushBackLocalized(LocalizedConfig const& config);
    // Only the expression is kept: whatever kind of condition is passed, a plain one is
    // handed back.
    void SetInstallCondition(Condition const& condition)
    {
        installCondition = condition.GetExpression();
    }

    QString GetId() const { return id; }
    QString GetFileName() const { return fileName; }
    QVector<QString> GetParameters() const { return parameters; }
    MediaResource GetIcon() const { return icon; }
    QString GetWorkingDirectory() const { return workingDirectory; }
    // The configuration of CurrentLanguage(), else of NeutralLanguage(), else a default one.
    LocalizedConfig GetCurrentLocalizedConfig() const;
    // The configuration filed under exactly that tag (not normalised), else a default one.
    LocalizedConfig GetLocalizedConfig(QString const& language) const;
    Condition GetInstallCondition() const;

private:
    QString id;
    QString fileName;
    QVector<QString> parameters;
    MediaResource icon;
    QString workingDirectory;
    QMap<QString, LocalizedConfig> localized;
    QString installCondition;
};

} // namespace DataModel
} // namespace TarvoInstaller
