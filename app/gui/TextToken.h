#pragma once

// One word, or one link (visible text and target), of a line of text with links.

#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class TextToken : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString UserText READ GetUserText CONSTANT)
    Q_PROPERTY(QString Url READ GetUrl CONSTANT)
public:
    TextToken(const QString& userText, const QString& url, QObject* parent = nullptr)
        : QObject(parent)
        , userText(userText)
        , url(url)
    {
    }

    QString GetUserText() const { return userText; }
    // Empty for a plain word.
    QString GetUrl() const { return url; }

private:
    const QString userText;
    const QString url;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
