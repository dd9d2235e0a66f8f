// libFuzzer target for the note reader: any input must be read without crash, hang or
// unbounded growth, and what the writer makes of the result must read back the same.
#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TRtfDocument doc = TRtfReader::ReadBytes(bytes);
    if (RtfPlainText(doc).size() > 2 * qsizetype(size) + 4096)
        std::abort();
    const QString written = TRtfWriter::Write(doc);
    if (!(TRtfReader::Read(written) == doc))
        std::abort();
    return 0;
}
