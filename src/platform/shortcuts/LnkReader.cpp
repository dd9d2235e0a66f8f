/*
 * Reads a shell link in two passes over the same file. ReadChecked loads at most MaxFileSize bytes
 * and lets TLnkPrecheck validate them and fill the header values. Only then does TLnkHandle open
 * the file with liblnk and fetch each path string through a pair of functions, one for the size
 * and one for the copy. The icon index and show command come from the precheck's header, not from
 * liblnk.
 */
#include "shortcuts/LnkReader.h"

#include "shortcuts/LnkPrecheck.h"

#include <QFile>
#include <QFileInfo>

#include <liblnk.h>

namespace {

// Real shell links are a few KiB; a larger file is not read at all.
constexpr qint64 MaxFileSize = 1 << 20;
// UTF-8 of at most MaxFileSize bytes of UTF-16 text.
constexpr size_t MaxTextSize = 2 * MaxFileSize;

// Rejects folders and oversized files before opening. read() is also capped at MaxFileSize, so
// Check never sees more, even if the file grows after the size test.
bool ReadChecked(const QString& fileName, TLnkHeader& header) {
    const QFileInfo fi(fileName);
    if (!fi.isFile() || fi.size() > MaxFileSize)
        return false;
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && TLnkPrecheck::Check(file.read(MaxFileSize), header);
}

// Owns an open liblnk file.
class TLnkHandle {
public:
    TLnkHandle() { liblnk_file_initialize(&FFile, nullptr); }
    // Close runs only after a successful Open, and always before the handle is freed.
    ~TLnkHandle() {
        if (FOpen)
            liblnk_file_close(FFile, nullptr);
        if (FFile)
            liblnk_file_free(&FFile, nullptr);
    }
    // A copy would close and free the same liblnk handle twice.
    TLnkHandle(const TLnkHandle&) = delete;
    TLnkHandle& operator=(const TLnkHandle&) = delete;

    bool Open(const QString& fileName) {
        liblnk_error_t* error = nullptr;
        // With no FFile, Open fails without calling liblnk.
        FOpen = FFile && liblnk_file_open(FFile, QFile::encodeName(fileName).constData(), LIBLNK_OPEN_READ,
                                          &error) == 1;
        liblnk_error_free(&error);
        return FOpen;
    }

    using SizeFn = int (*)(liblnk_file_t*, size_t*, liblnk_error_t**);
    using TextFn = int (*)(liblnk_file_t*, uint8_t*, size_t, liblnk_error_t**);

    // Empty when the link does not hold the string.
    QString Text(SizeFn sizeFn, TextFn textFn) {
        liblnk_error_t* error = nullptr;
        size_t size = 0;
        QString result;
        // A zero or failed size yields an empty string, and sizes above MaxTextSize are refused
        // before any buffer is allocated.
        if (sizeFn(FFile, &size, &error) == 1 && size > 0 && size <= MaxTextSize) {
            QByteArray buffer(qsizetype(size), '\0');
            // qstrnlen stops at the first NUL within size, so a trailing terminator is dropped: a
            // 6-byte buffer holding C:\a and two NULs gives the 4-character string C:\a.
            if (textFn(FFile, reinterpret_cast<uint8_t*>(buffer.data()), size, &error) == 1)
                result = QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), size));
        }
        liblnk_error_free(&error);
        return result;
    }

private:
    liblnk_file_t* FFile = nullptr;
    bool FOpen = false;
};

// Values other than normal, maximized and minimized-without-activation mean normal.
int ShowCommand(quint32 value) {
    // Example: 3 and 7 pass through, while 0, 2 or any other value becomes 1.
    constexpr quint32 swShowNormal = 1, swShowMaximized = 3, swShowMinNoActive = 7;
    return value == swShowMaximized || value == swShowMinNoActive ? int(value) : int(swShowNormal);
}

} // namespace

bool TLnkReader::Read(const QString& fileName, TLnkData& data) {
    data = TLnkData();
    TLnkHeader header;
    // The precheck runs first, so liblnk only opens files whose header and LinkInfo offsets
    // passed.
    if (!ReadChecked(fileName, header))
        return false;
    TLnkHandle lnk;
    if (!lnk.Open(fileName))
        return false;
    data.NetworkPath = lnk.Text(liblnk_file_get_utf8_network_path_size, liblnk_file_get_utf8_network_path);
    data.LocalPath = lnk.Text(liblnk_file_get_utf8_local_path_size, liblnk_file_get_utf8_local_path);
    data.EnvironmentPath = lnk.Text(liblnk_file_get_utf8_environment_variables_location_size,
                                    liblnk_file_get_utf8_environment_variables_location);
    data.RelativePath = lnk.Text(liblnk_file_get_utf8_relative_path_size, liblnk_file_get_utf8_relative_path);
    data.WorkingDirectory =
        lnk.Text(liblnk_file_get_utf8_working_directory_size, liblnk_file_get_utf8_working_directory);
    data.Arguments = lnk.Text(liblnk_file_get_utf8_command_line_arguments_size,
                              liblnk_file_get_utf8_command_line_arguments);
    data.IconLocation = lnk.Text(liblnk_file_get_utf8_icon_location_size, liblnk_file_get_utf8_icon_location);
    data.IconIndex = header.IconIndex;
    data.ShowCommand = ShowCommand(header.ShowCommand);
    return true;
}
