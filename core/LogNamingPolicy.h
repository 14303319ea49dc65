#pragma once

#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace Core {

// Turns a log name (the main log's empty name, or a user log's name) into the full path
// of its file. Policies are plain values; they never touch the file system.
class ILogNamingPolicy
{
public:
    virtual ~ILogNamingPolicy() = default;
    virtual std::unique_ptr<ILogNamingPolicy> Clone() const = 0;
    virtual QString FileName(const QString& name) const = 0;
};

// The name is the path.
class LogNamingPolicyDirect : public ILogNamingPolicy
{
public:
    std::unique_ptr<ILogNamingPolicy> Clone() const override;
    QString FileName(const QString& name) const override;
};

// The file name part of the name, in a fixed folder.
class LogNamingPolicyFixedFolder : public ILogNamingPolicy
{
public:
    explicit LogNamingPolicyFixedFolder(const QString& folder);

    void SetLogDir(const QString& folder);

    std::unique_ptr<ILogNamingPolicy> Clone() const override;
    QString FileName(const QString& name) const override;

private:
    QString folder;
};

// Every file of one run in one folder, named
// (log id).(base name of the log name).(time stamp)(three more digits).log.
// The folder is the log folder when set, else (base folder)/(prefix)/(time stamp) when a
// prefix is set, else the base folder (temporary location)/(user name).
class LogNamingPolicyUnified : public ILogNamingPolicy
{
public:
    explicit LogNamingPolicyUnified(const QString& logId);

    // An empty folder switches the log folder off again.
    void SetLogDir(const QString& folder);
    // An empty prefix switches the prefix off again. A prefix whose folder would lie
    // outside the base folder (through "..") is refused: the previous prefix stays, the
    // refusal is logged and the result is false.
    bool SetLogFolderPrefix(const QString& prefix);
    // Appends "." + id to the log id (or sets it when empty); an empty id changes nothing.
    void AddLogId(const QString& id);

    QString GetTimestamp() const;
    QString GetLogDir() const;

    std::unique_ptr<ILogNamingPolicy> Clone() const override;
    QString FileName(const QString& name) const override;

    // The user name as one path component: "/" becomes "_", and a name made only of dots
    // has its dots replaced, so that it can never lead out of the temporary location.
    static QString SafeUserFolderName(const QString& user);

private:
    QString PrefixFolder(const QString& prefix) const;

    QString baseFolder;
    QString logDir;
    QString logFolderPrefix;
    QString logId;
    QString timestamp;
};

} // namespace Core
} // namespace TarvoInstaller
