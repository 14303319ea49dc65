/*
 * Drives a QML window from test code and reads back what it shows. The waits run the event loop
 * until a signal has set a flag or the time is up; after that the item tree gives the texts and a
 * grab gives the picture to count and save. QML messages take a separate path: a process-wide
 * handler filters them into one locked list, which the tests clear and read. Windows and items
 * belong to the GUI thread, so the helpers that touch them must run there.
 */
#include "PageCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSet>

namespace TarvoInstaller {
namespace GuiStandIn {

namespace {

// Guards the list below, because Qt may call a message handler from several threads.
QMutex problemsLock;
QStringList problems;

// Echoes every message to stderr, as an installed handler replaces Qt's own output. Warnings and
// worse are kept if the source file or the text names the bundle; a debug message from qrc:/ is
// only printed.
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString where = QString::fromUtf8(context.file ? context.file : "");
    fprintf(stderr, "%s %s\n", qPrintable(where), qPrintable(message));
    const bool fromBundle =
        where.startsWith(QLatin1String("qrc:/")) || message.contains(QLatin1String("qrc:/"));
    if (type != QtDebugMsg && type != QtInfoMsg && fromBundle)
    {
        QMutexLocker locker(&problemsLock);
        problems.append(where + QLatin1Char(' ') + message);
    }
}

// Gives up after about five seconds. The condition is tested once more at the end, so one met
// during the last pass still counts.
bool SpinUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

void CollectTexts(QQuickItem* item, QStringList& texts)
{
    if (!item->isVisible())
        return;
    // An item without a text property returns an invalid variant, which fails the type test and is
    // skipped.
    const QVariant text = item->property("text");
    if (text.type() == QVariant::String && !text.toString().isEmpty())
        texts.append(text.toString());
    for (QQuickItem* child : item->childItems())
        CollectTexts(child, texts);
}

} // namespace

std::unique_ptr<QQuickWindow> OpenMainWindow(QQmlEngine& engine, QString& error)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/MainWindow.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window)
    {
        error = component.errorString();
        return nullptr;
    }
    // Both pointers mean the same object, so ownership is given up here and taken over by the
    // returned pointer; without this it would be deleted twice.
    object.release();
    window->resize(1280, 720);
    return std::unique_ptr<QQuickWindow>(window);
}

bool WaitForFrame(QQuickWindow& window)
{
    bool drawn = false;
    const auto connection =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    window.requestUpdate();
    const bool ok = SpinUntil([&] { return drawn && window.isExposed(); });
    QObject::disconnect(connection);
    return ok;
}

QImage Grab(QQuickWindow& window)
{
    const QSharedPointer<QQuickItemGrabResult> result = window.contentItem()->grabToImage();
    if (!result)
        return {};
    bool ready = false;
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
    return SpinUntil([&] { return ready; }) ? result->image() : QImage();
}

QStringList VisibleTexts(QQuickItem* item)
{
    QStringList texts;
    CollectTexts(item, texts);
    return texts;
}

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    // A 1280 x 720 image gives 320 x 180 = 57600 samples, and a null image gives none.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

bool SavePng(const QImage& image, const QString& folder, const QString& name)
{
    return QDir().mkpath(folder)
        && image.save(folder + QLatin1Char('/') + name + QLatin1String(".png"));
}

void QmlProblems::Install()
{
    qInstallMessageHandler(Collect);
}

void QmlProblems::Clear()
{
    QMutexLocker locker(&problemsLock);
    problems.clear();
}

QStringList QmlProblems::Get()
{
    QMutexLocker locker(&problemsLock);
    return problems;
}

} // namespace GuiStandIn
} // namespace TarvoInstaller
