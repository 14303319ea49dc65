/*
 * Finds values for meta variables by running a program or calling a function in a dynamic library,
 * and then parsing the text it produces. Execute checks the manager and the variable, resolves the
 * file name and picks one of the two ways. Both resolve their parameters through the manager and
 * end in ParseOutput, which chooses the parser by customOutputFormat. The failures handled here
 * are logged and give an empty hash, not an exception.
 */
#include "metavariables/CustomSearcher.h"

#include "core/Log.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

#include <cstring>

namespace TarvoInstaller {
namespace MetaVariables {

using Detail::LogError;
using Detail::LogInfo;
using Detail::LogWarning;

namespace {

using SearchFunction = int (*)(char*, int*, const char*);

} // namespace

// The parameters have the same names as the members: in customFileName(customFileName) the outer
// name is the member and the inner one the parameter.
CustomSearcher::CustomSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
    const QString& customFileName, const QString& customFunction,
    const QVector<QString>& customParameters, const QString& customOutputFormat,
    const QVector<QString>& certificateFileNames)
    : ISearcher(manager, QStringLiteral("CustomSearcher"))
    , customFileName(customFileName)
    , customFunction(customFunction)
    , customParameters(customParameters)
    , customOutputFormat(customOutputFormat)
    , certificateFileNames(certificateFileNames)
{
    // Execute turns away a variable that is not among these ids, and their number also sets the
    // size of the first library buffer.
    AddSupportedVariables(ids);
}

// The variable only decides whether the search runs. It is not passed on, so the program or
// function is not told which name was asked for.
QHash<QString, QVariant> CustomSearcher::Execute(const QString& variable)
{
    LogInfo(QString::fromLatin1(Texts::searcherCalled).arg(type, variable));
    if (!manager)
    {
        WarnNoManager();
        return {};
    }
    if (!IsSupportedVariable(variable))
    {
        LogWarning(QString::fromLatin1(Texts::varNotSupported).arg(variable, type));
        return {};
    }
    bool ok = false;
    // The result replaces the member, so the log lines, the search and a later Execute all work
    // with the resolved name. This is why Execute is not const.
    customFileName = manager->ResolveAllNames(customFileName, ok);
    if (!ok)
    {
        LogWarning(QString::fromLatin1(Texts::customFileNotResolved).arg(customFileName));
        return {};
    }
    if (!QFile::exists(customFileName))
    {
        LogWarning(QString::fromLatin1(Texts::customFileMissing).arg(customFileName));
        return {};
    }
    // customFunction selects the way: empty means run the file, set means load it as a library. A
    // set function with a file such as "a.txt", which QLibrary does not take for a library, ends
    // at the warning below.
    if (hasExecutableExtension() && customFunction.isEmpty())
        return searchViaExecutableCall();
    if (QLibrary::isLibrary(customFileName) && !customFunction.isEmpty())
        return searchViaDynamicLibraryCall();
    LogWarning(QString::fromLatin1(Texts::cannotUseSearcher).arg(type, customFileName));
    return {};
}

bool CustomSearcher::hasExecutableExtension() const
{
    return true;
}

// A first guess in bytes that grows with the number of supported variables. It may be too small,
// since searchViaDynamicLibraryCall can call again with the size the function reports.
int CustomSearcher::assumeBufferSize() const
{
    return supportedVariables.size() * BufferSizePerVariable;
}

void CustomSearcher::WarnNoManager() const
{
    Core::Log::Instance().Message(Core::Log::Warning, false,
        QString::fromLatin1(Texts::environmentNotSet), type.toStdString());
}

bool CustomSearcher::ResolveParameters(QStringList& resolved) const
{
    bool ok = false;
    // resolved is overwritten before ok is tested, so it changes on failure too; both callers then
    // drop it and return an empty hash.
    resolved = manager->ResolveAllNames(QStringList(customParameters.toList()), ok);
    if (!ok)
    {
        LogWarning(QString::fromLatin1(Texts::notAllResolved).arg(resolved.join(QLatin1Char(' '))));
        return false;
    }
    return true;
}

QHash<QString, QVariant> CustomSearcher::searchViaExecutableCall() const
{
    LogInfo(QString::fromLatin1(Texts::searchingViaExecutable).arg(customFileName));
    if (!manager)
    {
        WarnNoManager();
        return {};
    }
    QStringList arguments;
    if (!ResolveParameters(arguments))
        return {};

    QProcess process;
    QByteArray output;
    // waitForFinished below drives both handlers itself, so no running event loop is needed.
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
        [&process, &output] { output.append(process.readAllStandardOutput()); });
    // Error output is only logged: it does not fail the search and does not reach the parser.
    QObject::connect(&process, &QProcess::readyReadStandardError, [&process] {
        LogWarning(QString::fromLatin1(Texts::errorReadingOutput)
                       .arg(QString::fromUtf8(process.readAllStandardError())));
    });
    LogInfo(QString::fromLatin1(Texts::runningCommand).arg(customFileName));
    // The file that was checked, not a program of that name found on PATH. The arguments
    // go to the program one by one; no shell reads them.
    process.start(QFileInfo(customFileName).absoluteFilePath(), arguments, QIODevice::ReadWrite);
    const QString joined = arguments.join(QLatin1Char(' '));
    // The wait also returns false when the program could not be started, so that case ends here
    // with the same warning.
    if (!process.waitForFinished(ProcessTimeLimitMs))
    {
        // The process object kills a program still running when it goes.
        LogWarning(QString::fromLatin1(Texts::processNotFinished).arg(customFileName, joined));
        return {};
    }
    // Takes what the handler has not read yet. Bytes it already took are gone from the process, so
    // nothing is appended twice.
    output.append(process.readAllStandardOutput());
    // A crash or a kill has no meaningful exit code: it is a failure.
    if (process.exitStatus() != QProcess::NormalExit)
    {
        LogWarning(QString::fromLatin1(Texts::processCrashed).arg(customFileName, joined));
        return {};
    }
    if (process.exitCode() != 0)
    {
        LogWarning(QString::fromLatin1(Texts::processExitCode)
                       .arg(customFileName, joined, QString::number(process.exitCode())));
        return {};
    }
    // Decoded as a whole, so no UTF-8 sequence is split between two pieces.
    const QString text = QString::fromUtf8(output);
    LogInfo(QString::fromLatin1(Texts::processOutput).arg(text));
    LogInfo(QString::fromLatin1(Texts::parsingOutput).arg(customOutputFormat));
    return ParseOutput(text);
}

QHash<QString, QVariant> CustomSearcher::searchViaDynamicLibraryCall() const
{
    LogInfo(QString::fromLatin1(Texts::searchingViaLibrary).arg(customFunction, customFileName));
    // Never unloaded: the QLibrary object going away leaves the library in the process.
    QLibrary library(QFileInfo(customFileName).absoluteFilePath());
    if (!library.load())
    {
        LogError(QString::fromLatin1(Texts::cannotLoadLibrary)
                     .arg(customFileName, library.errorString()));
        return {};
    }
    // resolve yields an untyped address, so the exported function must really have the
    // SearchFunction form and return 0 for success.
    const auto function =
        reinterpret_cast<SearchFunction>(library.resolve(customFunction.toUtf8().constData()));
    if (!function)
    {
        LogError(QString::fromLatin1(Texts::cannotGetFunction).arg(customFunction));
        return {};
    }
    QStringList parameters;
    if (!ResolveParameters(parameters))
        return {};
    // The function gets one text where a program gets a list: "a" and "b c" arrive as "a b c",
    // without their boundaries.
    const QByteArray parameterText = parameters.join(QLatin1Char(' ')).toUtf8();

    // Zero-filled, so a function that writes no terminator still yields a bounded text.
    QByteArray buffer(assumeBufferSize(), '\0');
    // Goes in as the capacity and may come back as the size needed: with 1000 passed and 1500
    // returned, a 1500-byte buffer is made and the function is called again.
    int size = buffer.size();
    int code = function(buffer.data(), &size, parameterText.constData());
    // Tested before the return code, so a function may report a larger size together with a
    // non-zero code and still get its second call.
    if (size > buffer.size())
    {
        // A size equal to MaxBufferSize is still accepted.
        if (size > MaxBufferSize)
        {
            LogError(
                QString::fromLatin1(Texts::bufferTooLarge)
                    .arg(customFunction, QString::number(size), QString::number(MaxBufferSize)));
            return {};
        }
        buffer = QByteArray(size, '\0');
        code = function(buffer.data(), &size, parameterText.constData());
    }
    if (code != 0)
    {
        LogError(QString::fromLatin1(Texts::functionReturned)
                     .arg(customFunction, QString::number(code)));
        return {};
    }
    // The length comes from the first zero byte, or the buffer's end if there is none, and not
    // from the reported size.
    const int length =
        static_cast<int>(qstrnlen(buffer.constData(), static_cast<uint>(buffer.size())));
    return ParseOutput(QString::fromUtf8(buffer.constData(), length));
}

// The comparison is exact, so "JSON" in capitals ends at the warning, while an empty format is
// read as ini.
QHash<QString, QVariant> CustomSearcher::ParseOutput(const QString& text) const
{
    if (customOutputFormat == QLatin1String("json"))
        return parseJsonOutput(text);
    if (customOutputFormat == QLatin1String("xml"))
        return parseXmlOutput(text);
    if (customOutputFormat == QLatin1String("ini") || customOutputFormat.isEmpty())
        return parseIniOutput(text);
    LogWarning(QString::fromLatin1(Texts::cannotParseFormat).arg(customOutputFormat));
    return {};
}

} // namespace MetaVariables
} // namespace TarvoInstaller
