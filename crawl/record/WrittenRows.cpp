#include "crawl/record/WrittenRows.h"

#include "crawl/Error.h"
#include "crawl/text/Text.h"

#include <filesystem>
#include <fstream>

namespace crawl {
namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view ValueSeparator = "\";\"";
// Enough to read a file of hundreds of megabytes quickly without holding it.
constexpr std::size_t PieceSize = 1 << 16;

// The last value of a row: between the last separator and the closing quote; a quote inside
// it is written doubled.
std::u16string LastValue(std::string_view row)
{
    const std::size_t separator = row.rfind(ValueSeparator);
    if (separator == std::string_view::npos || !row.ends_with('"')) {
        return {};
    }
    row = row.substr(separator + ValueSeparator.size());
    row.remove_suffix(1);
    // A link is ASCII, so its bytes in code page 1251 are its characters.
    return ReplaceAll(Latin1ToUtf16(row), u"\"\"", u"\"");
}

} // namespace

WrittenRows ReadWrittenRows(const std::u16string& path,
                            const std::function<void(std::u16string_view link)>& eachLink)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) {
        throw Error(u"Cannot open file \"" + path + u"\". The file cannot be read.");
    }
    WrittenRows rows;
    bool headerRead = false;
    std::string pending; // the bytes after the last whole line so far
    std::string piece(PieceSize, '\0');
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
           file.gcount() > 0) {
        pending.append(piece.data(), static_cast<std::size_t>(file.gcount()));
        std::size_t lineStart = 0;
        for (std::size_t lineEnd = pending.find(LineBreak); lineEnd != std::string::npos;
             lineEnd = pending.find(LineBreak, lineStart)) {
            const std::string_view line(pending.data() + lineStart, lineEnd - lineStart);
            if (headerRead) {
                ++rows.count;
                eachLink(LastValue(line));
            }
            headerRead = true;
            lineStart = lineEnd + LineBreak.size();
            rows.wholeLength += line.size() + LineBreak.size();
        }
        pending.erase(0, lineStart);
    }
    return rows;
}

} // namespace crawl
