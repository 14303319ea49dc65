#pragma once

// Helpers of the tests that show pages in a window: wait for a drawn frame, grab the
// content, list the visible texts, count colours, and collect what QML reports.

#include <QImage>
#include <QStringList>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace TarvoInstaller {
namespace GuiStandIn {

// The main window of the bundle at 1280 x 720, or null with the reason in error.
std::unique_ptr<QQuickWindow> OpenMainWindow(QQmlEngine& engine, QString& error);
// True once the window is exposed and has drawn a frame; bounded by a few seconds.
bool WaitForFrame(QQuickWindow& window);
// The window's content as the scene graph draws it (a whole-window grab needs a real
// backing store, which the offscreen platform does not keep).
QImage Grab(QQuickWindow& window);
// The texts of the visible items under the item.
QStringList VisibleTexts(QQuickItem* item);
// Distinct colours on a grid of every fourth pixel: a blank image has one.
int DistinctColours(const QImage& image);
// Saves the image as <folder>/<name>.png, making the folder.
bool SavePng(const QImage& image, const QString& folder, const QString& name);

// Warnings and errors that name a file of the resource bundle, since the last Clear.
class QmlProblems
{
public:
    static void Install();
    static void Clear();
    static QStringList Get();
};

} // namespace GuiStandIn
} // namespace TarvoInstaller
