#pragma once

// A prerequisite block and its parts: what must hold on the machine before a component,
// product or bootstrapper is installed, modified, repaired or removed, the custom checks
// of the manifest, and the texts that describe a failed check to the user.

#include "core/GlobalVariables.h"
#include "datamodel/Certificate.h"
#include "datamodel/Enumerations.h"
#include "datamodel/LocalizedResource.h"
#include "datamodel/SupportedIDE.h"
#include "datamodel/SupportedOS.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// The id under which a check reports its result, with the severity of a failure.
class PreRequisiteId
{
public:
    PreRequisiteId() = default;
    PreRequisiteId(QString const& id, PreRequisiteType const& type);

    // Stored unchanged; no format check.
    void SetId(QString const& value) { id = value; }
    void SetType(PreRequisiteType const& value) { type = value; }

    QString GetId() const { return id; }
    // Warning unless set otherwise.
    PreRequisiteType GetType() const { return type; }

    // The id texts only, exact; the severities take no part.
    bool operator==(PreRequisiteId const& other) const { return id == other.id; }
    bool operator!=(PreRequisiteId const& other) const { return !(*this == other); }

private:
    QString id;
    PreRequisiteType type = PreRequisiteType::Warning;
};

// A process that must not run, and the install modes in which that matters. Name and
// path may hold [Name] templates.
class BlockingProcess
{
public:
    BlockingProcess() = default;

    void SetName(QString const& value) { name = value; }
    void SetPath(QString const& value) { path = value; }
    // Keyed: a mode already listed is logged as a warning and dropped.
    void PushBackExecuteAtMode(Core::InstallMode const& mode);

    QString GetName() const { return name; }
    QString GetPath() const { return path; }
    // The modes in the order added; none added means Install, Modify, Repair, Remove.
    QVector<Core::InstallMode> GetExecuteAtModes() const;

private:
    QString name;
    QString path;
    QVector<Core::InstallMode> executeAtModes;
};

// The texts, per language, of the check result with the given id.
class PreRequisiteMessage
{
public:
    PreRequisiteMessage() = default;

    // Stored unchanged.
    void SetId(QString const& value) { id = value; }
    // Filed under the resource's (normalised) language; a second resource of a language
    // is dropped silently, so the first wins.
    void PushBackLocalizedResource(LocalizedResource const& resource);

    QString GetId() const { return id; }
    // The current language's texts, else the neutral language's, else empty texts.
    LocalizedResource GetCurrentLocalizedResource() const;
    // The texts filed under exactly that tag (not normalised), else empty texts.
    LocalizedResource GetLocalizedResource(QString const& language) const;

private:
    QString id;
    QMap<QString, LocalizedResource> localizedResources;
};

// A check of the manifest's own: a program, a library function or an expression, with
// the ids it reports and the modes and sequences in which it runs (none listed: never).
class CustomPreRequisite : public Certificate
{
public:
    CustomPreRequisite() = default;
    CustomPreRequisite(CustomPreRequisite const&) = default;
    CustomPreRequisite& operator=(CustomPreRequisite const&) = default;
    CustomPreRequisite(CustomPreRequisite&&) = default;
    CustomPreRequisite& operator=(CustomPreRequisite&&) = default;
    ~CustomPreRequisite() override;

    // Keyed on the id text (the severity is not compared): a repeat is logged and dropped.
    void PushBackPreRequisiteId(PreRequisiteId const& preRequisiteId);
    void PushBackPreRequisiteId(QString const& id, PreRequisiteType const& type);
    // Keyed: a repeat is logged and dropped.
    void PushBackExecuteAtSequence(PreRequisiteSequence const& sequence);
    void PushBackExecuteAtMode(Core::InstallMode const& mode);
    void SetExpression(QString const& value) { expression = value; }
    void SetFileName(QString const& value) { fileName = value; }
    // Appends; order and repeats kept.
    void PushBackParameter(QString const& parameter) { parameters.push_back(parameter); }
    void SetFunction(QString const& value) { function = value; }

    QVector<PreRequisiteId> GetPreRequisiteIds() const { return preRequisiteIds; }
    QVector<PreRequisiteSequence> GetExecuteAtSequences() const { return executeAtSequences; }
    QVector<Core::InstallMode> GetExecuteAtModes() const { return executeAtModes; }
    QString GetExpression() const { return expression; }
    QString GetFileName() const { return fileName; }
    QVector<QString> GetParameters() const { return parameters; }
    QString GetFunction() const { return function; }

private:
    QVector<PreRequisiteId> preRequisiteIds;
    QVector<PreRequisiteSequence> executeAtSequences;
    QVector<Core::InstallMode> executeAtModes;
    QString expression;
    QString fileName;
    QVector<QString> parameters;
    QString function;
};

// One prerequisite block ("preRequisites" of a manifest).
class PreRequisites
{
public:
    PreRequisites() = default;

    // Replaces the whole requirement: severity and both lists.
    void SetSupportedOperatingSystem(SupportedOperatingSystem const& value)
    {
        supportedOperatingSystem = value;
    }
    // Keyed push-backs: a repeat is logged as a warning and dropped, the first stays.
    void PushBackSupportedHostArchitecture(HostArchitecture const& architecture);
    void PushBackSupportedIDE(SupportedIDE const& ide);
    void PushBackVisualStudioRunning(IDE const& ide);
    // Keyed on the message id (exact).
    void PushBackMessage(PreRequisiteMessage const& message);
    // Keyed on the text (exact).
    void PushBackDisableChildPreRequisite(QString const& name);
    // These three append everything, repeats included.
    void PushBackBlockingProcess(BlockingProcess const& process)
    {
        blockingProcesses.push_back(process);
    }
    void PushBackCustomPreRequisite(CustomPreRequisite const& check)
    {
        customPreRequisites.push_back(check);
    }
    void PushBackUnsupportedFileSystem(FileSystemType const& type)
    {
        unsupportedFileSystems.push_back(type);
    }
    void SetRequireAdminRights(bool const& value) { requireAdminRights = value; }
    void SetRequireTempFolder(bool const& value) { requireTempFolder = value; }

    SupportedOperatingSystem GetSupportedOperatingSystem() const
    {
        return supportedOperatingSystem;
    }
    QVector<HostArchitecture> GetSupportedHostArchitectures() const
    {
        return supportedHostArchitectures;
    }
    QVector<SupportedIDE> GetSupportedIDEs() const { return supportedIDEs; }
    QVector<IDE> GetVisualStudioRunning() const { return visualStudioRunning; }
    QVector<BlockingProcess> GetBlockingProcesses() const { return blockingProcesses; }
    bool GetRequireAdminRights() const { return requireAdminRights; }
    bool GetRequireTempFolder() const { return requireTempFolder; }
    QVector<PreRequisiteMessage> GetMessages() const { return messages; }
    // The messages by id.
    QMap<QString, PreRequisiteMessage> GetMessagesMap() const;
    QVector<QString> GetDisableChildPreRequisites() const { return disableChildPreRequisites; }
    QVector<CustomPreRequisite> GetCustomPreRequisites() const { return customPreRequisites; }
    QVector<FileSystemType> GetUnsupportedFileSystems() const { return unsupportedFileSystems; }

private:
    SupportedOperatingSystem supportedOperatingSystem;
    QVector<HostArchitecture> supportedHostArchitectures;
    QVector<SupportedIDE> supportedIDEs;
    QVector<IDE> visualStudioRunning;
    QVector<BlockingProcess> blockingProcesses;
    bool requireAdminRights = false;
    bool requireTempFolder = false;
    QVector<PreRequisiteMessage> messages;
    QVector<QString> disableChildPreRequisites;
    QVector<CustomPreRequisite> customPreRequisites;
    QVector<FileSystemType> unsupportedFileSystems;
};

} // namespace DataModel
} // namespace TarvoInstaller
