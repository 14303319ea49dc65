#pragma once

#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// Variables computed by a manifest's own code: a program started directly (the checked
// file by its absolute path, argument list, no shell, at most ProcessTimeLimitMs), whose
// standard output is read, or a C function of a shared library,
// int function(char* buffer, int* bufferSize, const char* parameters) returning 0 on
// success, that writes a zero-ended text into the buffer (raising *bufferSize asks for
// one larger retry, up to MaxBufferSize). The text is parsed as "json", "xml" or "ini"
// (empty means "ini"); every supported variable in it enters the result.
class CustomSearcher : public ISearcher
{
public:
    static constexpr int ProcessTimeLimitMs = 30000;
    static constexpr int BufferSizePerVariable = 1024;
    // The most a library function may ask for; a larger request fails the run.
    static constexpr int MaxBufferSize = 1024 * 1024;

    CustomSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& customFileName, const QString& customFunction,
        const QVector<QString>& customParameters, const QString& customOutputFormat,
        const QVector<QString>& certificateFileNames);

    // Every failure gives an empty result after a warning. Exceptions of the JSON layer
    // (a root that is not an object, a number that is not a 32-bit int) pass through.
    QHash<QString, QVariant> Execute(const QString& variable) override;

    // Every file may be a program on this platform.
    bool hasExecutableExtension() const;
    QHash<QString, QVariant> searchViaExecutableCall() const;
    QHash<QString, QVariant> searchViaDynamicLibraryCall() const;
    QHash<QString, QVariant> parseJsonOutput(const QString& text) const;
    QHash<QString, QVariant> parseXmlOutput(const QString& text) const;
    QHash<QString, QVariant> parseIniOutput(const QString& text) const;
    int assumeBufferSize() const;

private:
    QHash<QString, QVariant> ParseOutput(const QString& text) const;
    // The parameters resolved in the manager; false (with a warning) when one does not
    // resolve.
    bool ResolveParameters(QStringList& resolved) const;
    void WarnNoManager() const;

    // Replaced by its resolution on every run.
    QString customFileName;
    QString customFunction;
    QVector<QString> customParameters;
    QString customOutputFormat;
    // Kept from the record; not read by the searcher.
    QVector<QString> certificateFileNames;
};

} // namespace MetaVariables
} // namespace TarvoInstaller
