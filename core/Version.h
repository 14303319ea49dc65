#pragma once

// A version number: up to four non-negative numbers (major.minor.update.build), optional
// pre-release identifiers after "-" and optional metadata after "+". Ordering follows the
// release rules of semantic versioning; metadata never takes part in comparisons. The text
// form keeps exactly the numbers that were given (1.2 stays 1.2).

#include <QString>

namespace TarvoInstaller {
namespace Core {

class Version
{
public:
    // Comparison wrapper over one release text (dot-separated identifiers).
    class Release
    {
    public:
        explicit Release(QString const& text);
        ~Release();

        bool operator==(Release const& other) const;
        bool operator!=(Release const& other) const;
        bool operator>(Release const& other) const;
        bool operator<(Release const& other) const;
        bool operator>=(Release const& other) const;
        bool operator<=(Release const& other) const;

    private:
        QString m_text;
    };

    // The default version: 0.0.0.0-0, the lowest of all versions (IsMinimal).
    Version();
    // Parses the text form; all whitespace is ignored. Throws LogicErrorException.
    explicit Version(QString const& text);
    // Numbers not given stay 0 and are left out of the text form. Throw
    // LogicErrorException for a negative number or an invalid release or metadata.
    Version(int major, QString const& release, QString const& metadata);
    Version(int major, int minor, QString const& release, QString const& metadata);
    Version(int major, int minor, int update, QString const& release, QString const& metadata);
    Version(int major, int minor, int update, int build, QString const& release,
        QString const& metadata);

    Version(Version const& other) = default;
    Version(Version&& other) noexcept = default;
    Version& operator=(Version const& other) = default;
    Version& operator=(Version&& other) noexcept = default;
    ~Version() = default;

    int GetMajor() const;
    int GetMinor() const;
    int GetUpdate() const;
    int GetBuild() const;
    QString GetRelease() const;
    QString GetMetaData() const;

    QString ToString() const;
    // The given major and minor numbers only, such as "1.2" or "1".
    QString ToShortString() const;

    // All numbers 0 and release "0" (the default version); metadata is ignored.
    bool IsMinimal() const;
    // All four numbers 2147483647; release and metadata are ignored.
    bool IsMaximal() const;
    // All numbers 0 and the release null, empty or "0".
    bool IsNull() const;

    bool operator==(Version const& other) const;
    bool operator!=(Version const& other) const;
    bool operator>(Version const& other) const;
    bool operator<(Version const& other) const;
    bool operator>=(Version const& other) const;
    bool operator<=(Version const& other) const;

    // Eclipse-style text: up to three leading numbers (leading zeros accepted), the rest
    // becomes the release with "_" read as ".". Throws LogicErrorException without a
    // leading number.
    static Version ConvertFromEclipseVersion(QString const& text);

    // Validate and store; an empty text leaves the value unchanged. Throw
    // LogicErrorException for an invalid text.
    void SetRelease(QString const& text);
    void SetMetadata(QString const& text);

    // Decimal text to int; throws LogicErrorException when it does not convert.
    static int StringToInt(QString const& text);

private:
    void SetNumbers(int count, int const* numbers);

    int m_major = 0;
    QString m_majorText;
    int m_minor = 0;
    QString m_minorText;
    int m_update = 0;
    QString m_updateText;
    int m_build = 0;
    QString m_buildText;
    QString m_release;
    QString m_metadata;
};

} // namespace Core
} // namespace TarvoInstaller
