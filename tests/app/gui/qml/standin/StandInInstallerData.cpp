/*
 * Answers the pages' calls from a table and keeps a log of them. Each invokable passes its own
 * name and arguments to record, which logs the call, looks up the answer, narrows it by row or
 * object where it can, and returns a variant that the invokable converts to its return type. No
 * invokable changes a property, emits a signal or acts on the system, so a test has to play those
 * effects itself. Answers and calls are separate stores and are cleared separately.
 */
#include "StandInInstallerData.h"

#include <QJSValue>

namespace TarvoInstaller {
namespace GuiStandIn {

// Rollback starts out available, against the false initializer in the header, and the answer table
// starts with its one default.
StandInInstallerData::StandInInstallerData(QObject* parent)
    : QObject(parent)
{
    m_RollbackAvailable = true;
    clearAnswers();
}

// Keeps bare pointers and emits nothing. The matching properties are constant to QML, so the
// models must be set before a page reads them.
void StandInInstallerData::SetModels(QObject* selected, QObject* components, QObject* topLevel,
    QObject* installed, QObject* steps)
{
    m_SelectedComponents = selected;
    m_CurrentProductComponents = components;
    m_CurrentProductTopLevelComponents = topLevel;
    m_InstalledProducts = installed;
    m_WizardSteps = steps;
}

// Replaces an earlier answer for the same name. The name must match the invokable's exactly, as an
// unknown one is stored without any report.
void StandInInstallerData::setAnswer(const QString& method, const QVariant& value)
{
    // Arrays and objects from QML arrive as script values: keep them as lists and maps.
    answers.insert(method,
        value.userType() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant() : value);
}

// Counts by name alone, so overloads such as the two of IsComponentDisabled are added together.
int StandInInstallerData::callCount(const QString& method) const
{
    int count = 0;
    for (const auto& call : calls)
        count += call.first == method ? 1 : 0;
    return count;
}

// Searches from the newest call backwards. An empty list means either no call or a call without
// arguments; callCount tells the two apart.
QVariantList StandInInstallerData::lastArguments(const QString& method) const
{
    for (auto it = calls.crbegin(); it != calls.crend(); ++it)
        if (it->first == method)
            return it->second;
    return {};
}

// Leaves the answers in place, so a test can start a new count in the middle of a scenario.
void StandInInstallerData::clearCalls()
{
    calls.clear();
}

// Puts the scale factor back at once: without an answer it would convert to 0.0, and sizes
// multiplied by it would vanish. The logged calls stay.
void StandInInstallerData::clearAnswers()
{
    answers.clear();
    answers.insert(QStringLiteral("GetScaleFactor"), 1.0);
}

// An answer given as a list is read per row by the invokables that take a row.
QVariant StandInInstallerData::record(const QString& method, const QVariantList& arguments,
    const QVariant& fallback)
{
    // Logged before the lookup, so a call without a prepared answer is counted as well.
    calls.append({ method, arguments });
    const QVariant answer = answers.value(method, fallback);
    // Only a single int argument picks a row. GetUserErrors has no argument and so gets its list
    // whole, and a QStringList set from C++ has a type of its own and is not split either.
    if (answer.type() == QVariant::List && arguments.size() == 1
        && arguments.first().type() == QVariant::Int)
    {
        const QVariantList perRow = answer.toList();
        const int row = arguments.first().toInt();
        // With the answer [true, false], row 1 gives false, while rows -1 and 2 lie outside the
        // list and give the fallback.
        return row >= 0 && row < perRow.size() ? perRow.at(row) : fallback;
    }
    // An answer given as a map is read per object, by the object's name.
    if (answer.type() == QVariant::Map && !arguments.isEmpty())
    {
        // A null object, or a first argument that is no object at all, such as a version string,
        // gives the fallback instead of the map.
        const auto* object = arguments.first().value<QObject*>();
        return object ? answer.toMap().value(object->objectName(), fallback) : fallback;
    }
    // A plain value answers every call of the method, whatever the arguments.
    return answer;
}

// Shows the pattern of the invokables below: the name is written out by hand and must equal the
// method's, because it is the key of both the answers and the log. Without an answer the variant
// is invalid and converts to false, zero or an empty value.
double StandInInstallerData::GetScaleFactor()
{
    return record(QStringLiteral("GetScaleFactor"), {}).toDouble();
}

bool StandInInstallerData::IsOfflineMode()
{
    return record(QStringLiteral("IsOfflineMode"), {}).toBool();
}

// Wrapping the pointer as QObject* is what lets record find the object's name. A map holding one
// product's name with true marks that product, and products not listed give false.
bool StandInInstallerData::IsMostRecentlyInstalled(QObject* product)
{
    return record(QStringLiteral("IsMostRecentlyInstalled"), { QVariant::fromValue(product) })
        .toBool();
}

bool StandInInstallerData::HasInfoLink(QObject* product)
{
    return record(QStringLiteral("HasInfoLink"), { QVariant::fromValue(product) }).toBool();
}

// Answered apart from HasInfoLink, so a test that shows a link sets both.
QUrl StandInInstallerData::GetInfoLink(QObject* product)
{
    return record(QStringLiteral("GetInfoLink"), { QVariant::fromValue(product) }).toUrl();
}

// No browser is opened; the requested address is found with lastArguments.
bool StandInInstallerData::OpenExternalUrl(const QUrl& url)
{
    return record(QStringLiteral("OpenExternalUrl"), { url }).toBool();
}

// The selection model is left as it was. A test checks the two logged arguments, the component and
// then the index list, or changes the model itself.
void StandInInstallerData::TryDeselectComponentByData(QObject* component,
    const QVariantList& ignoredParentIndecies)
{
    record(QStringLiteral("TryDeselectComponentByData"),
        { QVariant::fromValue(component), ignoredParentIndecies });
}

void StandInInstallerData::TryDeselectComponentByIndexInProduct(int componentIndex)
{
    record(QStringLiteral("TryDeselectComponentByIndexInProduct"), { componentIndex });
}

void StandInInstallerData::DeselectComponents(const QVariantList& componentsToRemove)
{
    record(QStringLiteral("DeselectComponents"), { componentsToRemove });
}

void StandInInstallerData::SelectComponentByData(QObject* component,
    const QVariantList& parentsToAlsoSelect)
{
    record(QStringLiteral("SelectComponentByData"),
        { QVariant::fromValue(component), parentsToAlsoSelect });
}

void StandInInstallerData::SelectComponentByIndexInProduct(int componentIndex)
{
    record(QStringLiteral("SelectComponentByIndexInProduct"), { componentIndex });
}

// Comes from the answer table and not from the SelectedComponents model, so the two agree only if
// the test sets them so.
bool StandInInstallerData::IsComponentSelected(QObject* component)
{
    return record(QStringLiteral("IsComponentSelected"), { QVariant::fromValue(component) })
        .toBool();
}

// Takes a list with one entry per component index: with [false, true], index 0 is not installed,
// index 1 is, and index 2 falls back to false.
bool StandInInstallerData::IsComponentInstalled(int componentIndex)
{
    return record(QStringLiteral("IsComponentInstalled"), { componentIndex }).toBool();
}

bool StandInInstallerData::IsComponentDisabled(int componentIndex)
{
    return record(QStringLiteral("IsComponentDisabled"), { componentIndex }).toBool();
}

// Shares its answer with the overload by index. A list serves the index form and a map the object
// form; the other form then gets false. A plain value serves both.
bool StandInInstallerData::IsComponentDisabled(QObject* component)
{
    return record(QStringLiteral("IsComponentDisabled"), { QVariant::fromValue(component) })
        .toBool();
}

// A map from object names to reasons gives each component its own text; a component that is not in
// it gets an empty string.
QString StandInInstallerData::GetComponentDisabledReasonBrief(QObject* component)
{
    return record(QStringLiteral("GetComponentDisabledReasonBrief"),
        { QVariant::fromValue(component) })
        .toString();
}

// Here a list gives the reason by index, under the same answer name as the overload above.
QString StandInInstallerData::GetComponentDisabledReasonBrief(int componentIndex)
{
    return record(QStringLiteral("GetComponentDisabledReasonBrief"), { componentIndex }).toString();
}

QString StandInInstallerData::GetComponentDisabledReasonFull(int componentIndex)
{
    return record(QStringLiteral("GetComponentDisabledReasonFull"), { componentIndex }).toString();
}

// Opens nothing: the product is only logged, so a page's button can be tested without starting
// another program.
void StandInInstallerData::OpenUserLog(QObject* product)
{
    record(QStringLiteral("OpenUserLog"), { QVariant::fromValue(product) });
}

// An array set from QML is stored as a variant list and turned into strings here.
QStringList StandInInstallerData::GetUserErrors()
{
    return record(QStringLiteral("GetUserErrors"), {}).toStringList();
}

void StandInInstallerData::OpenInstallLocation(QObject* product)
{
    record(QStringLiteral("OpenInstallLocation"), { QVariant::fromValue(product) });
}

// Give a map to let several products on the dashboard report different folders; a plain string is
// returned for each of them.
QString StandInInstallerData::GetInstallLocation(QObject* product)
{
    return record(QStringLiteral("GetInstallLocation"), { QVariant::fromValue(product) })
        .toString();
}

QStringList StandInInstallerData::GetIDEIntegrationList()
{
    return record(QStringLiteral("GetIDEIntegrationList"), {}).toStringList();
}

bool StandInInstallerData::IsIDEIntegrationAvailable()
{
    return record(QStringLiteral("IsIDEIntegrationAvailable"), {}).toBool();
}

// This list and the three after it are independent answers, so a test decides for itself which
// version appears in which.
QStringList StandInInstallerData::GetCompleteVisualStudioVersions()
{
    return record(QStringLiteral("GetCompleteVisualStudioVersions"), {}).toStringList();
}

QStringList StandInInstallerData::GetIncompleteVisualStudioVersions()
{
    return record(QStringLiteral("GetIncompleteVisualStudioVersions"), {}).toStringList();
}

QStringList StandInInstallerData::GetMissingVisualStudioVersions()
{
    return record(QStringLiteral("GetMissingVisualStudioVersions"), {}).toStringList();
}

QStringList StandInInstallerData::GetCompleteVisualStudioBuildToolsVersions()
{
    return record(QStringLiteral("GetCompleteVisualStudioBuildToolsVersions"), {}).toStringList();
}

// The argument is a string and not an object, so a map is not looked up by version but gives an
// empty name. A plain string is returned for every version.
QString StandInInstallerData::GetVisualStudioName(const QString& version)
{
    return record(QStringLiteral("GetVisualStudioName"), { version }).toString();
}

QString StandInInstallerData::GetVisualStudioBuildToolsName(const QString& version)
{
    return record(QStringLiteral("GetVisualStudioBuildToolsName"), { version }).toString();
}

bool StandInInstallerData::IsEmbeddedEclipseAvailable()
{
    return record(QStringLiteral("IsEmbeddedEclipseAvailable"), {}).toBool();
}

// Gives one answer for all versions, and a call to SetVisualStudioVersionSelected does not alter
// it.
bool StandInInstallerData::IsVisualStudioVersionSelected(const QString& version)
{
    return record(QStringLiteral("IsVisualStudioVersionSelected"), { version }).toBool();
}

bool StandInInstallerData::IsVisualStudioBuildToolsVersionSelected(const QString& version)
{
    return record(QStringLiteral("IsVisualStudioBuildToolsVersionSelected"), { version }).toBool();
}

// False until a test answers otherwise, so by default the prerequisites do not allow installation.
bool StandInInstallerData::DoPrerequisitesAllowInstallation()
{
    return record(QStringLiteral("DoPrerequisitesAllowInstallation"), {}).toBool();
}

// Logs the mode and leaves CurrentMode and the wizard steps alone; a test that needs the new
// sequence sets them up.
void StandInInstallerData::ConfigurePageSequenceFromDashboard(int mode)
{
    record(QStringLiteral("ConfigurePageSequenceFromDashboard"), { mode });
}

void StandInInstallerData::ConfigurePageSequenceFromStartup(int mode)
{
    record(QStringLiteral("ConfigurePageSequenceFromStartup"), { mode });
}

void StandInInstallerData::ConfigurePageSequenceFromWelcome(int mode, bool isCustomInstall)
{
    record(QStringLiteral("ConfigurePageSequenceFromWelcome"), { mode, isCustomInstall });
}

// The product is argument 0 and the mode argument 1 in lastArguments. No action starts, so
// installActionCompleted does not follow.
void StandInInstallerData::StartProductAction(QObject* product, int mode)
{
    record(QStringLiteral("StartProductAction"), { QVariant::fromValue(product), mode });
}

QUrl StandInInstallerData::GetFileDialogDefaultFolder()
{
    return record(QStringLiteral("GetFileDialogDefaultFolder"), {}).toUrl();
}

// Not tied to the EULAProvided property: a test that shows an agreement sets both.
QString StandInInstallerData::GetEULAText()
{
    return record(QStringLiteral("GetEULAText"), {}).toString();
}

QString StandInInstallerData::GetTSIPText()
{
    return record(QStringLiteral("GetTSIPText"), {}).toString();
}

// Starts no transfer. Progress or failure reaches the page only when a test emits
// downloadProgressChanged or fileDownloadFailed.
void StandInInstallerData::DownloadProductUpdate(QObject* currentProduct)
{
    record(QStringLiteral("DownloadProductUpdate"), { QVariant::fromValue(currentProduct) });
}

void StandInInstallerData::CancelDownloadProductUpdate()
{
    record(QStringLiteral("CancelDownloadProductUpdate"), {});
}

bool StandInInstallerData::RestartWithUpdate()
{
    return record(QStringLiteral("RestartWithUpdate"), {}).toBool();
}

void StandInInstallerData::ClearIDEErrors()
{
    record(QStringLiteral("ClearIDEErrors"), {});
}

// Only logs the choice; the answer of the matching query and the ValidIDESelection property keep
// their values.
void StandInInstallerData::SetVisualStudioVersionSelected(const QString& version, bool selected)
{
    record(QStringLiteral("SetVisualStudioVersionSelected"), { version, selected });
}

void StandInInstallerData::SetVisualStudioBuildToolsVersionSelected(const QString& version,
    bool selected)
{
    record(QStringLiteral("SetVisualStudioBuildToolsVersionSelected"), { version, selected });
}

// No property mirrors the server, port, login or password, so lastArguments is the way to see what
// the page passed.
void StandInInstallerData::SetProxyServer(const QString& value)
{
    record(QStringLiteral("SetProxyServer"), { value });
}

void StandInInstallerData::SetProxyPort(int value)
{
    record(QStringLiteral("SetProxyPort"), { value });
}

void StandInInstallerData::SetProxyLogin(const QString& value)
{
    record(QStringLiteral("SetProxyLogin"), { value });
}

void StandInInstallerData::SetProxyPassword(const QString& value)
{
    record(QStringLiteral("SetProxyPassword"), { value });
}

void StandInInstallerData::SetProxyFromUI()
{
    record(QStringLiteral("SetProxyFromUI"), {});
}

// Neither prerequisitesCheckSucceeded nor prerequisitesCheckFailed is emitted by this or the next
// two checks. A test emits the outcome it wants the page to handle.
void StandInInstallerData::RecheckPrerequisites()
{
    record(QStringLiteral("RecheckPrerequisites"), {});
}

void StandInInstallerData::CheckPrerequisitesAfterComponentSelection()
{
    record(QStringLiteral("CheckPrerequisitesAfterComponentSelection"), {});
}

void StandInInstallerData::CheckPrerequisitesBeforeInstall()
{
    record(QStringLiteral("CheckPrerequisitesBeforeInstall"), {});
}

// Leaves InstallActionInProgress false and reports no progress. A test acts as the installer by
// setting the property and emitting the progress signals.
void StandInInstallerData::StartInstallation()
{
    record(QStringLiteral("StartInstallation"), {});
}

void StandInInstallerData::ResumeInstallation()
{
    record(QStringLiteral("ResumeInstallation"), {});
}

void StandInInstallerData::StartRollback()
{
    record(QStringLiteral("StartRollback"), {});
}

// The outcome comes from the test, which emits connectionOk or connectionFailed.
void StandInInstallerData::CheckInternetConnection()
{
    record(QStringLiteral("CheckInternetConnection"), {});
}

void StandInInstallerData::ReloadInstaller()
{
    record(QStringLiteral("ReloadInstaller"), {});
}

// Writes no file. The result is the prepared answer, so false, the default, lets a test show a
// failed save.
bool StandInInstallerData::SaveEulaAs(const QString& filePath)
{
    return record(QStringLiteral("SaveEulaAs"), { filePath }).toBool();
}

QString StandInInstallerData::GetEulaFileExtension()
{
    return record(QStringLiteral("GetEulaFileExtension"), {}).toString();
}

QString StandInInstallerData::GetEulaFilename()
{
    return record(QStringLiteral("GetEulaFilename"), {}).toString();
}

void StandInInstallerData::OnMainWindowClosing()
{
    record(QStringLiteral("OnMainWindowClosing"), {});
}

void StandInInstallerData::OnComponentSelectionMade()
{
    record(QStringLiteral("OnComponentSelectionMade"), {});
}

// The argument is an object, so a list answer is returned whole to every component; a map of lists
// gives each component its own versions.
QStringList StandInInstallerData::GetUpgradedComponentVersions(QObject* component)
{
    return record(QStringLiteral("GetUpgradedComponentVersions"),
        { QVariant::fromValue(component) })
        .toStringList();
}

// Does not make IsActionFromDashboard true; that needs an answer of its own.
void StandInInstallerData::SetActionFromDashboard()
{
    record(QStringLiteral("SetActionFromDashboard"), {});
}

bool StandInInstallerData::IsActionFromDashboard()
{
    return record(QStringLiteral("IsActionFromDashboard"), {}).toBool();
}

QString StandInInstallerData::GetInstallerVersion()
{
    return record(QStringLiteral("GetInstallerVersion"), {}).toString();
}

} // namespace GuiStandIn
} // namespace TarvoInstaller
