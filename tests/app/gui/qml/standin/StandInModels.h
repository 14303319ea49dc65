/*
 * Declares the QObject types that QML pages can call in place of the installer's own objects.
 * Items carry fixed texts, the rows model serves values by role number, the steps model keeps a
 * page list with a position, and the executor answers from plain fields. Tests steer them by
 * writing fields and properties, then read back what the pages did, such as the versions set, the
 * exit code or the cursor count.
 */
#pragma once

// Stand-ins of the presenter's models, products, components and the other context objects.

#include <QAbstractListModel>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace TarvoInstaller {
namespace GuiStandIn {

// A product or a component: the invokables the pages call on either.
class StandInItem : public QObject
{
    Q_OBJECT

public:
    StandInItem(const QString& name, const QString& version, const QString& description = {},
        QObject* parent = nullptr);

    Q_INVOKABLE QString GetName() const { return name; }
    Q_INVOKABLE QString GetVersion() const { return version; }
    Q_INVOKABLE QString GetDescription() const { return description; }
    Q_INVOKABLE QString GetIcon() const { return icon; }
    Q_INVOKABLE QString GetInclusiveInstalledSize() const { return installedSize; }
    Q_INVOKABLE QString GetInclusiveDownloadedSize() const { return downloadedSize; }

    // These fields are not properties, so QML reads them through the getters above, and a change
    // made from C++ sends no signal.
    QString name;
    QString version;
    QString description;
    QString icon;
    QString installedSize = QStringLiteral("10 MB");
    QString downloadedSize = QStringLiteral("4 MB");
};

// Rows of values keyed by role number, with the role names the pages read.
class StandInRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList versionsSet MEMBER versionsSet)

public:
    // The role names are fixed here for the model's lifetime; SetRows replaces values only. A row
    // may use role numbers that have no name, which are then reached by number through GetData.
    StandInRowsModel(QHash<int, QByteArray> roles, QObject* parent = nullptr);

    void SetRows(const QList<QHash<int, QVariant>>& rows);
    Q_INVOKABLE void setValue(int row, int role, const QVariant& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return roles; }

    // Takes a plain row number instead of a model index and does the range check for data() as
    // well; a bad row or a role the row lacks gives an empty QVariant.
    Q_INVOKABLE QVariant GetData(int row, int role) const;
    Q_INVOKABLE void SetVersion(int row, const QString& version);
    // Empties the rows but keeps versionsSet, so the recorded SetVersion calls survive.
    Q_INVOKABLE void clearRows() { SetRows({}); }
    QStringList versionsSet;

private:
    QHash<int, QByteArray> roles;
    QList<QHash<int, QVariant>> rows;
};

// The wizard's page sequence with its position.
class StandInSteps : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int CurrentStep READ GetCurrentStep NOTIFY currentStepChanged)
    Q_PROPERTY(int maximumVisible MEMBER maximumVisible)

public:
    using QAbstractListModel::QAbstractListModel;

    void SetPages(const QList<int>& pages, int current);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Gives the position in the list, not the page number found there; GoCurrent returns the page.
    int GetCurrentStep() const { return current; }
    Q_INVOKABLE int GoNext();
    Q_INVOKABLE int GoBack();
    Q_INVOKABLE int GoCurrent();
    Q_INVOKABLE int GetFirstVisible() const { return 0; }
    Q_INVOKABLE int CountAllSteps() const { return pages.size(); }
    Q_INVOKABLE void SetMaximumVisibleSteps(int max) { maximumVisible = max; }
    Q_INVOKABLE void setPages(const QVariantList& pages, int current);
    int maximumVisible = 0;

signals:
    void currentStepChanged();

private:
    QList<int> pages;
    int current = 0;
};

// installerExecutor, mouseHelper and utilitiesHelper.
class StandInExecutor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString WindowSource MEMBER windowSource NOTIFY windowSourceChanged)
    Q_PROPERTY(QString Splashscreen MEMBER splashscreen NOTIFY splashscreenChanged)
    // Test controls.
    Q_PROPERTY(bool packageValid MEMBER packageValid)
    Q_PROPERTY(bool afterLoadingPrerequisites MEMBER afterLoadingPrerequisites)
    Q_PROPERTY(bool productSpecified MEMBER productSpecified)
    Q_PROPERTY(int exitCode MEMBER exitCode)
    Q_PROPERTY(int cursorOverrides MEMBER cursorOverrides)

public:
    using QObject::QObject;
    Q_INVOKABLE bool IsPackageValid() const { return packageValid; }
    Q_INVOKABLE bool IsAfterLoadingPrerequisitesExists() const { return afterLoadingPrerequisites; }
    Q_INVOKABLE bool IsProductSpecified() const { return productSpecified; }
    Q_INVOKABLE void SetExitCode(int code) { exitCode = code; }
    // Each override adds one and each restore takes one away, so a page that pairs them leaves the
    // count where it was. RestoreCursor does not touch lastCursor, which therefore keeps the
    // latest shape asked for.
    Q_INVOKABLE void OverrideCursor(int shape) { cursorOverrides += 1, lastCursor = shape; }
    Q_INVOKABLE void RestoreCursor() { cursorOverrides -= 1; }
    Q_INVOKABLE QVariant GetPosition() const { return QVariant(); }
    Q_INVOKABLE QString GetPath(const QString& path) const { return path; }

    // A write through the WindowSource property emits the change signal when the value differs;
    // assigning this field directly from C++ does not.
    QString windowSource;
    QString splashscreen;

signals:
    void windowSourceChanged();
    void splashscreenChanged();

public:
    bool packageValid = true;
    bool afterLoadingPrerequisites = false;
    bool productSpecified = true;
    // Stays at -1 until SetExitCode or the property is used, which tells "never set" apart from an
    // exit code of 0.
    int exitCode = -1;
    int cursorOverrides = 0;
    int lastCursor = -1;
};

} // namespace GuiStandIn
} // namespace TarvoInstaller
