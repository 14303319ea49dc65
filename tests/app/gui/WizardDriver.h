#pragma once

// Drives the real main window from inside its event loop: a list of steps, each waiting
// for a condition on what the window shows and then acting as the user would (a button's
// own activation, a click on a radio button). A step that does not come within its bound
// ends the run and names itself.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

namespace TarvoInstaller {
namespace Test {

class WizardDriver
{
public:
    struct Step
    {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
        int timeoutMs = 60000;
    };

    // The main window once the loader shows it: the one window with currentConfiguration.
    static QQuickWindow* MainWindow()
    {
        for (QWindow* window : QGuiApplication::topLevelWindows())
        {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick && quick->property("currentConfiguration").isValid() && quick->isVisible())
                return quick;
        }
        return nullptr;
    }

    // The first visible item (popups included) with that property value.
    static QQuickItem* Find(const char* property, const QString& value)
    {
        QQuickWindow* window = MainWindow();
        return window ? Find(window->contentItem(), property, value, false) : nullptr;
    }

    // The first visible control (something that can be activated or clicked) with it.
    static QQuickItem* FindButton(const char* property, const QString& value)
    {
        QQuickWindow* window = MainWindow();
        return window ? Find(window->contentItem(), property, value, true) : nullptr;
    }

    static QQuickItem* FindWithMethod(const char* signature)
    {
        QQuickWindow* window = MainWindow();
        return window ? FindWithMethod(window->contentItem(), signature) : nullptr;
    }

    // A button of the pages runs its callback through activate(); other controls click.
    static bool Activate(QQuickItem* item)
    {
        if (!item)
            return false;
        if (item->metaObject()->indexOfMethod("activate()") >= 0)
            return QMetaObject::invokeMethod(item, "activate");
        return QMetaObject::invokeMethod(item, "clicked");
    }

    static bool Enabled(QQuickItem* item) { return item && item->isEnabled(); }

    // Runs the steps inside the event loop; quits the application when done or stuck.
    void Start(QList<Step> list)
    {
        steps = std::move(list);
        clock.start();
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
        timer.start();
    }

    QString Failure() const { return failure; }
    QStringList Done() const { return done; }

private:
    static bool IsControl(QQuickItem* item)
    {
        return item->metaObject()->indexOfMethod("activate()") >= 0
            || item->metaObject()->indexOfSignal("clicked()") >= 0;
    }

    static QQuickItem* Find(QQuickItem* item, const char* property, const QString& value,
        bool control)
    {
        if (!item->isVisible())
            return nullptr;
        const QVariant found = item->property(property);
        if (found.isValid() && found.toString() == value && (!control || IsControl(item)))
            return item;
        for (QQuickItem* child : item->childItems())
        {
            if (QQuickItem* match = Find(child, property, value, control))
                return match;
        }
        return nullptr;
    }

    static QQuickItem* FindWithMethod(QQuickItem* item, const char* signature)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->metaObject()->indexOfMethod(signature) >= 0)
            return item;
        for (QQuickItem* child : item->childItems())
        {
            if (QQuickItem* match = FindWithMethod(child, signature))
                return match;
        }
        return nullptr;
    }

    void Poll()
    {
        if (current >= steps.size())
            return;
        const Step& step = steps[current];
        if (step.ready())
        {
            step.act();
            done << step.name;
            ++current;
            clock.restart();
            if (current == steps.size())
                timer.stop();
            return;
        }
        if (clock.elapsed() > step.timeoutMs)
        {
            failure = QStringLiteral("step '%1' did not come").arg(step.name);
            timer.stop();
            QCoreApplication::exit(0);
        }
    }

    QList<Step> steps;
    int current = 0;
    QTimer timer;
    QElapsedTimer clock;
    QString failure;
    QStringList done;
};

} // namespace Test
} // namespace TarvoInstaller
