#pragma once

// The progress object announced with every started operation: a one-line message and the
// percentage of the whole run. Created by an operation, its percentage set by the executor,
// then handed on unchanged.

#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

class IInstallProgressInfo : public QObject
{
public:
    ~IInstallProgressInfo() override = default;
    virtual QString GetMessage() const = 0;
    virtual unsigned int GetProgress() const = 0;
};

class InstallProgressBase : public IInstallProgressInfo
{
public:
    explicit InstallProgressBase(const QString& message);

    QString GetMessage() const override;
    unsigned int GetProgress() const override;
    // Stored unchanged, without clamping.
    void SetProgress(unsigned int percent);

private:
    QString message;
    quint32 progress = 0;
};

class ComponentInstallProgress : public InstallProgressBase
{
public:
    ComponentInstallProgress(const QString& action, const QString& title, unsigned int current,
        unsigned int total);

    // "<action> <current> of <total>: <title>"
    QString GetMessage() const override;

private:
    QString title;
    quint32 current;
    quint32 total;
};

// The percentage of the operation at 0-based position among count operations: truncated
// single-precision position / count * 100. 0 when count is 0.
unsigned int OperationPercentage(int position, int count);

} // namespace InstallClient
} // namespace TarvoInstaller
